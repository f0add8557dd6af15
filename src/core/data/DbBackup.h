#pragma once
// Verification, verified copies, the daily automatic copy, pruning and the replacement of the
// live file. Each function opens short-lived handles of its own, so it can run while the
// program's connection is open. Failures raise ZornikError with the final message.
#include "core/data/Database.h"

#include <QDateTime>
#include <QString>

// The verification found the file damaged: not a SQLite database, a failed integrity check or a
// missing table or column. Other failures (missing file, no access, a lock held elsewhere:
// DatabaseBusyError) are plain ZornikErrors.
class DatabaseDamagedError : public ZornikError {
public:
    using ZornikError::ZornikError;
};

// Returns when the file is a sound SQLite database with every table and column the program uses.
// A journal left by a program that stopped mid-write is first rolled back, as any SQLite program
// does on a read-write open; every handle waits up to 2 s for another program's lock.
void VerifyDatabase(const QString& path);

// Copies source into the new file target with SQLite's online backup, verifying both files. The
// copy is written under a temporary name beside target and takes target's name only once it has
// been verified, and never over a file that has appeared there meanwhile; so target is either
// absent or a whole verified copy. On failure only the temporary files are removed. The copy is
// always a rollback-journal file, also of a database in WAL mode. It first removes what copies
// into the same folder that were interrupted more than an hour ago left behind.
void CreateVerifiedCopy(const QString& source, const QString& target);

// The full name of a new copy in folder: prefix-yyyymmdd-hhnnss-XXXXXXXX.db, the time taken from
// now and the eight hex digits from a new GUID, so two copies of one second still differ.
QString BackupFileName(const QString& folder, const QString& prefix,
                       const QDateTime& now = QDateTime::currentDateTime());

// Makes sure a verified automatic copy of today (by now) of database exists in folder, reusing
// the first of today's copies that verifies (damaged ones stay in place), then prunes automatic
// copies older than retentionDays. Returns the path of today's copy. When the copy fails nothing
// is pruned.
QString DailyBackup(const QString& database, const QString& folder, int retentionDays,
                    const QDateTime& now = QDateTime::currentDateTime());

// True for the name (folder part ignored) of an automatic copy: auto-yyyymmdd-hhnnss-XXXXXXXX.db
// with a real date and time and hexadecimal digits; the extension in any case.
bool IsAutoBackupName(const QString& name);

// Deletes the automatic copies in folder whose last-modified time is more than days days before
// now; 0 or less keeps every copy. Whatever the days, it first removes what copies interrupted
// by a crash left behind more than an hour ago: their temporary files, and the "-journal",
// "-shm" and empty "-wal" files beside copies. Files that cannot be deleted are left without a
// message.
void PruneAutoBackups(const QString& folder, int days,
                      const QDateTime& now = QDateTime::currentDateTime());

// The newest automatic copy in folder (by the time in its name) that passes the verification, or
// an empty text; *made receives the time in its name.
QString NewestVerifiedAutoBackup(const QString& folder, QDateTime* made);

// Puts the verified file prepared in place of a damaged active file, which is kept beside it as
// "<name>-ostecena-yyyymmdd-hhnnss.db" (baza-ostecena-… for baza.db), never deleted. The
// connection to active must be closed. Returns the path of the kept file. On failure active is
// where it was.
QString ReplaceDamagedDatabase(const QString& prepared, const QString& active,
                               const QDateTime& now = QDateTime::currentDateTime());

// Puts the verified file prepared in place of active in one move that has reached the disk when
// it returns. The connection to active must be closed. Refuses while a "-wal" or "-journal" file
// lies beside active.
void ReplaceDatabase(const QString& prepared, const QString& active);

// True when both paths name the same file once made absolute (ASCII letters without regard to
// case, as on Windows).
bool SameDatabasePath(const QString& a, const QString& b);
