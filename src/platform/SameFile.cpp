/*
 * Compares two paths by the identity the file system gives the files behind them, not by their
 * spelling. Each path is looked up in turn, and the comparison is reached only when both lookups
 * succeed, so two missing files never count as the same.
 */
#include "platform/SameFile.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <string>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#ifdef Q_OS_WIN
namespace {
// Fills info from a briefly opened handle; FILE_FLAG_BACKUP_SEMANTICS lets the path be a folder
// too.
bool FileIdentity(const QString& path, BY_HANDLE_FILE_INFORMATION* info)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // No access rights are needed to read a file's identity; sharing everything keeps an open
    // database undisturbed.
    const HANDLE h =
        CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = GetFileInformationByHandle(h, info);
    CloseHandle(h);
    return ok;
}
} // namespace

bool IsSameExistingFile(const QString& a, const QString& b)
{
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    // A file index is unique only within its volume, so the serial number must match as well as
    // both halves of the index.
    return FileIdentity(a, &first) && FileIdentity(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}
#else
bool IsSameExistingFile(const QString& a, const QString& b)
{
    struct stat first {
    }, second{};
    // stat follows symbolic links, so a link and its target compare equal; inode numbers repeat
    // across devices, hence st_dev too.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
#endif
