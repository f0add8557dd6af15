/*
 * Runs the backup and restore procedures as fixed sequences of copying, recording and replacing. A
 * copy is made and verified first and only then written to the Backup section by RecordBackup, so
 * a failed copy never becomes the remembered one. The two restores build a prepared copy beside
 * the live file before they touch it, with PreparedCopy cleaning up on every way out. The start-up
 * functions turn a ZornikError into a text in their result, while the others let it through to the
 * caller.
 */
#include "core/data/BackupSteps.h"

#include "core/ZornikError.h"
#include "core/data/AppData.h"
#include "core/data/Database.h"
#include "core/data/DbBackup.h"
#include "core/data/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace {
const QString kSection = QStringLiteral("Backup");
// The position is the entry index used by BackupRetentionIndex and SaveBackupRetention, so the
// order must match the list the user picks from.
constexpr int kRetentionDays[] = {7, 30, 90, 0};

// Deletes the prepared restore copy unless it became the live file.
struct PreparedCopy {
    // Empty means nothing to delete. It is set only after CreateVerifiedCopy has succeeded, so a
    // file that was already under that name is not removed when the copying fails, and it is
    // cleared once the replacement is done.
    QString path;
    ~PreparedCopy()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};
} // namespace

BackupInfoLine BackupInfoLineFor(const QString& file, const QDateTime& time)
{
    BackupInfoLine line;
    // Filled even when the file is gone, so the hint still tells where the copy was.
    line.hint = QDir::toNativeSeparators(file);
    if (!file.isEmpty() && QFileInfo::exists(file))
        line.text = QStringLiteral("Poslednja uspešna kopija: ") +
                    time.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    else
        line.text = QStringLiteral("Poslednja uspešna kopija: nije pronađena");
    return line;
}

BackupInfoLine LoadBackupInfo(const AppData& appData)
{
    const IniFile& ini = appData.Settings();
    const QString file = ini.ReadString(kSection, QStringLiteral("LastFile"), {});
    QDateTime time = ini.ReadDateTime(kSection, QStringLiteral("LastTime"));
    // A missing or unreadable LastTime is made up for by the file's own time. With the file gone
    // the time stays invalid, which does no harm as the line then shows no time.
    if (!time.isValid() && !file.isEmpty() && QFileInfo::exists(file))
        time = QFileInfo(file).lastModified();
    return BackupInfoLineFor(file, time);
}

BackupInfoLine RecordBackup(const AppData& appData, const QString& file, const QDateTime& now)
{
    // Made absolute so that the record does not depend on the working folder of a later run.
    const QString path =
        QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    QDateTime time = QFileInfo(path).lastModified();
    if (!time.isValid())
        time = now;
    IniFile& ini = appData.Settings();
    try {
        // One batch for both keys, so that the path of a new copy is not stored with the time of
        // the one before.
        IniFile::Batch batch(ini);
        ini.WriteString(kSection, QStringLiteral("LastFile"), path);
        ini.WriteDateTime(kSection, QStringLiteral("LastTime"), time);
        batch.Commit();
    } catch (const SettingsNotSavedError& error) {
        // Thrown again as the same type, because StartupDailyBackup tells by it that the copy
        // itself succeeded.
        throw SettingsNotSavedError(QStringLiteral("Rezervna kopija %1 je napravljena i proverena, "
                                                   "ali nije zapamćena kao poslednja. %2")
                                        .arg(path, error.message()));
    }
    return BackupInfoLineFor(path, time);
}

StartupNotice RepairDamagedDatabase(const AppData& appData,
                                    const std::function<bool(const QString&)>& ask,
                                    const QDateTime& now)
{
    const QString active = appData.DatabaseFile();
    QString damage;
    try {
        VerifyDatabase(active);
        return {};
    } catch (const DatabaseDamagedError& error) {
        // This handler must stay ahead of the ZornikError one, which would otherwise catch damage
        // too and return an empty notice.
        damage = error.message();
    } catch (const ZornikError&) {
        return {};
    }
    QDateTime made;
    const QString copy = NewestVerifiedAutoBackup(appData.BackupFolder(), &made);
    if (copy.isEmpty())
        return {StartupNotice::Kind::Warning,
                QStringLiteral("Baza je oštećena: %1\nNema ispravne automatske rezervne kopije. "
                               "Vratite rezervnu kopiju na kartici Opcije.")
                    .arg(damage)};
    if (!ask(QStringLiteral("Baza je oštećena. Vratiti rezervnu kopiju od %1?")
                 .arg(made.toString(QStringLiteral("dd.MM.yyyy. HH:mm")))))
        return {};
    PreparedCopy prepared;
    try {
        // Placed in the folder of the live file, so putting it in place does not have to cross
        // file systems.
        const QString preparedPath = BackupFileName(QFileInfo(active).absolutePath(),
                                                    QStringLiteral("restore-priprema"), now);
        CreateVerifiedCopy(copy, preparedPath);
        prepared.path = preparedPath;
        const QString kept = ReplaceDamagedDatabase(preparedPath, active, now);
        prepared.path.clear();
        return {StartupNotice::Kind::Information,
                QStringLiteral("Baza je vraćena iz rezervne kopije. Oštećena baza je sačuvana kao "
                               "%1.")
                    .arg(kept)};
    } catch (const ZornikError& error) {
        return {StartupNotice::Kind::Error, error.message()};
    }
}

StartupBackupResult StartupDailyBackup(const AppData& appData, const QDateTime& now)
{
    StartupBackupResult result;
    QString copy;
    try {
        // Assigned before RecordBackup can throw, since the first handler below needs the path of
        // the finished copy.
        copy = DailyBackup(appData.DatabaseFile(), appData.BackupFolder(),
                           appData.BackupRetentionDays(), now);
        result.line = RecordBackup(appData, copy, now);
    } catch (const SettingsNotSavedError& error) {
        // The copy is there; only its record is missing.
        result.line = BackupInfoLineFor(copy, QFileInfo(copy).lastModified());
        result.warning = error.message();
    } catch (const ZornikError& error) {
        result.line = {QStringLiteral("Dnevna kopija nije uspela; proverite prethodnu kopiju."),
                       LoadBackupInfo(appData).hint};
        result.warning = error.message();
    }
    return result;
}

QString ProposedManualBackup(const AppData& appData, const QDateTime& now)
{
    return BackupFileName(appData.BackupFolder(), QStringLiteral("rucna"), now);
}

BackupInfoLine MakeManualBackup(const AppData& appData, const QString& database,
                                const QString& target)
{
    CreateVerifiedCopy(database, target);
    return RecordBackup(appData, target);
}

BackupInfoLine BackupBeforeImport(const AppData& appData, const QString& database,
                                  const QDateTime& now)
{
    const QString copy = BackupFileName(appData.BackupFolder(), QStringLiteral("pre-uvoza"), now);
    CreateVerifiedCopy(database, copy);
    return RecordBackup(appData, copy, now);
}

QString SetBackupDirectory(const AppData& appData, const QString& chosen)
{
    // cleanPath drops the trailing delimiter but keeps it on a root ("/", "D:/"), which would
    // otherwise be written as an empty or drive-relative folder.
    const QString folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    // An existing folder is accepted even when mkpath reports failure; only a folder that is not
    // there afterwards is an error.
    if (!QDir().mkpath(folder) && !QFileInfo(folder).isDir())
        throw ZornikError(QStringLiteral("Izabrani folder nije moguće napraviti."));
    // Stored without the delimiter, which AppData::BackupFolder adds when reading: /home/a/kopije
    // is written, /home/a/kopije/ is returned.
    appData.Settings().WriteString(kSection, QStringLiteral("Directory"),
                                   QDir::toNativeSeparators(folder));
    return QDir::toNativeSeparators(folder.endsWith(QLatin1Char('/')) ? folder
                                                                      : folder + QLatin1Char('/'));
}

int BackupRetentionIndex(int days)
{
    for (int i = 0; i < 4; ++i)
        if (kRetentionDays[i] == days)
            return i;
    // The index of 30 days, the same fallback as in AppData::BackupRetentionDays: 14 gives 1,
    // while 0 gives 3.
    return 1;
}

void SaveBackupRetention(const AppData& appData, int index)
{
    if (index < 0 || index >= 4)
        return;
    appData.Settings().WriteInteger(kSection, QStringLiteral("RetentionDays"),
                                    kRetentionDays[index]);
}

bool RestoreFromBackup(const AppData& appData, Database& db, const QString& chosen,
                       const std::function<bool()>& confirm,
                       const std::function<void(const BackupInfoLine&)>& recorded,
                       const QDateTime& now)
{
    // Taken while db is open, as the path is needed again after Close.
    const QString active = db.Path();
    // Checked before the question, so the user is not asked to confirm a copy that cannot be
    // restored.
    VerifyDatabase(chosen);
    if (SameDatabasePath(active, chosen))
        throw ZornikError(QStringLiteral("Izaberite rezervnu kopiju, a ne aktivnu bazu."));
    // Nothing has been written up to here, so a No leaves no trace.
    if (!confirm())
        return false;

    PreparedCopy prepared;
    const QString preparedPath =
        BackupFileName(QFileInfo(active).absolutePath(), QStringLiteral("restore-priprema"), now);
    // Done while db is still open: if it fails, say on a full disk, the live database has not been
    // touched.
    CreateVerifiedCopy(chosen, preparedPath);
    prepared.path = preparedPath;

    // A damaged live file has no copy to save; the file itself is kept under another name.
    bool damaged = false;
    const QString safety =
        BackupFileName(appData.BackupFolder(), QStringLiteral("pre-vracanja"), now);
    try {
        // Only damage is tolerated. Any other error leaves the function here, so a readable
        // database is not replaced without a safety copy.
        CreateVerifiedCopy(active, safety);
    } catch (const DatabaseDamagedError&) {
        damaged = true;
    }
    if (!damaged) {
        const BackupInfoLine line = RecordBackup(appData, safety, now);
        // The callback may be empty; calling an empty std::function would throw.
        if (recorded)
            recorded(line);
    }

    // Closing rolls back an unfinished transaction and removes its journal, which would block
    // the replacement.
    db.Close();
    std::exception_ptr failure;
    try {
        if (damaged)
            ReplaceDamagedDatabase(preparedPath, active, now);
        else
            ReplaceDatabase(preparedPath, active);
        prepared.path.clear();
    } catch (...) {
        // Held back instead of thrown at once, so that db is opened again before the caller sees
        // the error. The path in prepared is still set then, and its destructor deletes the unused
        // copy.
        failure = std::current_exception();
    }
    db.Open(active);
    if (failure)
        std::rethrow_exception(failure);
    return true;
}
