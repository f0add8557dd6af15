#pragma once
// Replaces a file by another in one step that has reached the disk when it returns
// (rename + fsync of the file and its folder on POSIX; MoveFileEx with write-through on Windows).
#include <QString>

// Moves source over target. On failure returns false with the system's reason in *error;
// both files are then as they were. Once the move is done it returns true, after flushing the
// file and its folder entry to the disk.
bool ReplaceFileDurably(const QString& source, const QString& target, QString* error);

// Flushes a written file's data to the disk.
bool SyncFileToDisk(const QString& path, QString* error);
