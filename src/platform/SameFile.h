#pragma once
// Whether two paths reach one file on the disk, also through a link or another spelling of the
// path (the device and file number on POSIX, the volume and file index on Windows).
#include <QString>

// False when either file does not exist or cannot be examined.
bool IsSameExistingFile(const QString& a, const QString& b);
