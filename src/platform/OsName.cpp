/*
 * Turns the system's version into caption text; on Windows the kernel version is split into
 * numbers for WindowsVersionText, elsewhere Qt's product name is used as it is.
 */
#include "platform/OsName.h"

#include <QSysInfo>
#include <QVersionNumber>

QString WindowsVersionText(bool ok, int major, int minor, int build)
{
    if (!ok)
        return QStringLiteral("Unknown Windows Version");
    // Windows 11 still reports major version 10, so the build decides: 19045 gives "Windows 10",
    // 22000 gives "Windows 11".
    if (major == 10)
        return build > 21999 ? QStringLiteral("Windows 11") : QStringLiteral("Windows 10");
    return QStringLiteral("Windows %1.%2 (Build %3)").arg(major).arg(minor).arg(build);
}

QString OperatingSystemText()
{
#ifdef Q_OS_WIN
    const QVersionNumber version = QVersionNumber::fromString(QSysInfo::kernelVersion());
    return WindowsVersionText(version.segmentCount() >= 3, version.majorVersion(),
                              version.minorVersion(), version.microVersion());
#else
    return QSysInfo::prettyProductName();
#endif
}
