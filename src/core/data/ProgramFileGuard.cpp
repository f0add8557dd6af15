/*
 * Compares a file chosen for writing with the program's own files and throws at the first match.
 * RefuseProgramFileAsTarget goes through the databases and their journals, then the settings, then
 * the backup copies. Most tests use both the normalized path, which works for a file that does not
 * exist yet, and the identity of the existing file, which finds it under another name. Nothing is
 * opened for writing here, so the check has to come before the target is opened.
 */
#include "core/data/ProgramFileGuard.h"

#include "core/ZornikError.h"
#include "core/data/AppData.h"
#include "core/data/IniFile.h"
#include "platform/SameFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// An absolute path with its folder resolved through links where it exists, so that two
// spellings of one place compare equal.
QString Normalized(const QString& path)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString folder = info.absolutePath();
    // Only the folder is resolved: canonicalFilePath gives an empty string for a path that does
    // not exist, and the target often does not exist yet.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? folder : canonical) + QLatin1Char('/') +
                           info.fileName());
}

// Names compared as Windows compares them.
bool SamePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsSqliteFile(const QString& path)
{
    QFile file(path);
    // The header is 15 characters and a closing zero byte, so the length 16 is given explicitly. A
    // missing, unreadable or shorter file gives false.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

bool IsCopyName(const QString& name)
{
    // Matches for example "auto-20240131-235959-0A1B2C3D.db" and the same name with "-wal" after
    // it.
    static const QRegularExpression copy(
        QStringLiteral("^(auto|rucna|pre-uvoza|pre-vracanja|restore-priprema)-\\d{8}-\\d{6}-"
                       "[0-9A-F]{8}\\.db(-journal|-wal|-shm)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return copy.match(name).hasMatch();
}

[[noreturn]] void Refuse(const QString& what, const QString& target)
{
    throw ZornikError(
        QStringLiteral("Izabrana datoteka je baza podataka programa (%1): %2. Izaberite drugu "
                       "datoteku.")
            .arg(what, QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath())));
}

} // namespace

void RefuseProgramFileAsTarget(const AppData& appData, const QString& openDatabase,
                               const QString& target)
{
    const QString wanted = Normalized(target);
    const auto is = [&](const QString& file) {
        return !file.isEmpty() &&
               (SamePath(wanted, Normalized(file)) || IsSameExistingFile(target, file));
    };
    const QString journals[] = {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                QStringLiteral("-shm")};
    // The open database may be another file than the program's own, so both are tested.
    for (const QString& database : {openDatabase, appData.DatabaseFile()}) {
        if (database.isEmpty())
            continue;
        if (is(database))
            Refuse(QStringLiteral("baza"), target);
        for (const QString& journal : journals)
            if (is(database + journal))
                Refuse(QStringLiteral("dnevnik baze"), target);
    }
    if (is(appData.SettingsFile()))
        Refuse(QStringLiteral("podešavanja"), target);

    const QString lastCopy = QDir::fromNativeSeparators(
        appData.Settings().ReadString(QStringLiteral("Backup"), QStringLiteral("LastFile"), {}));
    const QFileInfo wantedInfo(wanted);
    // Normalized resolves only the parent of a path. The backup folder may itself be a link, so it
    // is resolved whole here to compare equal with the target's resolved folder.
    const QString backupFolder = QFileInfo(appData.BackupFolder()).canonicalFilePath();
    const bool inBackupFolder =
        SamePath(wantedInfo.absolutePath(),
                 backupFolder.isEmpty() ? Normalized(appData.BackupFolder()) : backupFolder);
    // The name test also catches a copy that does not exist yet or cannot be read; the content
    // test catches a copy that was renamed.
    if (is(lastCopy) || (!lastCopy.isEmpty() && is(lastCopy + QStringLiteral("-journal"))) ||
        (inBackupFolder && (IsCopyName(wantedInfo.fileName()) || IsSqliteFile(target))))
        Refuse(QStringLiteral("rezervna kopija"), target);
}
