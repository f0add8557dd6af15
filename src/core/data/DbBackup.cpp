#include "core/data/DbBackup.h"

#include "core/ZornikError.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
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

QString WithDelimiter(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

// The files of folder matching a wildcard pattern, without regard to case as on Windows.
QDir FileListing(const QString& folder, const QString& pattern)
{
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Unsorted);
    return dir;
}

// An ASCII number of the given digits at position from (counting from 0), or -1.
int Digits(const QString& text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}
} // namespace

bool SameDatabasePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), Qt::CaseInsensitive) == 0;
}

void VerifyDatabase(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw ZornikError(QStringLiteral("Datoteka baze ne postoji."));
    Handle h;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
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
    if (SameDatabasePath(sourceAbs, targetAbs) || QFileInfo::exists(target))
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

QString BackupFileName(const QString& folder, const QString& prefix, const QDateTime& now)
{
    const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    return WithDelimiter(folder) + prefix + QLatin1Char('-') +
           now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-') + guid +
           QStringLiteral(".db");
}

QString DailyBackup(const QString& database, const QString& folder, int retentionDays,
                    const QDateTime& now)
{
    const QString dayPrefix =
        QStringLiteral("auto-") + now.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-');
    QString result;
    QDir().mkpath(folder);
    const QDir dir = FileListing(folder, dayPrefix + QStringLiteral("*.db"));
    for (const QString& name : dir.entryList()) {
        try {
            VerifyDatabase(dir.filePath(name));
            result = dir.filePath(name);
            break;
        } catch (const ZornikError&) {
            // A damaged copy stays for the user to inspect; another one is made.
        }
    }
    if (result.isEmpty()) {
        result = BackupFileName(folder, QStringLiteral("auto"), now);
        CreateVerifiedCopy(database, result);
    }
    PruneAutoBackups(folder, retentionDays, now);
    return result;
}

bool IsAutoBackupName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.size() != 32 || !name.startsWith(QLatin1String("auto-")) ||
        name.at(13) != QLatin1Char('-') || name.at(20) != QLatin1Char('-') ||
        name.right(3).compare(QLatin1String(".db"), Qt::CaseInsensitive) != 0)
        return false;
    for (qsizetype i = 21; i < 29; ++i)
        if (!IsHexDigit(name.at(i)))
            return false;
    const int year = Digits(name, 5, 4), month = Digits(name, 9, 2), day = Digits(name, 11, 2);
    const int hour = Digits(name, 14, 2), minute = Digits(name, 16, 2),
              second = Digits(name, 18, 2);
    return year >= 0 && month >= 0 && day >= 0 && QDate::isValid(year, month, day) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

void PruneAutoBackups(const QString& folder, int days, const QDateTime& now)
{
    if (days <= 0)
        return;
    const QDateTime limit = now.addDays(-days);
    const QDir dir = FileListing(folder, QStringLiteral("auto-*.db"));
    for (const QFileInfo& entry : dir.entryInfoList()) {
        const QDateTime modified = entry.lastModified();
        if (IsAutoBackupName(entry.fileName()) && modified.isValid() && modified < limit)
            QFile::remove(entry.filePath());
    }
}

void ReplaceDatabase(const QString& prepared, const QString& active)
{
    if (SameDatabasePath(prepared, active))
        throw ZornikError(
            QStringLiteral("Pripremljena kopija mora biti različita od aktivne baze."));
    VerifyDatabase(prepared);
    if (QFileInfo::exists(active + QStringLiteral("-wal")) ||
        QFileInfo::exists(active + QStringLiteral("-journal")))
        throw ZornikError(QStringLiteral("Bazu koristi drugi proces ili je ostao aktivan dnevnik. "
                                         "Zatvorite druge programe i pokušajte ponovo."));
    if (!ReplaceFileDurably(QFileInfo(prepared).absoluteFilePath(),
                            QFileInfo(active).absoluteFilePath(), nullptr))
        throw ZornikError(
            QStringLiteral("Bazu nije moguće zameniti. Original i rezervna kopija su sačuvani."));
}
