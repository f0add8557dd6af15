#include "platform/FileReplace.h"

#include "platform/NewFile.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <string>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}
} // namespace

#ifdef Q_OS_WIN
namespace {
LPCWSTR Native(const QString& path, std::wstring& buffer)
{
    buffer = QDir::toNativeSeparators(path).toStdWString();
    return buffer.c_str();
}
} // namespace

bool ReplaceFileDurably(const QString& source, const QString& target, QString* error)
{
    std::wstring s, t;
    if (MoveFileExW(Native(source, s), Native(target, t),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    SetError(error, LastSystemErrorText());
    return false;
}

bool MoveNewFileDurably(const QString& source, const QString& target, QString* error,
                        bool* targetExists)
{
    std::wstring s, t;
    *targetExists = false;
    if (MoveFileExW(Native(source, s), Native(target, t), MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD code = GetLastError();
    *targetExists = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
    SetError(error, SystemErrorText(static_cast<int>(code)));
    return false;
}

bool SyncFileToDisk(const QString& path, QString* error)
{
    std::wstring p;
    HANDLE h = CreateFileW(Native(path, p), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
    const bool ok = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    if (!ok)
        SetError(error, LastSystemErrorText());
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    return ok;
}
#else
namespace {
bool SyncPath(const QString& path, int flags, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        SetError(error, LastSystemErrorText());
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// A finished move is only durable once the folder entry has reached the disk. The move has
// happened whatever the flush says, so a failing flush does not turn it into a failure.
void SyncMoved(const QString& target)
{
    SyncPath(target, O_RDONLY, nullptr);
    SyncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY, nullptr);
}

// rename that fails with EEXIST instead of replacing: renameat2 where the kernel and the file
// system know it, else a hard link (which never replaces) and the unlink of the source.
int RenameNoReplace(const char* source, const char* target)
{
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    if (::link(source, target) == 0) {
        ::unlink(source);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOTSUP)
        return errno;
    // A file system without hard links (FAT): the check and the move cannot be made one step.
    if (::access(target, F_OK) == 0)
        return EEXIST;
    return ::rename(source, target) == 0 ? 0 : errno;
}
} // namespace

bool ReplaceFileDurably(const QString& source, const QString& target, QString* error)
{
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) !=
        0) {
        SetError(error, LastSystemErrorText());
        return false;
    }
    SyncMoved(target);
    return true;
}

bool MoveNewFileDurably(const QString& source, const QString& target, QString* error,
                        bool* targetExists)
{
    const int code = RenameNoReplace(QFile::encodeName(source).constData(),
                                     QFile::encodeName(target).constData());
    *targetExists = code == EEXIST;
    if (code != 0) {
        SetError(error, SystemErrorText(code));
        return false;
    }
    SyncMoved(target);
    return true;
}

bool SyncFileToDisk(const QString& path, QString* error)
{
    return SyncPath(path, O_RDONLY, error);
}
#endif

bool WriteNewFileDurably(const QString& path, const QByteArray& bytes, QString* error)
{
    NewFile file;
    return file.Create(path, error) && file.Write(bytes.constData(), bytes.size(), error) &&
           file.Finish(error);
}
