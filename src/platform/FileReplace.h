#pragma once
// Durable file steps: writing a new file, moving a file onto a name that must stay free, and
// replacing a file, each reaching the disk before it returns (fsync of the file and its folder on
// POSIX; write-through on Windows). Failures return false with the system's reason in Serbian.
#include <QByteArray>
#include <QString>

// Moves source over target. On failure returns false with the system's reason in *error;
// both files are then as they were. Once the move is done it returns true, after flushing the
// file and its folder entry to the disk.
[[nodiscard]] bool ReplaceFileDurably(const QString& source, const QString& target, QString* error);

// Moves source to target only while no file of that name exists: a file that appears under the
// name meanwhile is never replaced. On failure returns false with *targetExists telling whether
// the name was taken; source is then unchanged.
[[nodiscard]] bool MoveNewFileDurably(const QString& source, const QString& target, QString* error,
                                      bool* targetExists);

// Creates path, which must not exist yet, with the bytes and flushes it to the disk. On failure a
// file it created may remain; the caller removes it.
[[nodiscard]] bool WriteNewFileDurably(const QString& path, const QByteArray& bytes,
                                       QString* error);

// Flushes a written file's data to the disk.
[[nodiscard]] bool SyncFileToDisk(const QString& path, QString* error);
