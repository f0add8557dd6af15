/*
 * Turns system error codes into short Serbian reasons for messages. Common codes are grouped by
 * what the user can act on, and the rest go to CodeText, which keeps the number visible.
 * LastSystemErrorText takes the code from the thread's last error, while SystemErrorText also
 * serves callers that saved a code or chose one themselves.
 */
#include "platform/SystemError.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

namespace {
// The system's own description, in the system's language, beside the code.
QString CodeText(int code)
{
    // System descriptions can end in a line break, which would split the message.
    const QString text = qt_error_string(code).trimmed();
    if (text.isEmpty())
        return QStringLiteral("sistemska greška %1").arg(code);
    // The description goes in last, so a percent sign in it is not taken for a placeholder. Code
    // 22 on Linux can give "sistemska greška 22 (Invalid argument)".
    return QStringLiteral("sistemska greška %1 (%2)").arg(code).arg(text);
}
} // namespace

#ifdef Q_OS_WIN
QString SystemErrorText(int code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("datoteka ili folder ne postoji");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("pristup nije dozvoljen");
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("disk je zaštićen od upisa");
    // The first code is a refused open because of another handle's share mode, the second a locked
    // range within the file.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("datoteku koristi drugi program");
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return QStringLiteral("na disku nema dovoljno prostora");
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return QStringLiteral("datoteka već postoji");
    case ERROR_FILENAME_EXCED_RANGE:
        return QStringLiteral("ime datoteke je predugačko");
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
        return QStringLiteral("greška pri čitanju ili upisu na disk");
    // MoveFileExW gives this when a move crosses volumes without leave to copy.
    case ERROR_NOT_SAME_DEVICE:
        return QStringLiteral("datoteka je na drugom disku");
    default:
        return CodeText(code);
    }
}

// Call it straight after the failing function: a later system call may change the value.
QString LastSystemErrorText()
{
    return SystemErrorText(static_cast<int>(GetLastError()));
}
#else
QString SystemErrorText(int code)
{
    switch (code) {
    case ENOENT:
        return QStringLiteral("datoteka ili folder ne postoji");
    case EACCES:
    // EPERM is an operation refused whatever the file's permission bits, EACCES a lack of
    // permission; the user reads one text for both.
    case EPERM:
        return QStringLiteral("pristup nije dozvoljen");
    case EROFS:
        return QStringLiteral("disk je zaštićen od upisa");
    case EBUSY:
    // ETXTBSY means that the file is a program being run.
    case ETXTBSY:
        return QStringLiteral("datoteku koristi drugi program");
    // NewFile::Write also passes this code itself when a write takes no bytes.
    case ENOSPC:
        return QStringLiteral("na disku nema dovoljno prostora");
    // The user's quota is used up, though the disk itself may still have room.
    case EDQUOT:
        return QStringLiteral("prekoračena je dozvoljena veličina na disku");
    case EFBIG:
        return QStringLiteral("datoteka je prevelika");
    case EEXIST:
        return QStringLiteral("datoteka već postoji");
    case ENAMETOOLONG:
        return QStringLiteral("ime datoteke je predugačko");
    case ENOTDIR:
        return QStringLiteral("deo putanje nije folder");
    case EISDIR:
        return QStringLiteral("na tom mestu je folder");
    case EIO:
        return QStringLiteral("greška pri čitanju ili upisu na disk");
    // EMFILE is the limit of this process, ENFILE that of the whole system.
    case EMFILE:
    case ENFILE:
        return QStringLiteral("otvoreno je previše datoteka");
    // Neither rename nor link can cross from one file system to another.
    case EXDEV:
        return QStringLiteral("datoteka je na drugom disku");
    default:
        return CodeText(code);
    }
}

// errno keeps its value only until another call sets it, so callers ask before they close or clean
// up.
QString LastSystemErrorText()
{
    return SystemErrorText(errno);
}
#endif
