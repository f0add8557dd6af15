#pragma once
// The settings file: a Windows-style INI file in UTF-8. Section and key names match without
// regard to case; every write reaches the file at once and keeps all other content. A file that
// is not valid UTF-8 is read as Windows-1250 and written back in UTF-8.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}
    const QString& Path() const { return path_; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Text that does not convert to a decimal integer gives the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Empty text gives the default; otherwise true exactly when the first character is "1".
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    // Text that does not convert gives an invalid date-time (the "zero" time).
    QDateTime ReadDateTime(const QString& section, const QString& key) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteDateTime(const QString& section, const QString& key, const QDateTime& value);

    // The text form of a date-time in the file; reads back with ReadDateTime.
    static QString DateTimeText(const QDateTime& value);

private:
    QStringList ReadLines() const;
    std::optional<QString> Find(const QString& section, const QString& key) const;

    QString path_;
};
