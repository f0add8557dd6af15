#include "core/exchange/XlsSheetReader.h"

#include "core/ZornikError.h"
#include "core/exchange/BiffRecord.h"
#include "core/exchange/CellFormat.h"
#include "core/exchange/CompoundFile.h"
#include "core/exchange/WindowsCodepage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <cstring>

namespace {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kCodepage = 0x0042;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kRString = 0x00D6;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kString = 0x0207;

constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kBiff5 = 0x0500; // Excel 5.0 and 95
constexpr quint16 kGlobalsSubstream = 0x0005;
constexpr quint16 kWorksheetSubstream = 0x0010;
constexpr quint8 kWorksheetSheet = 0x00;

const QString kPasswordMessage =
    QStringLiteral("Fajl je zaštićen lozinkom. Uklonite lozinku u Excel-u i pokušajte ponovo.");

// What the workbook globals say about the cells of the first sheet.
struct Globals {
    quint16 version = kBiff8;
    int codepage = 1252;            // of Excel 5.0/95 texts, which are bytes
    std::vector<QString> strings;   // the shared string table
    QHash<int, QString> formats;    // FORMAT records: id → code
    std::vector<quint16> xfFormats; // each XF's number format id, in XF order
    bool date1904 = false;
    qsizetype firstSheet = -1; // stream offset of the first worksheet's BOF
    bool hasSheet = false;

    // A text of a FORMAT, LABEL or STRING record: Unicode in BIFF8, code-page bytes before.
    QString Text(BiffRecord& record, int lengthBytes) const
    {
        if (version == kBiff8)
            return record.Text(lengthBytes);
        const std::optional<QString> text =
            WindowsCodepage::Decode(record.ByteText(lengthBytes), codepage);
        if (!text)
            throw BiffRecord::Damaged();
        return *text;
    }
};

// The BOF of a substream of the given type; returns its BIFF version.
quint16 ExpectBof(BiffRecord& record, quint16 substreamType)
{
    if (record.Type() != kBof)
        throw BiffRecord::Damaged();
    const quint16 version = record.U16();
    const quint16 type = record.U16();
    if ((version != kBiff8 && version != kBiff5) || type != substreamType)
        throw BiffRecord::Damaged();
    return version;
}

Globals ReadGlobals(const QByteArray& stream)
{
    Globals globals;
    qsizetype at = 0;
    BiffRecord record;
    if (!BiffRecord::Next(stream, at, record))
        throw BiffRecord::Damaged();
    globals.version = ExpectBof(record, kGlobalsSubstream);
    for (;;) {
        if (!BiffRecord::Next(stream, at, record))
            throw BiffRecord::Damaged();
        switch (record.Type()) {
        case kEof:
            return globals;
        case kFilePass:
            throw ZornikError(kPasswordMessage);
        case kCodepage:
            globals.codepage = record.U16();
            break;
        case kDateMode:
            globals.date1904 = record.U16() == 1;
            break;
        case kFormat: {
            const quint16 id = record.U16();
            globals.formats.insert(id, globals.Text(record, globals.version == kBiff8 ? 2 : 1));
            break;
        }
        case kXf:
            record.Skip(2);
            globals.xfFormats.push_back(record.U16());
            break;
        case kBoundSheet: {
            const quint32 offset = record.U32();
            record.Skip(1);
            if (!globals.hasSheet && record.U8() == kWorksheetSheet) {
                globals.hasSheet = true;
                globals.firstSheet = offset;
            }
            break;
        }
        case kSst: {
            record.Skip(4);
            const quint32 count = record.U32();
            // Each string takes at least three bytes: a count that claims more is damage.
            if (count > quint64(record.Size()) / 3)
                throw BiffRecord::Damaged();
            globals.strings.reserve(count);
            for (quint32 i = 0; i < count; ++i)
                globals.strings.push_back(record.Text(2, true));
            break;
        }
        default:
            break;
        }
    }
}

double RkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = static_cast<qint32>(rk) >> 2;
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

class SheetReader {
public:
    explicit SheetReader(const Globals& globals) : globals_(globals) {}

    SheetCells Read(const QByteArray& stream)
    {
        qsizetype at = globals_.firstSheet;
        if (at < 0 || at >= stream.size())
            throw BiffRecord::Damaged();
        BiffRecord record;
        if (!BiffRecord::Next(stream, at, record))
            throw BiffRecord::Damaged();
        if (ExpectBof(record, kWorksheetSubstream) != globals_.version)
            throw BiffRecord::Damaged();
        // Charts embedded in the sheet are substreams of their own, BOF to EOF.
        int depth = 1;
        while (depth > 0) {
            if (!BiffRecord::Next(stream, at, record))
                throw BiffRecord::Damaged();
            if (record.Type() == kBof)
                ++depth;
            else if (record.Type() == kEof)
                --depth;
            else if (depth == 1)
                Cell(record);
        }
        return std::move(cells_);
    }

private:
    void Cell(BiffRecord& record)
    {
        switch (record.Type()) {
        case kNumber: {
            const auto [row, column, xf] = Position(record);
            SetNumber(row, column, xf, record.F64());
            break;
        }
        case kRk: {
            const auto [row, column, xf] = Position(record);
            SetNumber(row, column, xf, RkValue(record.U32()));
            break;
        }
        case kMulRk: {
            const quint16 row = record.U16();
            const quint16 first = record.U16();
            const qsizetype count = (record.Size() - 6) / 6;
            for (qsizetype i = 0; i < count; ++i) {
                const quint16 xf = record.U16();
                SetNumber(row, first + int(i), xf, RkValue(record.U32()));
            }
            break;
        }
        case kLabelSst: {
            const auto [row, column, xf] = Position(record);
            const quint32 index = record.U32();
            if (index >= globals_.strings.size())
                throw BiffRecord::Damaged();
            SetText(row, column, globals_.strings[index]);
            break;
        }
        case kLabel:
        case kRString: {
            const auto [row, column, xf] = Position(record);
            SetText(row, column, globals_.Text(record, 2));
            break;
        }
        case kBoolErr: {
            const auto [row, column, xf] = Position(record);
            const quint8 value = record.U8();
            SetText(row, column, record.U8() == 0 ? BooleanText(value) : ErrorText(value));
            break;
        }
        case kFormula:
            Formula(record);
            break;
        case kString:
            // The text result of the formula just before it.
            if (pendingText_) {
                SetText(pendingRow_, pendingColumn_, globals_.Text(record, 2));
                pendingText_ = false;
            }
            break;
        default:
            break;
        }
    }

    void Formula(BiffRecord& record)
    {
        const auto [row, column, xf] = Position(record);
        pendingText_ = false;
        const qsizetype result = record.Position();
        record.Skip(6);
        if (record.U16() != 0xFFFF) {
            record.Seek(result);
            SetNumber(row, column, xf, record.F64());
            return;
        }
        record.Seek(result);
        const quint8 kind = record.U8();
        record.Skip(1);
        const quint8 value = record.U8();
        if (kind == 0) { // text, in the STRING record that follows
            pendingText_ = true;
            pendingRow_ = row;
            pendingColumn_ = column;
        } else if (kind == 1) {
            SetText(row, column, BooleanText(value));
        } else if (kind == 2) {
            SetText(row, column, ErrorText(value));
        }
        // 3, an empty text, leaves the cell empty.
    }

    struct CellPosition {
        int row;
        int column;
        quint16 xf;
    };
    static CellPosition Position(BiffRecord& record)
    {
        const quint16 row = record.U16();
        const quint16 column = record.U16();
        return {row, column, record.U16()};
    }

    static QString BooleanText(quint8 value)
    {
        return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }

    // An error keeps its text, as the spreadsheet shows it, so that a failed formula in a number
    // column is refused rather than read as an empty cell.
    static QString ErrorText(quint8 code)
    {
        switch (code) {
        case 0x00:
            return QStringLiteral("#NULL!");
        case 0x07:
            return QStringLiteral("#DIV/0!");
        case 0x0F:
            return QStringLiteral("#VALUE!");
        case 0x17:
            return QStringLiteral("#REF!");
        case 0x1D:
            return QStringLiteral("#NAME?");
        case 0x24:
            return QStringLiteral("#NUM!");
        case 0x2A:
            return QStringLiteral("#N/A");
        default:
            return QStringLiteral("#N/A");
        }
    }

    void SetText(int row, int column, const QString& text)
    {
        SheetCell cell;
        cell.text = text;
        cells_.Set(row, column, std::move(cell));
    }

    void SetNumber(int row, int column, quint16 xf, double value)
    {
        QString code;
        if (xf < globals_.xfFormats.size()) {
            const int id = globals_.xfFormats[xf];
            code = globals_.formats.value(id, CellFormat::BuiltinCode(id));
        }
        SheetCell cell;
        cell.isNumber = true;
        cell.number = value;
        cell.text = CellFormat::DisplayText(value, code, globals_.date1904);
        cells_.Set(row, column, std::move(cell));
    }

    const Globals& globals_;
    SheetCells cells_;
    bool pendingText_ = false;
    int pendingRow_ = 0;
    int pendingColumn_ = 0;
};

} // namespace

namespace XlsSheetReader {

SheetCells Read(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ZornikError(QStringLiteral("Fajl %1 nije moguće otvoriti.")
                              .arg(QDir::toNativeSeparators(fileName)));
    const CompoundFile container = CompoundFile::Parse(file.readAll(), fileName);
    // An .xlsx encrypted by Excel is a compound file holding the encrypted package.
    if (container.HasStream(QStringLiteral("EncryptionInfo")) ||
        container.HasStream(QStringLiteral("EncryptedPackage")))
        throw ZornikError(kPasswordMessage);
    try {
        // Excel 97 and later name the stream "Workbook", Excel 5.0 and 95 "Book".
        const QString workbook = container.HasStream(QStringLiteral("Workbook"))
                                     ? QStringLiteral("Workbook")
                                     : QStringLiteral("Book");
        const QByteArray stream = container.Stream(workbook);
        const Globals globals = ReadGlobals(stream);
        if (!globals.hasSheet)
            throw ZornikError(QStringLiteral("Excel fajl nema radni list."));
        return SheetReader(globals).Read(stream);
    } catch (const BiffRecord::Damaged&) {
        throw CompoundFile::Unreadable(fileName);
    }
}

} // namespace XlsSheetReader
