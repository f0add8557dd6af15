#pragma once
// The settings file: a Windows-style INI file. Section and key names match without regard to
// case; every write reaches the file at once and keeps all other content. The file is read once
// and read again only when it has changed on the disk. It may be UTF-8, UTF-16 with a byte-order
// mark (as Notepad saves it) or, when it is neither, Windows-1250; lines may end in CR LF, LF or
// CR alone. It is written back in UTF-8 with CR LF.
#include "core/ZornikError.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// A write that did not reach the file: the file keeps its previous content, and so do the
// values this object reads. The message names the file and the system's reason.
class SettingsNotSavedError : public ZornikError {
public:
    using ZornikError::ZornikError;
};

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

    // Each throws SettingsNotSavedError when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteDateTime(const QString& section, const QString& key, const QDateTime& value);

    // Writes made while a batch is open reach the file together, in one write, when it commits.
    // A batch left without committing forgets its writes.
    class Batch {
    public:
        explicit Batch(IniFile& ini);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();
        // Throws SettingsNotSavedError; the file and the values read then stay as before the batch.
        void Commit();

    private:
        IniFile& ini_;
        bool done_ = false;
    };

    // The text form of a date-time in the file; reads back with ReadDateTime.
    static QString DateTimeText(const QDateTime& value);

private:
    struct Stamp {
        qint64 size = -1;
        QDateTime modified;
        QDateTime changed;
        bool operator==(const Stamp&) const = default;
    };
    Stamp CurrentStamp() const;
    void Load() const;
    void IndexLines() const;
    std::optional<QString> Find(const QString& section, const QString& key) const;
    void Save();

    QString path_;
    // The file as last read or written, its lines and the first value of each section and key.
    mutable bool loaded_ = false;
    mutable Stamp stamp_;
    mutable QStringList lines_;
    struct Value {
        QString value;
        qsizetype line = 0;
    };
    mutable QHash<QString, Value> values_;
    int batchDepth_ = 0;
};
