/*
 * Reads Excel 5.0/95 and 97-2003 workbooks from the record stream inside a compound file.
 * WithWorkbook opens the file, has ReadGlobals collect the strings, formats and sheet list, and
 * runs the caller's function on the result. Sheets then probes each visible worksheet for a first
 * cell, while Read walks one worksheet with SheetReader and returns its cells. Both go through
 * ForEachSheetRecord, which starts at the sheet's stored offset and depends on the globals having
 * been read first. Structural damage is thrown as BiffRecord::Damaged and becomes a message naming
 * the file in WithWorkbook.
 */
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

// Record type numbers. The switches below pass over types that are not named here, so an unknown
// record does not stop the reading.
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
constexpr quint16 kRow = 0x0208;

// The two stream versions ExpectBof accepts; they also decide how Globals::Text reads a string.
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kBiff5 = 0x0500; // Excel 5.0 and 95
constexpr quint16 kGlobalsSubstream = 0x0005;
constexpr quint16 kWorksheetSubstream = 0x0010;
constexpr quint8 kWorksheetSheet = 0x00;
// A bit mask within the options field of a ROW record.
constexpr quint16 kHiddenRow = 0x0020;

const QString kPasswordMessage =
    QStringLiteral("Fajl je zaštićen lozinkom. Uklonite lozinku u Excel-u i pokušajte ponovo.");

[[noreturn]] void Refuse(const QString& message)
{
    throw ZornikError(message);
}

// A sheet as its BOUNDSHEET record lists it.
struct Sheet {
    QString name;
    qsizetype offset = -1; // of its BOF in the stream
    bool visible = true;
    bool worksheet = true;
};

// The number format of one XF, read once for all the cells that use it.
struct XfFormat {
    QString code;
    SheetCell::Shown shown = SheetCell::Shown::Number;
};

// What the workbook globals say about the cells of its sheets.
struct Globals {
    quint16 version = kBiff8;
    // This default applies when the stream has no CODEPAGE record.
    int codepage = 1252;            // of Excel 5.0/95 texts, which are bytes
    std::vector<QString> strings;   // the shared string table
    QHash<int, QString> formats;    // FORMAT records: id → code
    // Only ids are collected while reading. Their codes are looked up at the end of the globals,
    // so the order of XF and FORMAT records does not matter.
    std::vector<quint16> xfFormats; // each XF's number format id, in XF order
    std::vector<XfFormat> xfs;      // the same, resolved
    bool date1904 = false;
    QList<Sheet> sheets;

    // A text of a FORMAT, LABEL or STRING record: Unicode in BIFF8, code-page bytes before.
    QString Text(BiffRecord& record, int lengthBytes) const
    {
        if (version == kBiff8)
            return record.Text(lengthBytes);
        const std::optional<QString> text =
            WindowsCodepage::Decode(record.ByteText(lengthBytes), codepage);
        // Bytes that cannot be decoded count as damage, so no text with missing or replaced
        // characters gets through.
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
    // Checking the substream type keeps an offset that leads to a chart or to the globals from
    // being read as a worksheet.
    if ((version != kBiff8 && version != kBiff5) || type != substreamType)
        throw BiffRecord::Damaged();
    return version;
}

// Each distinct number format is read once, however many XFs and cells use it.
void ResolveFormats(Globals& globals)
{
    QHash<int, XfFormat> byId;
    globals.xfs.reserve(globals.xfFormats.size());
    for (const quint16 id : globals.xfFormats) {
        auto known = byId.constFind(id);
        if (known == byId.constEnd()) {
            XfFormat format;
            // A FORMAT record of the workbook takes precedence over the built-in code with the
            // same id.
            format.code = globals.formats.value(id, CellFormat::BuiltinCode(id));
            // The date test comes first, so a code that satisfied both tests would be shown as a
            // date. An empty code skips both and stays a plain number.
            if (!format.code.isEmpty() && CellFormat::IsDateFormat(format.code))
                format.shown = SheetCell::Shown::Date;
            else if (!format.code.isEmpty() && CellFormat::IsPercentFormat(format.code))
                format.shown = SheetCell::Shown::Percent;
            known = byId.insert(id, format);
        }
        // One entry is added per XF, duplicates included, because cells refer to a format by its
        // XF position.
        globals.xfs.push_back(*known);
    }
}

// Collects the globals in a single pass. The only normal way out is the EOF record, where the
// formats are resolved; a stream that ends earlier is damaged.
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
            ResolveFormats(globals);
            return globals;
        // The contents of the records after FILEPASS are encrypted, so reading stops here instead
        // of taking them for data.
        case kFilePass:
            throw ZornikError(kPasswordMessage);
        case kCodepage:
            // Texts are decoded as they are met, so this affects only the byte texts that come
            // after it.
            globals.codepage = record.U16();
            break;
        case kDateMode:
            globals.date1904 = record.U16() == 1;
            break;
        case kFormat: {
            const quint16 id = record.U16();
            // The length prefix of a format code is two bytes wide in BIFF8 and one byte in the
            // older version.
            const QString code = globals.Text(record, globals.version == kBiff8 ? 2 : 1);
            if (code.size() > SheetCells::kMaxFormatLength)
                Refuse(QStringLiteral("Radna sveska ima format broja duži od %1 znakova.")
                           .arg(SheetCells::kMaxFormatLength));
            globals.formats.insert(id, code);
            break;
        }
        case kXf:
            if (qsizetype(globals.xfFormats.size()) >= SheetCells::kMaxStyles)
                Refuse(QStringLiteral("Radna sveska ima previše stilova ćelija."));
            // The first two bytes are the font index; the number format id follows.
            record.Skip(2);
            globals.xfFormats.push_back(record.U16());
            break;
        case kBoundSheet: {
            Sheet sheet;
            sheet.offset = record.U32();
            // The low two bits hold the hidden state: 0 is visible, 1 hidden and 2 very hidden.
            // The other bits are masked off so that they cannot hide a sheet.
            sheet.visible = (record.U8() & 0x03) == 0;
            sheet.worksheet = record.U8() == kWorksheetSheet;
            sheet.name = globals.Text(record, 1);
            globals.sheets.append(sheet);
            break;
        }
        case kSst: {
            // The first four bytes count all uses of strings in the workbook. The count of
            // distinct strings, which gives the table's length, comes next.
            record.Skip(4);
            const quint32 count = record.U32();
            // Each string takes at least three bytes: a count that claims more is damage.
            if (count > quint64(record.Size()) / 3)
                throw BiffRecord::Damaged();
            if (count > quint64(SheetCells::kMaxStrings))
                Refuse(QStringLiteral("Radna sveska ima previše tekstova; uvoz podržava najviše "
                                      "%1.")
                           .arg(SheetCells::kMaxStrings));
            // Memory is reserved only after both checks on the count. A record of 3000 bytes, for
            // example, may claim at most 1000 strings.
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

// Unpacks a number squeezed into 32 bits. Bit 1 tells a 30-bit signed integer from the top 30 bits
// of a double, and bit 0 asks for a division by 100. For example, 0x78903 has both bits set:
// shifted right by two it is 123456, and the division gives 1234.56.
double RkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        // The cast to a signed type comes before the shift so that negative integers keep their
        // sign.
        value = static_cast<qint32>(rk) >> 2;
    } else {
        // The two flag bits are cleared and the rest becomes the upper half of the double, with
        // the lower half zero: 0x3FF00000 gives 1.0.
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// Whether a record is a cell of a sheet.
bool IsCell(quint16 type)
{
    // Blank cells that carry only formatting are not listed, so a sheet holding nothing else has
    // no data. STRING is absent because it only completes a FORMULA, which is listed.
    switch (type) {
    case kNumber:
    case kRk:
    case kMulRk:
    case kLabelSst:
    case kLabel:
    case kRString:
    case kBoolErr:
    case kFormula:
        return true;
    default:
        return false;
    }
}

// Calls onRecord for each record of the sheet's own substream (not those of charts embedded
// in it) until it returns false.
template <typename OnRecord>
void ForEachSheetRecord(const Globals& globals, const QByteArray& stream, const Sheet& sheet,
                        OnRecord onRecord)
{
    // The offset comes from the file itself, so it is checked against the stream before use; this
    // also catches the -1 of a sheet whose offset was never set.
    qsizetype at = sheet.offset;
    if (at < 0 || at >= stream.size())
        throw BiffRecord::Damaged();
    BiffRecord record;
    if (!BiffRecord::Next(stream, at, record))
        throw BiffRecord::Damaged();
    // Texts in the sheet are decoded by the globals' version, so a sheet of another version could
    // not be read correctly.
    if (ExpectBof(record, kWorksheetSubstream) != globals.version)
        throw BiffRecord::Damaged();
    // Counts open substreams. An embedded chart's BOF raises the depth to 2 and its EOF lowers it
    // to 1 again; the sheet's own EOF brings it to 0 and ends the loop.
    int depth = 1;
    while (depth > 0) {
        if (!BiffRecord::Next(stream, at, record))
            throw BiffRecord::Damaged();
        if (record.Type() == kBof)
            ++depth;
        else if (record.Type() == kEof)
            --depth;
        else if (depth == 1 && !onRecord(record))
            return;
    }
}

// Turns the cell records of one worksheet into SheetCells. It keeps a reference to the globals,
// which must outlive it, and Read moves the collected cells out, so each object serves for one
// sheet.
class SheetReader {
public:
    SheetReader(const Globals& globals, const QString& sheetName, int columns)
        : globals_(globals), sheetName_(sheetName), columns_(columns)
    {
        // The store gets the same limit as the reader, so both agree on which columns only mark
        // their row.
        cells_.SetColumns(columns);
    }

    SheetCells Read(const QByteArray& stream, const Sheet& sheet)
    {
        ForEachSheetRecord(globals_, stream, sheet, [this](BiffRecord& record) {
            Cell(record);
            return true;
        });
        return std::move(cells_);
    }

private:
    void Cell(BiffRecord& record)
    {
        switch (record.Type()) {
        case kRow: {
            const quint16 row = record.U16();
            // Skips the column bounds, the height and two reserved fields to reach the options.
            record.Skip(10);
            if (record.U16() & kHiddenRow)
                cells_.SetHidden(row);
            break;
        }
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
            // Six bytes go to the row, first column and last column, and six to each cell. A
            // record of 24 bytes thus holds (24 - 6) / 6 = 3 cells; with first = 2 they fill
            // columns 2, 3 and 4.
            const qsizetype count = (record.Size() - 6) / 6;
            for (qsizetype i = 0; i < count; ++i) {
                const quint16 xf = record.U16();
                SetNumber(row, first + int(i), xf, RkValue(record.U32()));
            }
            break;
        }
        case kLabelSst: {
            const auto [row, column, xf] = Position(record);
            // The cell stores only a position in the shared string table, which must be checked
            // before it is used as an index.
            const quint32 index = record.U32();
            if (index >= globals_.strings.size())
                throw BiffRecord::Damaged();
            SetText(row, column, globals_.strings[index]);
            break;
        }
        case kLabel:
        case kRString: {
            const auto [row, column, xf] = Position(record);
            // The text of an unread column is not decoded, so a bad string there cannot make the
            // import fail.
            if (column >= columns_)
                cells_.Set(row, column, Marker());
            else
                SetText(row, column, globals_.Text(record, 2));
            break;
        }
        case kBoolErr: {
            const auto [row, column, xf] = Position(record);
            // The value byte precedes the flag that says whether it is a boolean or an error code,
            // so it has to be read first.
            const quint8 value = record.U8();
            if (record.U8() == 0)
                SetText(row, column, BooleanText(value));
            else
                SetError(row, column, value, false);
            break;
        }
        case kFormula:
            Formula(record);
            break;
        case kString:
            // The text result of the formula just before it.
            if (pendingText_) {
                // Cleared at once so that a further STRING record cannot overwrite the cell.
                pendingText_ = false;
                SheetCell cell;
                // The formula flag keeps the cell from counting as empty, so the row is marked
                // even when the text is empty or its column is not read.
                cell.formula = true;
                if (pendingColumn_ < columns_)
                    cell.text = Bounded(pendingRow_, pendingColumn_, globals_.Text(record, 2));
                cells_.Set(pendingRow_, pendingColumn_, std::move(cell));
            }
            break;
        default:
            break;
        }
    }

    // Reads a formula's stored result, which fills eight bytes. If the last two are 0xFFFF, the
    // first byte gives the kind of result and the third its value; otherwise all eight form a
    // double. A text result is only announced here, and the cell is stored when its STRING record
    // arrives.
    void Formula(BiffRecord& record)
    {
        const auto [row, column, xf] = Position(record);
        // A new formula cancels an earlier one still waiting for its text, so a later STRING
        // record cannot go to the wrong cell.
        pendingText_ = false;
        const qsizetype result = record.Position();
        record.Skip(6);
        if (record.U16() != 0xFFFF) {
            // The test above moved past the result, so the position returns to its start before
            // the double is read.
            record.Seek(result);
            SetNumber(row, column, xf, record.F64(), true);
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
            return;
        }
        SheetCell cell;
        cell.formula = true;
        if (kind == 1)
            cell.text = BooleanText(value);
        else if (kind == 2)
            return SetError(row, column, value, true);
        // 3, an empty text, leaves the text empty: a formula written without its result (as
        // xlwt writes them) looks the same.
        cells_.Set(row, column, std::move(cell));
    }

    struct CellPosition {
        int row;
        int column;
        quint16 xf;
    };
    // Reads the row, column and XF index that open the single-cell records. It advances the
    // record, so it must be called before the value is read. MULRK has another layout and does not
    // use it.
    static CellPosition Position(BiffRecord& record)
    {
        const quint16 row = record.U16();
        const quint16 column = record.U16();
        return {row, column, record.U16()};
    }

    // What a cell of a column that is not read leaves: only that its row holds a cell.
    static SheetCell Marker()
    {
        // Marked as a number because SheetCells::Set ignores an empty cell and would then leave
        // the row without its mark.
        SheetCell cell;
        cell.isNumber = true;
        return cell;
    }

    static QString BooleanText(quint8 value)
    {
        return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }

    // An error keeps its text, as the spreadsheet shows it.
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
        // An unknown code still gets a text, so a cell flagged as an error always has something to
        // show.
        default:
            return QStringLiteral("#N/A");
        }
    }

    void SetError(int row, int column, quint8 code, bool formula)
    {
        SheetCell cell;
        cell.error = true;
        cell.formula = formula;
        cell.text = ErrorText(code);
        cells_.Set(row, column, std::move(cell));
    }

    // A text no longer than a cell of Excel may hold.
    QString Bounded(int row, int column, const QString& text) const
    {
        // The cell's name goes into the message so that the user can find the text that is too
        // long.
        if (text.size() > SheetCells::kMaxCellLength)
            Refuse(QStringLiteral("Ćelija %1 ima više od %2 znakova.")
                       .arg(SheetCells::CellName(sheetName_, row, column))
                       .arg(SheetCells::kMaxCellLength));
        return text;
    }

    void SetText(int row, int column, const QString& text)
    {
        SheetCell cell;
        // The length limit applies only to columns that are read; Set discards the text of the
        // others.
        cell.text = column < columns_ ? Bounded(row, column, text) : text;
        cells_.Set(row, column, std::move(cell));
    }

    void SetNumber(int row, int column, quint16 xf, double value, bool formula = false)
    {
        // Leaves before the number is formatted, since only the row mark is needed from an unread
        // column.
        if (column >= columns_) {
            cells_.Set(row, column, Marker());
            return;
        }
        static const XfFormat general;
        // An XF index beyond the table falls back to an empty format code, so the number is shown
        // plainly instead of being refused.
        const XfFormat& format = xf < globals_.xfs.size() ? globals_.xfs[xf] : general;
        SheetCell cell;
        cell.isNumber = true;
        cell.number = value;
        cell.formula = formula;
        cell.shown = format.shown;
        cell.text = CellFormat::DisplayText(value, format.code, globals_.date1904);
        cells_.Set(row, column, std::move(cell));
    }

    const Globals& globals_;
    const QString sheetName_;
    const int columns_;
    SheetCells cells_;
    // Set by Formula when the result is a text and used up by the next STRING record. It survives
    // other records in between, as a shared formula's definition may stand between the two.
    bool pendingText_ = false;
    int pendingRow_ = 0;
    int pendingColumn_ = 0;
};

// The compound file's workbook stream and what its globals say; throws the file's messages.
struct OpenedWorkbook {
    // Kept beside the globals because the sheet offsets in them point into this stream.
    QByteArray stream;
    Globals globals;
};

// Runs use on the opened workbook and returns its result. The workbook lives only for that call,
// so the result must not refer to it. Damage thrown inside use is translated here as well, while a
// ZornikError passes on with its own message.
template <typename Use> auto WithWorkbook(const QString& fileName, Use use)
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
        OpenedWorkbook opened;
        opened.stream = container.Stream(workbook);
        opened.globals = ReadGlobals(opened.stream);
        if (opened.globals.sheets.isEmpty())
            throw ZornikError(QStringLiteral("Excel fajl nema radni list."));
        return use(opened);
    } catch (const BiffRecord::Damaged&) {
        throw CompoundFile::Unreadable(fileName);
    }
}

} // namespace

namespace XlsSheetReader {

QList<SheetInfo> Sheets(const QString& fileName)
{
    return WithWorkbook(fileName, [](const OpenedWorkbook& book) {
        QList<SheetInfo> infos;
        for (const Sheet& sheet : book.globals.sheets) {
            SheetInfo info;
            info.name = sheet.name;
            info.visible = sheet.visible;
            info.worksheet = sheet.worksheet;
            // Other sheets are listed without being scanned; ForEachSheetRecord accepts only a
            // worksheet's BOF and would report a chart sheet as damage.
            if (info.visible && info.worksheet)
                ForEachSheetRecord(book.globals, book.stream, sheet, [&](BiffRecord& record) {
                    // Returning false at the first cell ends the scan, so a sheet with data is not
                    // read to its end here.
                    info.hasData = IsCell(record.Type());
                    return !info.hasData;
                });
            infos.append(info);
        }
        return infos;
    });
}

SheetCells Read(const QString& fileName, std::optional<int> sheet, int columns)
{
    return WithWorkbook(fileName, [&](const OpenedWorkbook& book) {
        QList<SheetInfo> infos;
        for (const Sheet& entry : book.globals.sheets)
            infos.append({entry.name, entry.visible, entry.worksheet, false});
        // Both a missing and a negative sheet index select the default sheet.
        const int index = sheet.value_or(-1) >= 0 ? *sheet : SheetCells::DefaultSheet(infos);
        if (index >= book.globals.sheets.size())
            throw BiffRecord::Damaged();
        const Sheet& chosen = book.globals.sheets[index];
        // Checked before reading, so that a chart or macro sheet gets a message with its name
        // instead of being reported as a damaged file.
        if (!chosen.worksheet)
            Refuse(QStringLiteral("List „%1“ nije radni list.").arg(chosen.name));
        return SheetReader(book.globals, chosen.name, columns).Read(book.stream, chosen);
    });
}

} // namespace XlsSheetReader
