#pragma once
// An OLE2 compound file ("structured storage") with named streams at its top level: the
// container of Excel 97-2003 workbooks. Reading checks every sector index, chain and directory
// link, so a damaged file fails with a message and never crashes or loops; streams are read only
// when asked for. Writing makes a version 3 file (512-byte sectors) from named streams.
#include "core/ZornikError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class CompoundFile {
public:
    CompoundFile() = default;

    // Reads the container's tables and directory from the bytes of a file; fileName only names
    // the file in the message. Throws ZornikError (Unreadable) when the bytes are no intact
    // compound file.
    static CompoundFile Parse(const QByteArray& bytes, const QString& fileName);
    // The message for a file that cannot be read as an Excel 97-2003 workbook.
    static ZornikError Unreadable(const QString& fileName);

    // The top-level streams' names in directory order.
    QStringList StreamNames() const;
    // Names compare ignoring case, as the format says.
    bool HasStream(const QString& name) const;
    // The stream's bytes. Throws ZornikError (Unreadable) when it is missing or damaged.
    QByteArray Stream(const QString& name) const;

    // Adds a top-level stream or replaces the one of that name. A name holds 1 to 31
    // characters; a longer one throws std::invalid_argument.
    void SetStream(const QString& name, const QByteArray& data);
    // The whole file; streams under 4,096 bytes go to the mini stream, as the format requires.
    QByteArray ToBytes() const;

private:
    struct Entry {
        QString name;
        bool inFile = false; // read from the parsed file, else data holds it
        QByteArray data;
        quint32 start = 0;
        quint64 size = 0;
    };
    const Entry* Find(const QString& name) const;
    std::vector<quint32> Chain(const std::vector<quint32>& table, quint32 start, quint32 sectors,
                               quint64 wanted) const;
    QByteArray Sector(quint32 sector) const;
    QByteArray ReadStream(quint32 start, quint64 size) const;
    std::vector<quint32> ReadTable(quint32 start) const;
    [[noreturn]] void Damaged() const;

    std::vector<Entry> streams_;
    // The parsed file.
    QString fileName_;
    QByteArray bytes_;
    int sectorShift_ = 9;
    quint32 sectorCount_ = 0;
    std::vector<quint32> fat_;
    quint32 firstMiniFatSector_ = 0;
    quint32 rootStart_ = 0;
    quint64 rootSize_ = 0;
};
