#pragma once
// The one writer of files for other programs: the lines in UTF-8, each ended by CR LF, written
// to a temporary file beside the target and moved onto it in one durable step. On any failure
// the temporary file is removed and the target keeps its previous content (or stays absent).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Export {

// Moves a written file onto the target, replacing it; false with the system's reason on failure.
using ReplaceFileFunction = bool (*)(const QString& source, const QString& target, QString* error);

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
