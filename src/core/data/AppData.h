#pragma once
// Where the user's files live. Every answer is computed afresh from the file system, the
// environment and the settings file; nothing is created here. Copies share one reading of the
// settings file.
#include <QString>
#include <memory>

class IniFile;

class AppData {
public:
    // programFolder: the folder of the running program file.
    explicit AppData(QString programFolder);

    const QString& ProgramFolder() const { return programFolder_; }
    // All folders end in a path delimiter.
    QString DataFolder() const;
    QString DatabaseFile() const;
    QString SettingsFile() const;
    QString BackupFolder() const;
    // 0, 7, 30 or 90; 0 keeps automatic backups for ever.
    int BackupRetentionDays() const;
    // The empty database shipped with the program, and the other files beside it.
    QString TemplateDatabaseFile() const;
    QString ResourceFile(const QString& name) const;
    // The settings file, read once and again only when it has changed on the disk.
    IniFile& Settings() const;

private:
    QString programFolder_;
    mutable std::shared_ptr<IniFile> settings_;
};
