/*
 * Builds a file under a temporary name beside its target and then moves it over the target, so a
 * failure before the move leaves the target untouched. Lines pass through AtomicLineFile: the
 * constructor creates the temporary file, Add encodes into a buffer that is written out in chunks,
 * and Commit writes the rest, finishes the file and replaces the target. Without a successful
 * Commit the destructor deletes the temporary file. SaveBytesAtomically follows the same steps for
 * a ready block of bytes, but does its own cleanup.
 */
#include "core/export/SaveLinesAtomically.h"

#include "core/ZornikError.h"
#include "platform/FileReplace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace Export {

namespace {

constexpr qsizetype kWriteChunk = 1 << 20;

// Staying in the target's folder keeps the move within one directory, and the fresh GUID keeps
// simultaneous writes to one target apart. RemoveStrayTemporaryFiles recognises this exact shape,
// so the two must change together.
QString TemporaryNameFor(const QString& target)
{
    return target + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithBraces) +
           QStringLiteral(".tmp");
}

// A write that was killed leaves its temporary file (any target's name, "." and a GUID in braces,
// ".tmp"); the next write into the same folder removes those untouched for an hour, which no
// running write can still own.
void RemoveStrayTemporaryFiles(const QString& target)
{
    // Case is ignored because QUuid writes its hex digits in lower case.
    static const QRegularExpression temporary(
        QStringLiteral("^.+\\.\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}"
                       "\\.tmp$"),
        QRegularExpression::CaseInsensitiveOption);
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-3600);
    QDir dir = QFileInfo(target).absoluteDir();
    dir.setNameFilters({QStringLiteral("*.tmp")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Unsorted);
    for (const QFileInfo& entry : dir.entryInfoList()) {
        const QDateTime modified = entry.lastModified();
        // At 12:00 a file last modified at 10:59 goes and one from 11:00 exactly stays; one
        // without a valid time also stays. A failed removal is ignored, so it cannot stop the new
        // write.
        if (temporary.match(entry.fileName()).hasMatch() && modified.isValid() && modified < limit)
            QFile::remove(entry.filePath());
    }
}

// The messages name the file the user chose; the temporary one is ours alone.
[[noreturn]] void FailWrite(const QString& target, const QString& reason)
{
    // Both values go into a single arg call, so a "%2" inside a file name is not taken for a
    // placeholder.
    throw ZornikError(QString::fromUtf8("Datoteku %1 nije moguće upisati: %2.")
                          .arg(QDir::toNativeSeparators(target), reason));
}

[[noreturn]] void FailReplace(const QString& target, const QString& reason)
{
    throw ZornikError(QString::fromUtf8("Datoteku %1 nije moguće zameniti: %2.")
                          .arg(QDir::toNativeSeparators(target), reason));
}

} // namespace

// target_ is declared before temporary_, so it is already set when the temporary name is derived
// from it.
AtomicLineFile::AtomicLineFile(const QString& fileName, ReplaceFileFunction replace)
    : target_(QFileInfo(fileName).absoluteFilePath()), temporary_(TemporaryNameFor(target_)),
      replace_(replace ? replace : ReplaceFileDurably)
{
    RemoveStrayTemporaryFiles(target_);
    QString reason;
    // A new file only: never write into one that someone else has created under this name.
    if (!file_.Create(temporary_, &reason))
        FailWriting(reason);
    buffer_.reserve(kWriteChunk + 4096);
}

AtomicLineFile::~AtomicLineFile()
{
    if (!committed_) {
        // Closed first, since Windows generally refuses to delete a file that is still open.
        file_.Close();
        QFile::remove(temporary_);
    }
}

void AtomicLineFile::Add(const QString& line)
{
    // Encoded straight into the buffer, without a byte array per line.
    const qsizetype used = buffer_.size();
    // requiredSpace is an upper bound, so the buffer is first sized for the worst case and then
    // cut back to the bytes written: "ABC" leaves five, its letters plus CR LF.
    buffer_.resize(used + encoder_.requiredSpace(line.size()) + 2);
    char* end = encoder_.appendToBuffer(buffer_.data() + used, line);
    *end++ = '\r';
    *end++ = '\n';
    buffer_.resize(end - buffer_.constData());
    if (buffer_.size() >= kWriteChunk)
        WriteBuffer();
}

void AtomicLineFile::WriteBuffer()
{
    QString reason;
    if (!file_.Write(buffer_.constData(), buffer_.size(), &reason))
        FailWriting(reason);
    buffer_.clear();
}

void AtomicLineFile::FailWriting(const QString& reason)
{
    FailWrite(target_, reason);
}

void AtomicLineFile::Commit()
{
    WriteBuffer();
    QString reason;
    if (!file_.Finish(&reason))
        FailWriting(reason);
    if (!replace_(temporary_, target_, &reason))
        FailReplace(target_, reason);
    // Set only after the move succeeded; a throw from any earlier step leaves it false, and the
    // destructor then removes the temporary file.
    committed_ = true;
}

void SaveLinesAtomically(const QStringList& lines, const QString& fileName)
{
    SaveLinesAtomically(lines, fileName, ReplaceFileDurably);
}

void SaveLinesAtomically(const QStringList& lines, const QString& fileName,
                         ReplaceFileFunction replace)
{
    AtomicLineFile file(fileName, replace);
    for (const QString& line : lines)
        file.Add(line);
    file.Commit();
}

void SaveBytesAtomically(const QByteArray& bytes, const QString& fileName)
{
    SaveBytesAtomically(bytes, fileName, ReplaceFileDurably);
}

// No object cleans up here, so each failure removes the temporary file before throwing. The
// function given as replace is called directly, with no default for null as in AtomicLineFile.
void SaveBytesAtomically(const QByteArray& bytes, const QString& fileName,
                         ReplaceFileFunction replace)
{
    const QString target = QFileInfo(fileName).absoluteFilePath();
    const QString temporary = TemporaryNameFor(target);
    RemoveStrayTemporaryFiles(target);
    QString reason;
    if (!WriteNewFileDurably(temporary, bytes, &reason)) {
        QFile::remove(temporary);
        FailWrite(target, reason);
    }
    if (!replace(temporary, target, &reason)) {
        QFile::remove(temporary);
        FailReplace(target, reason);
    }
}

} // namespace Export
