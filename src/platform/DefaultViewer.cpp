#include "platform/DefaultViewer.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

bool HasDefaultViewer(const QString& path)
{
#ifdef Q_OS_WIN
    // The shell's own open reports a missing association.
    Q_UNUSED(path);
    return true;
#else
    // xdg-open starts in the background and reports a missing viewer only in its exit code.
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"),
                          QMimeDatabase().mimeTypeForFile(path).name()});
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit)
        return true;
    return !process.readAllStandardOutput().trimmed().isEmpty();
#endif
}
