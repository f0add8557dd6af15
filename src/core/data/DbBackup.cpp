#include "core/data/DbBackup.h"

#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/data/SchemaCheck.h"
#include "core/domain/OrderColumns.h"
#include "platform/FileReplace.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>
#include <algorithm>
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

const char* const kOtherProbes[] = {
    "SELECT id,naziv,mesto,adresa,br_rn,id_rn,lista_rn,ptt FROM komitenti LIMIT 0",
    "SELECT id,naziv FROM nalozi_vrste LIMIT 0",
    "SELECT id,naziv FROM statusi LIMIT 0",
    "SELECT id,sifra,opis FROM sifre_placanja LIMIT 0",
    "SELECT id,naziv FROM sabloni LIMIT 0",
    "SELECT id,id_sablona FROM sabloni_stavke LIMIT 0",
    "SELECT id,ptt,naziv FROM mesta LIMIT 0",
};

// Statements that fail to prepare when a table lacks a column the program reads.
QList<QByteArray> Probes()
{
    QList<QByteArray> probes = {QStringLiteral("SELECT %1 FROM nalozi LIMIT 0")
                                    .arg(OrderColumns::Names(kOrderRowRoles))
                                    .toUtf8()};
    for (const char* probe : kOtherProbes)
        probes.append(probe);
    return probes;
}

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

constexpr int kBusyTimeoutMs = 2000;
const QString kTemporarySuffix = QStringLiteral(".tmp");

QString NewGuidDigits()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
}

// The line a message gets when the system gave a reason: the user's file and that reason.
QString Reason(const QString& file, const QString& reason)
{
    if (reason.isEmpty())
        return {};
    return QLatin1Char('\n') + QDir::toNativeSeparators(file) + QStringLiteral(": ") + reason +
           QLatin1Char('.');
}

// SQLite reports a full disk as its own code, without the system's.
QString SqliteReason(sqlite3* db, int rc, const QString& file)
{
    if ((rc & 0xff) == SQLITE_FULL)
        return Reason(file, QStringLiteral("na disku nema dovoljno prostora"));
    const int code = db ? sqlite3_system_errno(db) : 0;
    return code ? Reason(file, SystemErrorText(code)) : QString();
}

// What is not the file's fault: a lock held elsewhere, or a journal that a read-only location
// keeps from being rolled back.
void ThrowIfNotDamage(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db);
    if ((code & 0xff) == SQLITE_BUSY)
        throw DatabaseBusyError();
    if (code == SQLITE_READONLY_ROLLBACK || code == SQLITE_CANTOPEN)
        throw ZornikError(QStringLiteral("Bazu nije moguće otvoriti."));
}

// A program that stopped in the middle of a write leaves a hot journal, which only a read-write
// handle can roll back; a read-only one would call the file damaged. The first read does it.
// A file that cannot be opened for writing is left to the read-only verification.
void RecoverHotJournal(const QString& path)
{
    Handle h;
    if (OpenSqliteHandle(path, SQLITE_OPEN_READWRITE, &h.db) != SQLITE_OK)
        return;
    sqlite3_busy_timeout(h.db, kBusyTimeoutMs);
    if (sqlite3_exec(h.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK &&
        (sqlite3_extended_errcode(h.db) & 0xff) == SQLITE_BUSY)
        throw DatabaseBusyError();
}

// The time in the name of a copy made by BackupFileName (prefix-yyyymmdd-hhnnss-XXXXXXXX.db).
QDateTime TimeInName(const QString& name)
{
    return QDateTime::fromString(name.mid(name.size() - 27, 15), QStringLiteral("yyyyMMdd-HHmmss"));
}

// Whether a file is what an interrupted copy leaves: a temporary copy (the target's name, "."
// and eight hexadecimal digits, ".tmp", whatever the target's extension) or a journal of one,
// or a journal ("-journal", "-shm", an empty "-wal") that opening a copy left beside it. A
// "-wal" with content may hold committed pages of the copy and stays.
bool IsStrayCopyFile(const QFileInfo& entry)
{
    static const QRegularExpression temporary(
        QStringLiteral("^.+\\.[0-9A-F]{8}\\.tmp(-journal|-wal|-shm)?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression copyJournal(
        QStringLiteral("^(auto|rucna|pre-uvoza|pre-vracanja|restore-priprema)-\\d{8}-\\d{6}-"
                       "[0-9A-F]{8}\\.db-(journal|shm|wal)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString name = entry.fileName();
    if (temporary.match(name).hasMatch())
        return true;
    if (!copyJournal.match(name).hasMatch())
        return false;
    return !name.endsWith(QLatin1String("-wal"), Qt::CaseInsensitive) || entry.size() == 0;
}

// A copy still being written changes its files all the time; one untouched for an hour was
// interrupted.
void RemoveStrayCopyFiles(const QString& folder, const QDateTime& now)
{
    const QDateTime limit = now.addSecs(-3600);
    QDir dir(folder);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Unsorted);
    for (const QFileInfo& entry : dir.entryInfoList()) {
        const QDateTime modified = entry.lastModified();
        if (IsStrayCopyFile(entry) && modified.isValid() && modified < limit)
            QFile::remove(entry.filePath());
    }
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
    RecoverHotJournal(path);
    Handle h;
    if (OpenSqliteHandle(path, SQLITE_OPEN_READONLY, &h.db) != SQLITE_OK)
        throw ZornikError(QStringLiteral("Bazu nije moguće otvoriti."));
    sqlite3_busy_timeout(h.db, kBusyTimeoutMs);
    {
        Prepared check;
        if (sqlite3_prepare_v2(h.db, "PRAGMA quick_check", -1, &check.stmt, nullptr) != SQLITE_OK) {
            ThrowIfNotDamage(h.db);
            throw DatabaseDamagedError(QStringLiteral("Datoteka nije ispravna SQLite baza."));
        }
        const int rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW)
            ThrowIfNotDamage(h.db);
        if (rc != SQLITE_ROW ||
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0)), "ok") != 0)
            throw DatabaseDamagedError(QStringLiteral("Provera ispravnosti baze nije prošla."));
    }
    for (const QByteArray& probe : Probes()) {
        Prepared stmt;
        if (sqlite3_prepare_v2(h.db, probe.constData(), -1, &stmt.stmt, nullptr) != SQLITE_OK) {
            ThrowIfNotDamage(h.db);
            throw DatabaseDamagedError(QStringLiteral("Baza nema očekivanu strukturu ZORNIK APP."));
        }
    }
    CheckSchema(h.db);
}

void CreateVerifiedCopy(const QString& source, const QString& target)
{
    const QString sourceAbs = QFileInfo(source).absoluteFilePath();
    const QString targetAbs = QFileInfo(target).absoluteFilePath();
    const QString exists =
        QStringLiteral("Rezervna kopija mora biti nova datoteka, različita od izvorne baze.");
    if (SameDatabasePath(sourceAbs, targetAbs) || QFileInfo::exists(target))
        throw ZornikError(exists);
    VerifyDatabase(source);
    QDir().mkpath(QFileInfo(targetAbs).absolutePath());
    // What an interrupted copy into this folder left is cleared by the next copy into it.
    RemoveStrayCopyFiles(QFileInfo(targetAbs).absolutePath(), QDateTime::currentDateTime());

    // Only files this call has created are ever removed: the temporary copy and its journal.
    const QString temporary = targetAbs + QLatin1Char('.') + NewGuidDigits() + kTemporarySuffix;
    QString reason;
    if (!WriteNewFileDurably(temporary, {}, &reason))
        throw ZornikError(QStringLiteral("Rezervnu kopiju nije moguće kreirati.") +
                          Reason(targetAbs, reason));
    try {
        {
            Handle src, dst;
            if (OpenSqliteHandle(sourceAbs, SQLITE_OPEN_READONLY, &src.db) != SQLITE_OK)
                throw ZornikError(
                    QStringLiteral("Izvornu bazu nije moguće otvoriti za rezervnu kopiju."));
            sqlite3_busy_timeout(src.db, kBusyTimeoutMs);
            const int opened = OpenSqliteHandle(temporary, SQLITE_OPEN_READWRITE, &dst.db);
            if (opened != SQLITE_OK)
                throw ZornikError(QStringLiteral("Rezervnu kopiju nije moguće kreirati.") +
                                  SqliteReason(dst.db, opened, targetAbs));
            sqlite3_busy_timeout(dst.db, kBusyTimeoutMs);
            sqlite3_backup* backup = sqlite3_backup_init(dst.db, "main", src.db, "main");
            if (!backup)
                throw ZornikError(QStringLiteral("Ne mogu da započnem rezervnu kopiju."));
            // The busy timeout has waited already; the retries only cover what it does not
            // (a lock of this process's own connection), within the same bound.
            QElapsedTimer waited;
            waited.start();
            int rc = sqlite3_backup_step(backup, -1);
            for (int retries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && retries < 40 &&
                                  waited.elapsed() < kBusyTimeoutMs;
                 ++retries) {
                QThread::msleep(25);
                rc = sqlite3_backup_step(backup, -1);
            }
            const int finish = sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE || finish != SQLITE_OK) {
                const bool busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
                throw ZornikError(
                    QStringLiteral("Baza je zauzeta ili kopija nije uspela. Pokušajte ponovo.") +
                    (busy ? QString()
                          : SqliteReason(dst.db, rc != SQLITE_DONE ? rc : finish, targetAbs)));
            }
            // The copy takes the source's journal mode; a copy in WAL mode would leave "-wal"
            // and "-shm" files beside itself whenever it is read, and turn the live file into
            // WAL mode when it is restored. Every copy is a self-contained rollback-journal file.
            const int mode =
                sqlite3_exec(dst.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            if (mode != SQLITE_OK)
                throw ZornikError(QStringLiteral("Rezervnu kopiju nije moguće kreirati.") +
                                  SqliteReason(dst.db, mode, targetAbs));
        }
        try {
            VerifyDatabase(temporary);
        } catch (const DatabaseDamagedError& damaged) {
            // A copy that fails is a failed copy, not a damaged source.
            throw ZornikError(damaged.message());
        }
        bool taken = false;
        if (!MoveNewFileDurably(temporary, targetAbs, &reason, &taken))
            throw ZornikError(taken ? exists
                                    : QStringLiteral("Rezervnu kopiju nije moguće kreirati.") +
                                          Reason(targetAbs, reason));
    } catch (...) {
        for (const char* const suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(temporary + QLatin1String(suffix));
        throw;
    }
}

QString BackupFileName(const QString& folder, const QString& prefix, const QDateTime& now)
{
    return WithDelimiter(folder) + prefix + QLatin1Char('-') +
           now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-') + NewGuidDigits() +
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
    RemoveStrayCopyFiles(folder, now);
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

namespace {

// A verified copy may take the active database's place only when it is another file and nothing
// holds the active one open.
void CheckReplaceable(const QString& prepared, const QString& active)
{
    if (SameDatabasePath(prepared, active))
        throw ZornikError(
            QStringLiteral("Pripremljena kopija mora biti različita od aktivne baze."));
    VerifyDatabase(prepared);
    if (QFileInfo::exists(active + QStringLiteral("-wal")) ||
        QFileInfo::exists(active + QStringLiteral("-journal")))
        throw ZornikError(QStringLiteral("Bazu koristi drugi proces ili je ostao aktivan dnevnik. "
                                         "Zatvorite druge programe i pokušajte ponovo."));
}

} // namespace

void ReplaceDatabase(const QString& prepared, const QString& active)
{
    CheckReplaceable(prepared, active);
    if (!ReplaceFileDurably(QFileInfo(prepared).absoluteFilePath(),
                            QFileInfo(active).absoluteFilePath(), nullptr))
        throw ZornikError(
            QStringLiteral("Bazu nije moguće zameniti. Original i rezervna kopija su sačuvani."));
}

QString NewestVerifiedAutoBackup(const QString& folder, QDateTime* made)
{
    QStringList names;
    for (const QString& name : FileListing(folder, QStringLiteral("auto-*.db")).entryList())
        if (IsAutoBackupName(name))
            names.append(name);
    // The time in the name orders them; the eight random digits only break ties.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.mid(5, 15) > b.mid(5, 15); });
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        try {
            VerifyDatabase(path);
        } catch (const ZornikError&) {
            continue;
        }
        if (made)
            *made = TimeInName(name);
        return path;
    }
    return {};
}

QString ReplaceDamagedDatabase(const QString& prepared, const QString& active, const QDateTime& now)
{
    CheckReplaceable(prepared, active);
    const QFileInfo info(active);
    const QString activeAbs = info.absoluteFilePath();
    const QString kept = info.absoluteDir().filePath(
        info.completeBaseName() + QStringLiteral("-ostecena-") +
        now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".db"));
    const QString failed =
        QStringLiteral("Bazu nije moguće zameniti. Original i rezervna kopija su sačuvani.");
    QString reason;
    bool taken = false;
    if (!MoveNewFileDurably(activeAbs, kept, &reason, &taken))
        throw ZornikError(failed + Reason(kept, reason));
    if (!MoveNewFileDurably(QFileInfo(prepared).absoluteFilePath(), activeAbs, &reason, &taken)) {
        // Back under its own name, so that nothing has changed; if even that fails, the user
        // must know where the original is.
        QString notMovedBack;
        if (!MoveNewFileDurably(kept, activeAbs, nullptr, &taken))
            notMovedBack = QStringLiteral("\nOriginal je ostao pod imenom %1.")
                               .arg(QDir::toNativeSeparators(kept));
        throw ZornikError(failed + Reason(activeAbs, reason) + notMovedBack);
    }
    return QDir::toNativeSeparators(kept);
}
