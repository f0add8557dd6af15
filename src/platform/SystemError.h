#pragma once
// The operating system's reason for a failed file operation, in Serbian for the common ones and
// as the system's code otherwise.
#include <QString>

// The reason for an error code: errno on POSIX, GetLastError on Windows.
QString SystemErrorText(int code);
// The reason for the calling thread's last failed system call.
QString LastSystemErrorText();
