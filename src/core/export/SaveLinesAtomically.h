#pragma once
// The one writer of files for other programs: the lines in UTF-8, each ended by CR LF, written
// to a temporary file beside the target and moved onto it in one durable step. On any failure
// the temporary file is removed and the target keeps its previous content (or stays absent).
// Each write first removes the temporary files that killed writes into the same folder left
// more than an hour ago.
#include "platform/NewFile.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <functional>

namespace Export {

// Moves a written file onto the target, replacing it; false with the system's reason on failure.
using ReplaceFileFunction = bool (*)(const QString& source, const QString& target, QString* error);

// Receives the lines of a file one at a time, in file order.
using LineSink = std::function<void(const QString& line)>;

// A file written line by line as the lines are made, so that a large file is never held in
// memory. Commit moves it onto the target; a file never committed is removed with its object.
// Every step throws ZornikError carrying the operating system's reason.
class AtomicLineFile {
public:
    explicit AtomicLineFile(const QString& fileName, ReplaceFileFunction replace = nullptr);
    AtomicLineFile(const AtomicLineFile&) = delete;
    AtomicLineFile& operator=(const AtomicLineFile&) = delete;
    ~AtomicLineFile();

    void Add(const QString& line);
    LineSink Sink()
    {
        return [this](const QString& line) { Add(line); };
    }
    void Commit();

private:
    void WriteBuffer();
    [[noreturn]] void FailWriting(const QString& reason);

    QString target_;
    QString temporary_;
    ReplaceFileFunction replace_;
    NewFile file_;
    QByteArray buffer_;
    QStringEncoder encoder_{QStringEncoder::Utf8};
    bool committed_ = false;
};

// Throws ZornikError carrying the operating system's reason when the file cannot be created,
// written, flushed or moved.
void SaveLinesAtomically(const QStringList& lines, const QString& fileName);
// The same with another replacing move (tests use one that fails).
void SaveLinesAtomically(const QStringList& lines, const QString& fileName,
                         ReplaceFileFunction replace);
// The same for a file that is not made of lines (a workbook): the bytes as they are.
void SaveBytesAtomically(const QByteArray& bytes, const QString& fileName);
void SaveBytesAtomically(const QByteArray& bytes, const QString& fileName,
                         ReplaceFileFunction replace);

} // namespace Export
