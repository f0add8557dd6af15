#include "core/data/DbBackup.h"

#include "core/ZornikError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

namespace {
// Closes a handle on every path out of a scope.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    ~Prepared() { sqlite3_finalize(stmt); }
};

const char* const kProbes[] = {
    "SELECT id,id_vrste,platilac,primalac,sif_pl,opis,valuta,iznos,mod_1,poz_1,rn_pl,mod_2,poz_2,"
    "rn_pr,mesto,datum,d_valute,hitno,id_statusa,obrisan,id_sablona FROM nalozi LIMIT 0",
    "SELECT id,naziv,mesto,adresa,br_rn,id_rn,lista_rn,ptt FROM komitenti LIMIT 0",
    "SELECT id,naziv FROM nalozi_vrste LIMIT 0",
    "SELECT id,naziv FROM statusi LIMIT 0",
    "SELECT id,sifra,opis FROM sifre_placanja LIMIT 0",
    "SELECT id,naziv FROM sabloni LIMIT 0",
    "SELECT id,id_sablona FROM sabloni_stavke LIMIT 0",
    "SELECT id,ptt,naziv FROM mesta LIMIT 0",
};
} // namespace

void VerifyDatabase(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw ZornikError(QStringLiteral("Datoteka baze ne postoji."));
    Handle h;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw ZornikError(QStringLiteral("Bazu nije moguće otvoriti."));
    {
        Prepared check;
        if (sqlite3_prepare_v2(h.db, "PRAGMA quick_check", -1, &check.stmt, nullptr) != SQLITE_OK)
            throw ZornikError(QStringLiteral("Datoteka nije ispravna SQLite baza."));
        if (sqlite3_step(check.stmt) != SQLITE_ROW ||
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0)), "ok") != 0)
            throw ZornikError(QStringLiteral("Provera ispravnosti baze nije prošla."));
    }
    for (const char* probe : kProbes) {
        Prepared stmt;
        if (sqlite3_prepare_v2(h.db, probe, -1, &stmt.stmt, nullptr) != SQLITE_OK)
            throw ZornikError(QStringLiteral("Baza nema očekivanu strukturu ZORNIK APP."));
    }
}

void CreateVerifiedCopy(const QString& source, const QString& target)
{
    const QString sourceAbs = QFileInfo(source).absoluteFilePath();
    const QString targetAbs = QFileInfo(target).absoluteFilePath();
    if (sourceAbs.compare(targetAbs, Qt::CaseInsensitive) == 0 || QFileInfo::exists(target))
        throw ZornikError(
            QStringLiteral("Rezervna kopija mora biti nova datoteka, različita od izvorne baze."));
    VerifyDatabase(source);
    QDir().mkpath(QFileInfo(targetAbs).absolutePath());
    try {
        {
            Handle src, dst;
            if (sqlite3_open_v2(sourceAbs.toUtf8().constData(), &src.db, SQLITE_OPEN_READONLY,
                                nullptr) != SQLITE_OK)
                throw ZornikError(
                    QStringLiteral("Izvornu bazu nije moguće otvoriti za rezervnu kopiju."));
            if (sqlite3_open_v2(targetAbs.toUtf8().constData(), &dst.db,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
                throw ZornikError(QStringLiteral("Rezervnu kopiju nije moguće kreirati."));
            sqlite3_backup* backup = sqlite3_backup_init(dst.db, "main", src.db, "main");
            if (!backup)
                throw ZornikError(QStringLiteral("Ne mogu da započnem rezervnu kopiju."));
            int rc = sqlite3_backup_step(backup, -1);
            for (int retries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && retries < 40;
                 ++retries) {
                QThread::msleep(25);
                rc = sqlite3_backup_step(backup, -1);
            }
            const int finish = sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE || finish != SQLITE_OK)
                throw ZornikError(
                    QStringLiteral("Baza je zauzeta ili kopija nije uspela. Pokušajte ponovo."));
        }
        VerifyDatabase(targetAbs);
    } catch (...) {
        QFile::remove(targetAbs);
        QFile::remove(targetAbs + QStringLiteral("-journal"));
        throw;
    }
}
