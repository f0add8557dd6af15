/*
 * Turns cells held in memory into the bytes of a BIFF8 workbook. SetText and SetNumber check each
 * position and keep the cells in a map ordered by row, then column. ToBytes walks that map three
 * times: to number the distinct texts, to find the used area and to write the cell records. The
 * workbook-wide records come first and the sheet's records after them, so the sheet's position is
 * filled in once the first part is finished. Bytes builds the little-endian fields and
 * AppendRecord frames them.
 */
#include "core/exchange/XlsWorkbook.h"

#include "core/ZornikError.h"
#include "core/exchange/CompoundFile.h"

#include <QHash>
#include <QList>
#include <QtEndian>
#include <cstring>

namespace {

// A record's data may hold at most this many bytes; longer data goes on in CONTINUE records.
constexpr int kMaxRecordData = 8224;
// Strings per bucket of the EXTSST index: at least 8, as Excel writes, in at most 128 buckets.
constexpr qsizetype kMinBucketSize = 8;
constexpr qsizetype kMaxBuckets = 128;
// The bucket size is written as a 16-bit number, so 128 buckets of 65535 strings, 8388480 in all,
// are the most the index can describe.
constexpr qsizetype kMaxStrings = kMaxBuckets * 0xFFFF;
// Streams shorter than this would land in the compound file's mini stream, which some readers
// handle badly.
constexpr int kMinStreamSize = 4096;

constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kCodepage = 0x0042;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kStyle = 0x0293;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kExtSst = 0x00FF;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kWindow2 = 0x023E;

// 15 style XFs come first, as every reader expects; then the two cell XFs.
constexpr quint16 kCellXf = 15;
constexpr quint16 kRightAlignedXf = 16;

// Builds a record's fields in little-endian order whatever the host's byte order. Each call
// returns the object itself, so the fields of a record can be chained and taken from data at the
// end.
class Bytes {
public:
    Bytes& U8(quint8 v)
    {
        data.append(static_cast<char>(v));
        return *this;
    }
    Bytes& U16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
        return *this;
    }
    Bytes& U32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes& F64(double v)
    {
        quint64 bits = 0;
        // Copying the bits gives the double's IEEE 754 pattern as an integer, which can then be
        // put in byte order like the other fields.
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        data.append(b, 8);
        return *this;
    }
    Bytes& Raw(const QByteArray& bytes)
    {
        data.append(bytes);
        return *this;
    }
    QByteArray data;
};

// Writes the type, the length and then the data. The length has 16 bits and does not count the 4
// header bytes; the offset calculations below add those 4 bytes themselves. Callers must keep the
// data within kMaxRecordData, since nothing is split here.
void AppendRecord(QByteArray& stream, quint16 type, const QByteArray& data)
{
    Bytes header;
    header.U16(type).U16(static_cast<quint16>(data.size()));
    stream += header.data;
    stream += data;
}

QByteArray Utf16(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Every substream opens with this record: 0x0600 marks BIFF8, and the type tells the workbook
// globals (0x0005) from a worksheet (0x0010).
QByteArray Bof(quint16 substreamType)
{
    Bytes b;
    b.U16(0x0600).U16(substreamType).U16(0x0DBB).U16(0x07CC).U32(0).U32(0x06);
    return b.data;
}

QByteArray Font()
{
    Bytes b;
    // The height is in twentieths of a point, so 200 means 10 points; 400 is the normal weight.
    b.U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0);
    // The 5 is the length of the name and the 0 says that its characters take one byte each; a
    // different name needs a matching length.
    b.U8(5).U8(0).Raw("Arial");
    return b.data;
}

// The low bits of alignment choose the horizontal placement and the higher ones the vertical: 0x20
// is general and bottom, 0x23 is right and bottom.
QByteArray Xf(bool style, quint8 alignment, quint8 usedAttributes)
{
    Bytes b;
    b.U16(0).U16(0);
    b.U16(style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent
    b.U8(alignment).U8(0).U8(0).U8(usedAttributes);
    b.U32(0).U32(0);
    b.U16(0x20C0); // default pattern colours
    return b.data;
}

// The shared string table as SST and CONTINUE records appended to the stream, and the EXTSST
// that indexes it. A string starts a new CONTINUE record when it does not fit the current one
// but fits a fresh one; a string longer than a whole record is split, each continued part
// starting with its option byte. The EXTSST points to the first string of every bucket; it may
// hold at most 128 buckets, so a long table gets larger buckets.
void AppendSharedStrings(QByteArray& stream, const QList<QString>& strings, quint32 total)
{
    // Rounds up so that the buckets never number more than 128: 1000 strings stay at 8 per bucket,
    // while 2000 give (2000 + 127) / 128 = 16 and so 125 buckets.
    const qsizetype bucketSize =
        std::max<qsizetype>(kMinBucketSize, (strings.size() + kMaxBuckets - 1) / kMaxBuckets);
    Bytes extSst;
    extSst.U16(static_cast<quint16>(bucketSize));

    QByteArray record;
    bool first = true;
    const auto flush = [&] {
        AppendRecord(stream, first ? kSst : kContinue, record);
        record.clear();
        first = false;
    };
    Bytes counts;
    // The number of text cells comes first, then the number of distinct texts. These 8 bytes take
    // up room in the first record only.
    counts.U32(total).U32(static_cast<quint32>(strings.size()));
    record = counts.data;

    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QByteArray chars = Utf16(strings[i]);
        // The 3 bytes are the string's header: a 16-bit character count and the option byte.
        const int need = 3 + static_cast<int>(chars.size());
        // With 8000 bytes in the record, a text of 200 characters needs 403 bytes and moves to a
        // fresh record. One of 5000 characters needs 10003, which no record can hold, so it starts
        // here and is split, unless not even its 3 header bytes fit.
        if (!record.isEmpty() && record.size() + need > kMaxRecordData &&
            (need <= kMaxRecordData || record.size() + 3 > kMaxRecordData))
            flush();
        if (i % bucketSize == 0) {
            // The pending record is not in the stream yet, so its 4 header bytes are added to
            // reach the string's position from the start of the stream; the second field is the
            // offset within the record. This must follow the flush above and precede the string's
            // header, or the entry would point elsewhere.
            extSst.U32(static_cast<quint32>(stream.size() + 4 + record.size()));
            extSst.U16(static_cast<quint16>(4 + record.size())).U16(0);
        }
        Bytes header;
        header.U16(static_cast<quint16>(strings[i].size())).U8(0x01);
        record += header.data;
        qsizetype done = 0;
        while (done < chars.size()) {
            // Rounded down to an even number, so that a 16-bit character is never cut between two
            // records.
            const qsizetype room = (kMaxRecordData - record.size()) & ~qsizetype(1);
            if (room == 0) {
                flush();
                record.append(char(0x01));
                continue;
            }
            const qsizetype take = std::min(room, chars.size() - done);
            record += chars.mid(done, take);
            done += take;
        }
    }
    // Also writes the table when there are no strings; the record then holds just the two counts.
    flush();
    AppendRecord(stream, kExtSst, extSst.data);
}

} // namespace

XlsWorkbook::XlsWorkbook(QString sheetName) : sheetName_(std::move(sheetName)) {}

void XlsWorkbook::Check(int row, int column) const
{
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw ZornikError(
            QString::fromUtf8("Excel 97-2003 list prima najviše %1 redova i %2 kolona.")
                .arg(kMaxRows)
                .arg(kMaxColumns));
}

void XlsWorkbook::SetText(int row, int column, const QString& text, bool rightAligned)
{
    Check(row, column);
    // The length is counted in UTF-16 units, the same units in which the string headers count.
    if (text.size() > kMaxTextLength)
        throw ZornikError(QString::fromUtf8("Tekst u redu %1 je duži od %2 znakova, koliko "
                                            "Excel ćelija može da primi.")
                              .arg(row + 1)
                              .arg(kMaxTextLength));
    // Erasing also clears what an earlier call put in this cell.
    if (text.isEmpty()) {
        cells_.erase({row, column});
        return;
    }
    cells_[{row, column}] = Cell{true, text, 0, rightAligned};
}

void XlsWorkbook::SetNumber(int row, int column, double value, bool rightAligned)
{
    Check(row, column);
    cells_[{row, column}] = Cell{false, QString(), value, rightAligned};
}

QByteArray XlsWorkbook::ToBytes() const
{
    // Shared strings in order of first use.
    QList<QString> strings;
    QHash<QString, quint32> stringIndex;
    // Counts cells, not distinct texts: the cells "a", "b", "a" give 3 here and 2 entries in
    // strings.
    quint32 textCells = 0;
    for (const auto& [position, cell] : cells_) {
        if (!cell.isText)
            continue;
        ++textCells;
        if (!stringIndex.contains(cell.text)) {
            stringIndex.insert(cell.text, static_cast<quint32>(strings.size()));
            strings.append(cell.text);
        }
    }

    if (strings.size() > kMaxStrings)
        throw ZornikError(
            QString::fromUtf8("Excel 97-2003 sveska prima najviše %1 različitih tekstova.")
                .arg(kMaxStrings));

    QByteArray globals;
    AppendRecord(globals, kBof, Bof(0x0005));
    AppendRecord(globals, kCodepage, Bytes().U16(1200).data);
    AppendRecord(
        globals, kWindow1,
        Bytes().U16(0).U16(0).U16(12000).U16(9000).U16(0x0038).U16(0).U16(0).U16(1).U16(600).data);
    for (int i = 0; i < 4; ++i)
        AppendRecord(globals, kFont, Font());
    // Cells name an XF by its position in this sequence. One record and fourteen more fill
    // positions 0 to 14, so the next two land on kCellXf and kRightAlignedXf; adding or moving one
    // means changing those constants.
    AppendRecord(globals, kXf, Xf(true, 0x20, 0x00));
    for (int i = 1; i < 15; ++i)
        AppendRecord(globals, kXf, Xf(true, 0x20, 0xF4));
    AppendRecord(globals, kXf, Xf(false, 0x20, 0x00));
    AppendRecord(globals, kXf, Xf(false, 0x23, 0x10));
    AppendRecord(globals, kStyle, Bytes().U16(0x8000).U8(0).U8(0xFF).data);
    // Skips the header of the record about to be written and so points at its first field, the
    // sheet's position, which holds 0 until the globals are complete.
    const qsizetype sheetOffsetAt = globals.size() + 4;
    AppendRecord(globals, kBoundSheet,
                 Bytes()
                     .U32(0)
                     .U16(0)
                     .U8(static_cast<quint8>(sheetName_.size()))
                     .U8(0x01)
                     .Raw(Utf16(sheetName_))
                     .data);
    AppendSharedStrings(globals, strings, textCells);
    AppendRecord(globals, kEof, QByteArray());
    // The sheet is appended directly after the globals, so their final size is where its first
    // record starts. Nothing may be added to the globals after this.
    qToLittleEndian(static_cast<quint32>(globals.size()), globals.data() + sheetOffsetAt);

    QByteArray sheet;
    AppendRecord(sheet, kBof, Bof(0x0010));
    quint32 lastRow = 0;
    quint16 lastColumn = 0;
    for (const auto& [position, cell] : cells_) {
        // The used area is stored as one past the last row and column: a last cell at row 4,
        // column 2 gives 5 and 3, and a sheet without cells gives 0 and 0.
        lastRow = std::max(lastRow, static_cast<quint32>(position.first + 1));
        lastColumn = std::max(lastColumn, static_cast<quint16>(position.second + 1));
    }
    AppendRecord(sheet, kDimensions,
                 Bytes().U32(0).U32(lastRow).U16(0).U16(lastColumn).U16(0).data);
    for (const auto& [position, cell] : cells_) {
        Bytes b;
        b.U16(static_cast<quint16>(position.first)).U16(static_cast<quint16>(position.second));
        b.U16(cell.rightAligned ? kRightAlignedXf : kCellXf);
        if (cell.isText) {
            // The first pass entered every text of the map into stringIndex, so the lookup always
            // finds its number.
            AppendRecord(sheet, kLabelSst, b.U32(stringIndex.value(cell.text)).data);
        } else {
            AppendRecord(sheet, kNumber, b.F64(cell.number).data);
        }
    }
    AppendRecord(sheet, kWindow2,
                 Bytes().U16(0x06B6).U16(0).U16(0).U16(0x40).U16(0).U16(0).U16(0).U32(0).data);
    AppendRecord(sheet, kEof, QByteArray());

    QByteArray stream = globals + sheet;
    // The zeros come after the sheet's EOF record and so belong to neither substream.
    if (stream.size() < kMinStreamSize)
        stream.append(QByteArray(kMinStreamSize - stream.size(), '\0'));

    CompoundFile file;
    file.SetStream(QStringLiteral("Workbook"), stream);
    return file.ToBytes();
}
