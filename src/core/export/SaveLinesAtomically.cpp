#include "core/export/SaveLinesAtomically.h"

#include "core/ZornikError.h"
#include "platform/FileReplace.h"

#include <QDir>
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
    // The messages name the file the user chose; the temporary one is ours alone.
    const QString shown = QDir::toNativeSeparators(target);
    QString reason;
    // A new file only: never write into one that someone else has created under this name.
    if (!WriteNewFileDurably(temporary, bytes, &reason)) {
        QFile::remove(temporary);
        throw ZornikError(
            QString::fromUtf8("Datoteku %1 nije moguće upisati: %2.").arg(shown, reason));
    }
    if (!replace(temporary, target, &reason)) {
        QFile::remove(temporary);
        throw ZornikError(
            QString::fromUtf8("Datoteku %1 nije moguće zameniti: %2.").arg(shown, reason));
    }
}

} // namespace Export
