/*
 * Creates a file exclusively, writes it in as many system calls as it takes and flushes it before
 * closing. One open handle or descriptor is carried from Create through Write to Finish, so a
 * successful Create has to come first. Close resets it to the empty value, which lets the
 * destructor run after Finish without closing anything twice.
 */
#include "platform/NewFile.h"

#include "platform/SystemError.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <string>
#include <windows.h>
#else
#include <cerrno>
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

NewFile::~NewFile()
{
    Close();
}

#ifdef Q_OS_WIN
bool NewFile::Create(const QString& path, QString* error)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // CREATE_NEW makes the existence check and the creation one step; share mode 0 keeps other
    // programs from opening the file until it is closed.
    const HANDLE h = CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        SetError(error, LastSystemErrorText());
        return false;
    }
    // Stored only on success, so INVALID_HANDLE_VALUE never reaches handle_ and the null test in
    // Close is enough.
    handle_ = h;
    return true;
}

bool NewFile::Write(const char* data, qsizetype size, QString* error)
{
    while (size > 0) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so a large size goes out in pieces of at most 1,048,576
        // bytes.
        const DWORD chunk = static_cast<DWORD>(qMin<qsizetype>(size, 1 << 20));
        if (!WriteFile(static_cast<HANDLE>(handle_), data, chunk, &written, nullptr) ||
            written == 0) {
            SetError(error, LastSystemErrorText());
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool NewFile::Finish(QString* error)
{
    const bool ok = FlushFileBuffers(static_cast<HANDLE>(handle_));
    if (!ok)
        SetError(error, LastSystemErrorText());
    Close();
    return ok;
}

void NewFile::Close()
{
    if (handle_)
        CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}
#else
bool NewFile::Create(const QString& path, QString* error)
{
    // O_EXCL fails with EEXIST if the name is taken, even by a dangling link; the process umask
    // narrows 0666.
    fd_ =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        SetError(error, LastSystemErrorText());
        return false;
    }
    return true;
}

bool NewFile::Write(const char* data, qsizetype size, QString* error)
{
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(size));
        // A signal arrived before anything was written; the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported in its place.
            SetError(error, written < 0 ? LastSystemErrorText() : SystemErrorText(ENOSPC));
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool NewFile::Finish(QString* error)
{
    if (::fsync(fd_) != 0) {
        // The reason is read before Close, whose own system call could overwrite errno.
        SetError(error, LastSystemErrorText());
        Close();
        return false;
    }
    const int closed = ::close(fd_);
    // Cleared before the result is tested: the number may soon belong to another file, and the
    // destructor must not close it again.
    fd_ = -1;
    if (closed != 0) {
        SetError(error, LastSystemErrorText());
        return false;
    }
    return true;
}

void NewFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
#endif
