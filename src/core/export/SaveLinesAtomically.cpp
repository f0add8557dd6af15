#include "core/export/SaveLinesAtomically.h"

#include "core/ZornikError.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace Export {

void SaveLinesAtomically(const QStringList& lines, const QString& fileName)
{
    SaveLinesAtomically(lines, fileName, ReplaceFileDurably);
}

void SaveLinesAtomically(const QStringList& lines, const QString& fileName,
                         ReplaceFileFunction replace)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    SaveBytesAtomically(bytes, fileName, replace);
}

void SaveBytesAtomically(const QByteArray& bytes, const QString& fileName)
{
    SaveBytesAtomically(bytes, fileName, ReplaceFileDurably);
}

void SaveBytesAtomically(const QByteArray& bytes, const QString& fileName,
                         ReplaceFileFunction replace)
{
    const QString target = QFileInfo(fileName).absoluteFilePath();
    const QString temporary = target + QLatin1Char('.') +
                              QUuid::createUuid().toString(QUuid::WithBraces) +
                              QStringLiteral(".tmp");
    QFile file(temporary);
    // NewOnly: never write into a file that someone else has created under this name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw ZornikError(QString::fromUtf8("Datoteku %1 nije moguće napraviti: %2")
                              .arg(temporary, file.errorString()));

    QString reason;
    bool ok = file.write(bytes) == bytes.size() && file.flush();
    if (!ok)
        reason = file.errorString();
    file.close();
    if (ok && file.error() != QFileDevice::NoError) {
        ok = false;
        reason = file.errorString();
    }
    if (!ok) {
        QFile::remove(temporary);
        throw ZornikError(
            QString::fromUtf8("Datoteku %1 nije moguće upisati: %2").arg(temporary, reason));
    }
    if (!SyncFileToDisk(temporary, &reason)) {
        QFile::remove(temporary);
        throw ZornikError(QString::fromUtf8("Datoteku %1 nije moguće upisati na disk: %2")
                              .arg(temporary, reason));
    }
    if (!replace(temporary, target, &reason)) {
        QFile::remove(temporary);
        throw ZornikError(
            QString::fromUtf8("Datoteku %1 nije moguće zameniti: %2").arg(target, reason));
    }
}

} // namespace Export
