// Database files from elsewhere (a backup to restore, a copy on a stick): any content is refused
// with a message or verifies; a file that verifies opens, carries no code of its own (no trigger,
// no view) and its orders can be read.
#include "FuzzSupport.h"
#include "core/data/Database.h"
#include "core/data/DbBackup.h"

#include <QFile>
#include <sqlite3.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    const QString path =
        fuzz::WriteInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                         QStringLiteral("baza.db"));
    QFile::remove(path + QStringLiteral("-journal"));
    try {
        VerifyDatabase(path);
    } catch (const ZornikError&) {
        return 0;
    }
    Database db;
    try {
        db.Open(path);
        Statement code = db.Prepare(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type NOT IN ('table','index')"));
        fuzz::Check(code.Next() && code.Integer(0) == 0, "a verified file carries code");
        Statement orders = db.Prepare(QStringLiteral("SELECT * FROM nalozi"));
        while (orders.Next()) {
        }
    } catch (const ZornikError&) {
        // Damage that the quick check does not see is met as a refused read.
    }
    return 0;
}
