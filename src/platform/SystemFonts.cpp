/*
 * Finds the Windows font folder and passes it to Qt through an environment variable, unless that
 * variable already has a value.
 */
#include "platform/SystemFonts.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>

QString SystemFontFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    // Zero means the call failed; MAX_PATH or more means the buffer was too small and holds no
    // path.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return QDir(QString::fromWCharArray(folder, static_cast<qsizetype>(length)))
        .filePath(QStringLiteral("Fonts"));
}
#else
QString SystemFontFolder()
{
    return {};
}
#endif

void UseSystemFontsOffscreen()
{
    const QString folder = SystemFontFolder();
    if (!folder.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", QDir::toNativeSeparators(folder).toLocal8Bit());
}
