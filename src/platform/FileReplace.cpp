#include "platform/FileReplace.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
bool ReplaceFileDurably(const QString& source, const QString& target, QString* error)
{
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(source).utf16()),
                    reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(target).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (error)
        *error = QStringLiteral("sistemska greška %1").arg(GetLastError());
    return false;
}

bool SyncFileToDisk(const QString& path, QString* error)
{
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                           GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool ok = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    if (!ok && error)
        *error = QStringLiteral("sistemska greška %1").arg(GetLastError());
    return ok;
}
#else
namespace {
bool SyncPath(const QString& path, int flags, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}
} // namespace

bool ReplaceFileDurably(const QString& source, const QString& target, QString* error)
{
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The rename is only durable once the folder entry has reached the disk. The target has been
    // replaced at this point whatever the flush says, so a failing flush must not report the
    // replacement as failed.
    SyncPath(target, O_RDONLY, nullptr);
    SyncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY, nullptr);
    return true;
}

bool SyncFileToDisk(const QString& path, QString* error)
{
    return SyncPath(path, O_RDONLY, error);
}
#endif
