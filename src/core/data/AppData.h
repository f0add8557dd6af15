#pragma once
// Where the user's files live. Every answer is computed afresh from the file system, the
// environment and the settings file; nothing is created here.
#include <QString>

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

private:
    QString programFolder_;
};
