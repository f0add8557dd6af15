#pragma once
// Verification, verified copies, the daily automatic copy, pruning and the replacement of the
// live file. Each function opens short-lived handles of its own, so it can run while the
// program's connection is open. Failures raise ZornikError with the final message.
#include <QDateTime>
#include <QString>

// Returns when the file is a sound SQLite database with every table and column the program uses.
void VerifyDatabase(const QString& path);

// Copies source into the new file target with SQLite's online backup, verifying both files.
// Leaves no target behind when it fails.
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
// now; 0 or less keeps everything. Files that cannot be deleted are left without a message.
void PruneAutoBackups(const QString& folder, int days,
                      const QDateTime& now = QDateTime::currentDateTime());

// Puts the verified file prepared in place of active in one move that has reached the disk when
// it returns. The connection to active must be closed. Refuses while a "-wal" or "-journal" file
// lies beside active.
void ReplaceDatabase(const QString& prepared, const QString& active);

// True when both paths name the same file once made absolute (ASCII letters without regard to
// case, as on Windows).
bool SameDatabasePath(const QString& a, const QString& b);
