/*
 * Turns the program folder and the environment into the paths of the database, settings, backups
 * and shipped files. DataFolder is the root of the rest: the database and settings paths hang on
 * it, and so does the default backup folder, while a chosen one comes from the settings file.
 * Paths are joined by plain concatenation, so every folder string must already end in a delimiter.
 */
#include "core/data/AppData.h"

#include "core/data/IniFile.h"
#include "core/rules/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString WithDelimiter(QString path)
{
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

AppData::AppData(QString programFolder) : programFolder_(WithDelimiter(std::move(programFolder))) {}

QString AppData::DataFolder() const
{
    // A baza.db beside the program makes that folder the data folder. The test runs at each call,
    // so the answer changes once such a file appears or goes.
    if (QFileInfo::exists(programFolder_ + QStringLiteral("baza.db")))
        return programFolder_;
    QString base;
    if (qEnvironmentVariableIsSet("LOCALAPPDATA")) {
        base = qEnvironmentVariable("LOCALAPPDATA");
        // An empty value starts at the root, as Windows resolves it.
        base = base.isEmpty() ? QDir::rootPath() : WithDelimiter(base);
    } else {
        base = WithDelimiter(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    }
    // cleanPath strips a trailing slash, so it is put on afterwards.
    return QDir::cleanPath(base + QStringLiteral("Qelvo/ZORNIK APP/data")) + QLatin1Char('/');
}

QString AppData::DatabaseFile() const
{
    return DataFolder() + QStringLiteral("baza.db");
}

QString AppData::SettingsFile() const
{
    return DataFolder() + QStringLiteral("Opcije.ini");
}

QString AppData::BackupFolder() const
{
    const QString dataFolder = DataFolder();
    const QString chosen = TextRules::TrimControls(
        Settings().ReadString(QStringLiteral("Backup"), QStringLiteral("Directory"), {}));
    // Must come before the path is made absolute, since an empty setting means the default folder.
    if (chosen.isEmpty())
        return dataFolder + QStringLiteral("backups/");
    return WithDelimiter(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()));
}

int AppData::BackupRetentionDays() const
{
    const int days =
        Settings().ReadInteger(QStringLiteral("Backup"), QStringLiteral("RetentionDays"), 30);
    // A value outside the four, say 14 typed into the file by hand, counts as 30, like a missing
    // one.
    return (days == 0 || days == 7 || days == 30 || days == 90) ? days : 30;
}

QString AppData::TemplateDatabaseFile() const
{
    return ResourceFile(QStringLiteral("baza-template.db"));
}

QString AppData::ResourceFile(const QString& name) const
{
    // Beside the program, or in ../share/zornik/ of an installed package.
    const QString beside = programFolder_ + name;
    if (QFileInfo::exists(beside))
        return beside;
    const QString shared =
        QDir::cleanPath(programFolder_ + QStringLiteral("../share/zornik/") + name);
    // When neither place has the file, the path beside the program is returned, so callers can get
    // a path that does not exist.
    return QFileInfo::exists(shared) ? shared : beside;
}

IniFile& AppData::Settings() const
{
    const QString path = SettingsFile();
    // DataFolder can change between calls, so the reading is held only while its path still
    // matches. A kept reference may therefore end with a later call that finds another path.
    if (!settings_ || settings_->Path() != path)
        settings_ = std::make_shared<IniFile>(path);
    return *settings_;
}
