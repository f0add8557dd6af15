#pragma once
// A file that must not exist yet, written piece by piece and flushed to the disk at the end
// (fsync on POSIX, FlushFileBuffers on Windows). Failures return false with the system's reason
// in Serbian; a file that was created stays for the caller to remove.
#include <QString>

class NewFile {
public:
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile(); // closes a file that was not finished

    // Creates path exclusively: fails when a file of that name exists.
    [[nodiscard]] bool Create(const QString& path, QString* error);
    [[nodiscard]] bool Write(const char* data, qsizetype size, QString* error);
    // Flushes the file to the disk and closes it.
    [[nodiscard]] bool Finish(QString* error);
    // Closes the file without flushing it (before removing an abandoned file).
    void Close();

private:
#ifdef Q_OS_WIN
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};
