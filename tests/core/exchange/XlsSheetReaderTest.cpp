// The .xls reader on record streams built here byte by byte: every cell record, formula results,
// the shared string table across CONTINUE records, display formats, the first sheet, password
// protection and damaged records.
#include "core/exchange/XlsSheetReader.h"
#include "TestSupport.h"
#include "core/exchange/CompoundFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Builds record data piece by piece: each method appends to data and returns the same object, so
// calls chain in the order of the fields and end by taking .data. Multi-byte values are written
// little-endian whatever the host, as .xls files require. Apart from Text, nothing writes a
// length, so the caller must put the right count first.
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
    // The double is copied to an integer of the same size first, so the byte order is set on its
    // bits and not on its value.
    Bytes& F64(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        data.append(b, 8);
        return *this;
    }
    // Appends the bytes up to the terminating zero, with no length or option byte. A zero byte
    // inside the text would end it early.
    Bytes& Latin1(const char* text)
    {
        data.append(text);
        return *this;
    }
    Bytes& Utf16(const QString& text)
    {
        for (QChar c : text)
            U16(c.unicode());
        return *this;
    }
    // A BIFF8 text with a 16-bit length, stored 16-bit.
    Bytes& Text(const QString& text)
    {
        // The length counts UTF-16 units, not bytes, and option byte 0x01 says that each takes two
        // bytes. "a" becomes 01 00 01 61 00.
        return U16(static_cast<quint16>(text.size())).U8(0x01).Utf16(text);
    }
    QByteArray data;
};

// Puts the four-byte header, type then data length, before the data. The length field has 16 bits,
// so data over 65535 bytes would get a wrong length; longer content has to be split into CONTINUE
// records by the caller.
QByteArray Record(quint16 type, const QByteArray& data)
{
    return Bytes().U16(type).U16(static_cast<quint16>(data.size())).data + data;
}

// The BIFF8 start of a substream; type is 0x0005 for the workbook globals, 0x0010 for a worksheet
// and 0x0020 for a chart. The version 0x0600 lies right after the header, at byte 4 of the record,
// where one damage case below overwrites it.
QByteArray Bof(quint16 type)
{
    return Record(0x0809, Bytes().U16(0x0600).U16(type).U16(0).U16(0).U32(0).U32(0).data);
}

// An end record is only its four header bytes. The damage cases below count on this when they cut
// it off or change its length.
QByteArray Eof()
{
    return Record(0x000A, QByteArray());
}

// Row and column are zero-based and xf is the position of an XF record among the globals. The rest
// is whatever the record type keeps after these six bytes.
QByteArray Cell(quint16 type, int row, int column, int xf, const QByteArray& rest)
{
    return Record(type, Bytes().U16(row).U16(column).U16(xf).data + rest);
}

// Only the number format index matters to these tests; the font index and the other 16 bytes stay
// zero. An XF has no number of its own: cells refer to it by its order in the stream.
QByteArray Xf(quint16 format)
{
    return Record(0x00E0, Bytes().U16(0).U16(format).data + QByteArray(16, '\0'));
}

// A workbook stream: the globals' records (BOUNDSHEET offsets are filled in), then the sheets'
// substreams, in the order of the list or in reverse.
struct Sheet {
    QString name;
    quint8 type; // 0 worksheet, 2 chart
    QByteArray records;
};
QByteArray Workbook(const QByteArray& globalRecords, const QList<Sheet>& sheets,
                    bool reversed = false)
{
    QByteArray globals = Bof(0x0005) + globalRecords;
    QList<qsizetype> offsetAt;
    for (const Sheet& sheet : sheets) {
        // Skips the four-byte header of the record about to be added, giving the place of its zero
        // offset field. With no other global records the first one is at 20 + 4 = 24.
        offsetAt << globals.size() + 4;
        globals += Record(0x0085, Bytes()
                                      .U32(0)
                                      .U8(0)
                                      .U8(sheet.type)
                                      .U8(static_cast<quint8>(sheet.name.size()))
                                      .U8(0x01)
                                      .Utf16(sheet.name)
                                      .data);
    }
    globals += Eof();
    // The stream begins with the globals, so the positions noted in offsetAt hold in it too.
    QByteArray stream = globals;
    for (qsizetype n = 0; n < sheets.size(); ++n) {
        // The sheet list keeps its order and only the substreams change places: with three sheets
        // reversed, the first one written is sheet 2.
        const qsizetype i = reversed ? sheets.size() - 1 - n : n;
        // Must run before the sheet is appended, while the stream's size is still the position
        // where its BOF will start. A sheet with empty records that is written last gets an offset
        // equal to the stream's final size.
        qToLittleEndian(static_cast<quint32>(stream.size()), stream.data() + offsetAt[i]);
        stream += sheets[i].records;
    }
    return stream;
}

QByteArray Worksheet(const QByteArray& cells)
{
    return Bof(0x0010) + cells + Eof();
}

class XlsSheetReaderTest : public ::testing::Test {
protected:
    // Wraps the stream in a compound file and returns its path. Each call in a test takes a new
    // number, so files saved earlier are still there when a table of cases is read afterwards.
    QString Save(const QByteArray& workbook, const QString& streamName = "Workbook")
    {
        CompoundFile file;
        file.SetStream(streamName, workbook);
        const QString path = dir.filePath(QStringLiteral("sveska%1.xls").arg(++files));
        test::WriteFile(path, file.ToBytes());
        return path;
    }
    QTemporaryDir dir;
    int files = 0;
};

// Takes the number already encoded. Bit 0 means divide by 100 and bit 1 means a signed 30-bit
// integer in the upper bits; without bit 1 the upper 30 bits are the top of a double. So (12345 <<
// 2) | 3 is 12345 / 100 = 123.45.
QByteArray Rk(quint32 rk)
{
    return Bytes().U32(rk).data;
}

// The result must be exactly eight bytes, either a double or a value from Special. The formula
// itself is always the integer 0, so a test that expects 1500.25 or a text proves that the stored
// result is read and nothing is calculated.
QByteArray FormulaResult(const QByteArray& result)
{
    // result, flags, chn, then a formula of 3 bytes (a tInt 0)
    return result + Bytes().U16(0).U32(0).U16(3).U8(0x1E).U16(0).data;
}

// A formula result that is not a number: the final 0xFFFF sets it apart from a double. Kind 0 is a
// text kept in a following STRING record, 1 a boolean, 2 an error code and 3 an empty text; the
// value is used for kinds 1 and 2.
QByteArray Special(quint8 kind, quint8 value)
{
    return Bytes().U8(kind).U8(0).U8(value).U8(0).U16(0).U16(0xFFFF).data;
}

TEST_F(XlsSheetReaderTest, EveryCellRecordAndFormulaResult)
{
    const QByteArray cells =
        Cell(0x0203, 0, 0, 15, Bytes().F64(1234.5).data) +                // NUMBER
        Cell(0x027E, 0, 1, 15, Rk((123u << 2) | 0x02)) +                  // RK whole number
        Cell(0x027E, 0, 2, 15, Rk((12345u << 2) | 0x03)) +                // RK hundredths
        Cell(0x027E, 0, 3, 15, Rk(0x3FF80000u)) +                         // RK double 1.5
        Cell(0x027E, 0, 4, 15, Rk(static_cast<quint32>(-7 * 4) | 0x02)) + // RK negative
        Record(0x00BD, Bytes()                                            // MULRK B2:D2
                           .U16(1)
                           .U16(1)
                           .U16(15)
                           .U32((1u << 2) | 0x02)
                           .U16(15)
                           .U32((250u << 2) | 0x03)
                           .U16(15)
                           .U32((3u << 2) | 0x02)
                           .U16(3)
                           .data) +
        Cell(0x0204, 2, 0, 15, Bytes().U16(4).U8(0).Latin1("K\xC4la").data) + // LABEL, 8-bit
        Cell(0x0204, 2, 1, 15, Bytes().Text(QString::fromUtf8("Čačak")).data) +
        Cell(0x0205, 2, 2, 15, Bytes().U8(1).U8(0).data) +    // BOOLERR true
        Cell(0x0205, 2, 3, 15, Bytes().U8(0x07).U8(1).data) + // BOOLERR #DIV/0!
        Cell(0x0006, 3, 0, 15, FormulaResult(Bytes().F64(1500.25).data)) +
        Cell(0x0006, 3, 1, 15, FormulaResult(Special(0, 0))) +
        Record(0x04BC, QByteArray(10, '\0')) + // SHRFMLA between the formula and its STRING
        Record(0x0207, Bytes().Text(QString::fromUtf8("Račun br. 7")).data) +
        Cell(0x0006, 3, 2, 15, FormulaResult(Special(1, 1))) +
        Cell(0x0006, 3, 3, 15, FormulaResult(Special(2, 0x07))) +
        Cell(0x0006, 3, 4, 15, FormulaResult(Special(3, 0))) +
        Record(0x0201, Bytes().U16(4).U16(0).U16(15).data); // BLANK
    // Sixteen XF records with format 0 (General) make index 15, which the cells use, a valid one.
    QByteArray xfs;
    for (int i = 0; i < 16; ++i)
        xfs += Xf(0);
    const QString path = Save(Workbook(xfs, {{"List", 0, Worksheet(cells)}}));

    const SheetCells read = XlsSheetReader::Read(path);
    struct Expected {
        int row;
        int column;
        const char* text;
        bool isNumber;
        double number;
    };
    // Positions are zero-based, so the MULRK cells B2:D2 are row 1, columns 1 to 3. Texts are in
    // UTF-8: the single byte C4 of the 8-bit LABEL has to come out as the two bytes C3 84.
    // Booleans and errors count as texts, with number 0.
    const Expected expected[] = {
        {0, 0, "1234.5", true, 1234.5},
        {0, 1, "123", true, 123},
        {0, 2, "123.45", true, 123.45},
        {0, 3, "1.5", true, 1.5},
        {0, 4, "-7", true, -7},
        {1, 1, "1", true, 1},
        {1, 2, "2.5", true, 2.5},
        {1, 3, "3", true, 3},
        {2, 0, "K\xC3\x84la", false, 0},
        {2, 1, "Čačak", false, 0},
        {2, 2, "TRUE", false, 0},
        {2, 3, "#DIV/0!", false, 0},
        {3, 0, "1500.25", true, 1500.25},
        {3, 1, "Račun br. 7", false, 0},
        {3, 2, "TRUE", false, 0},
        {3, 3, "#DIV/0!", false, 0},
        {3, 4, "", false, 0},
        {4, 0, "", false, 0},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << "row " << e.row << " column " << e.column);
        EXPECT_EQ(read.At(e.row, e.column).text, QString::fromUtf8(e.text));
        EXPECT_EQ(read.At(e.row, e.column).isNumber, e.isNumber);
        // An exact comparison with no tolerance, so the hundredths 12345 must give the very double
        // that the literal 123.45 does.
        EXPECT_EQ(read.At(e.row, e.column).number, e.number);
    }
    // The BLANK cell in row 4 does not extend the sheet; the last row is the one with the
    // formulas.
    EXPECT_EQ(read.LastRow(), 3);
}

// Strings split across CONTINUE records the ways Excel and others split them.
TEST_F(XlsSheetReaderTest, SharedStringsAcrossContinueRecords)
{
    // A letter outside Latin-1, so each character needs two bytes and the whole text takes 10000.
    const QString longText = QString::fromUtf8("Đ").repeated(5000);
    Bytes sst;
    // First the number of uses in the workbook, then the number of distinct strings. Only the
    // second says how many strings follow; reading seven would run past the end of the table.
    sst.U32(7).U32(6);
    // 0: plain 16-bit.
    sst.Text(QStringLiteral("prvi"));
    // 1: rich text with two formatting runs and a phonetic block, both skipped.
    sst.U16(3).U8(0x0C).U16(2).U32(6).Latin1("abc").U32(0).U32(0).Latin1("FONETS");
    // 2: 8-bit characters that go on 16-bit in the next record: the continuation starts with
    // its own option byte.
    sst.U16(6).U8(0x00).Latin1("abc");
    Bytes first;
    // The header of string 2 promised six characters and three came before the break, so three
    // remain. Without the option byte being read again, they would be taken as 8-bit.
    first.U8(0x01).Utf16(QString::fromUtf8("čćž"));
    // 3: its header ends the record, its characters start the next with an option byte;
    // 4: a long text over two continuations, its rich-text runs split between records.
    Bytes second;
    // Length 2 and 8-bit characters, with the record ending before the first of them.
    second.U16(2).U8(0x00);
    Bytes third;
    third.U8(0x00).Latin1("ok");
    // Option byte 0x09 combines 16-bit characters (0x01) with rich text (0x08), so the number of
    // formatting runs, 2, stands before the characters.
    third.U16(static_cast<quint16>(longText.size())).U8(0x09).U16(2);
    third.Utf16(longText.left(3000));
    Bytes fourth;
    // The last 2000 characters, then six of the eight bytes that two runs of four bytes take.
    fourth.U8(0x01).Utf16(longText.mid(3000)).U32(0).U16(0);
    Bytes fifth;
    // The last two bytes of the runs. No option byte precedes them, since it is repeated only
    // where characters go on; a reader that expected one here would lose its place before string
    // 5.
    fifth.U16(0);
    // 5: a string whose header starts a record.
    fifth.Text(QStringLiteral("poslednji"));
    const QByteArray sstRecords = Record(0x00FC, sst.data) + Record(0x003C, first.data) +
                                  Record(0x003C, second.data) + Record(0x003C, third.data) +
                                  Record(0x003C, fourth.data) + Record(0x003C, fifth.data);
    QByteArray cells;
    // Row i shows string i, so a string that is skipped wrongly also spoils the rows after it.
    for (int i = 0; i < 6; ++i)
        cells += Cell(0x00FD, i, 0, 0, Bytes().U32(i).data);
    const SheetCells read =
        XlsSheetReader::Read(Save(Workbook(sstRecords, {{"List", 0, Worksheet(cells)}})));
    EXPECT_EQ(read.At(0, 0).text, QStringLiteral("prvi"));
    EXPECT_EQ(read.At(1, 0).text, QStringLiteral("abc"));
    EXPECT_EQ(read.At(2, 0).text, QString::fromUtf8("abcčćž"));
    EXPECT_EQ(read.At(3, 0).text, QStringLiteral("ok"));
    EXPECT_EQ(read.At(4, 0).text, longText);
    EXPECT_EQ(read.At(5, 0).text, QStringLiteral("poslednji"));
}

TEST_F(XlsSheetReaderTest, DisplayFormatsAndTheFirstWorksheet)
{
    // XF 15 General, 16 the custom "0000000", 17 the built-in date 14, 18 an XF beyond the
    // formats (General).
    QByteArray globals = Record(0x0022, Bytes().U16(1).data) +
                         Record(0x041E, Bytes().U16(164).Text(QStringLiteral("0000000")).data);
    // Fills indexes 0 to 15, so that the three XFs added next become 16, 17 and 18.
    for (int i = 0; i < 16; ++i)
        globals += Xf(0);
    globals += Xf(164) + Xf(14) + Xf(200);
    // Day 43904 counted from 1904 is 45366 in the 1900 system, 1462 days more. XF 99 does not
    // exist at all and must still give General. The text after the chart is found only if the
    // chart's EOF is not taken for the sheet's.
    const QByteArray first =
        Worksheet(Cell(0x0203, 0, 0, 16, Bytes().F64(12345).data) +
                  Cell(0x027E, 0, 1, 17, Rk((43904u << 2) | 0x02)) + // 15 March 2024 from 1904
                  Cell(0x0203, 0, 2, 18, Bytes().F64(0.5).data) +
                  Cell(0x0203, 0, 3, 99, Bytes().F64(7).data) +
                  // A chart inside the sheet is a substream of its own: its records are no cells.
                  Bof(0x0020) + Cell(0x0203, 5, 0, 15, Bytes().F64(1).data) + Eof() +
                  Cell(0x0204, 1, 0, 15, Bytes().Text(QStringLiteral("posle grafikona")).data));
    // Has its own text in the first cell, so a wrong choice of sheet shows up at once in the check
    // of row 0, column 0.
    const QByteArray second =
        Worksheet(Cell(0x0204, 0, 0, 15, Bytes().Text(QStringLiteral("drugi")).data));
    // A chart sheet comes first in the list, and the first worksheet's records lie after the
    // second's in the stream.
    const SheetCells read = XlsSheetReader::Read(Save(Workbook(
        globals,
        {{"Grafikon", 2, Worksheet(QByteArray())}, {"Prvi", 0, first}, {"Drugi", 0, second}},
        true)));
    EXPECT_EQ(read.At(0, 0).text, QStringLiteral("0012345"));
    // The display format changes only the text; the number stays as stored.
    EXPECT_EQ(read.At(0, 0).number, 12345);
    EXPECT_EQ(read.At(0, 1).text, QStringLiteral("15.3.2024."));
    EXPECT_EQ(read.At(0, 2).text, QStringLiteral("0.5"));
    EXPECT_EQ(read.At(0, 3).text, QStringLiteral("7"));
    EXPECT_EQ(read.At(1, 0).text, QStringLiteral("posle grafikona"));
    // Row 5 was written only inside the chart, so a value here would mean that the chart's records
    // were taken as cells.
    EXPECT_EQ(read.At(5, 0).text, QString());
    EXPECT_EQ(read.LastRow(), 1);
}

// Excel 5.0/95 keeps its texts as bytes in the workbook's code page, in a stream named "Book".
TEST_F(XlsSheetReaderTest, ExcelNinetyFiveTextsInTheirCodePage)
{
    // Builds the stream itself because Workbook and Bof write the BIFF8 form. Here the BOF has
    // version 0x0500 and is shorter, and texts are a length and plain bytes, with no option byte.
    const auto book = [](quint16 codepage, const QByteArray& label) {
        const auto bof = [](quint16 type) {
            return Record(0x0809, Bytes().U16(0x0500).U16(type).U16(0).U16(0).data);
        };
        QByteArray globals = bof(0x0005) + Record(0x0042, Bytes().U16(codepage).data) +
                             Record(0x041E, Bytes().U16(164).U8(4).Latin1("0000").data);
        for (int i = 0; i < 16; ++i)
            globals += Xf(0);
        globals += Xf(164);
        const qsizetype offsetAt = globals.size() + 4;
        globals += Record(0x0085, Bytes().U32(0).U8(0).U8(0).U8(4).Latin1("List").data) + Eof();
        // The globals are complete at this point, so their size is where the sheet's BOF will
        // begin. Adding another global record after this line would make the offset wrong.
        qToLittleEndian(static_cast<quint32>(globals.size()), globals.data() + offsetAt);
        const QByteArray text = Bytes().U16(static_cast<quint16>(label.size())).data + label;
        // The same bytes go in twice, as a LABEL and as the STRING of a formula, so both ways to a
        // text must use the code page.
        return globals + bof(0x0010) + Cell(0x0204, 0, 0, 15, text) +
               Cell(0x0203, 0, 1, 16, Bytes().F64(42).data) +
               Cell(0x0006, 0, 2, 15, FormulaResult(Special(0, 0))) + Record(0x0207, text) + Eof();
    };
    struct Case {
        quint16 codepage;
        QByteArray bytes;
        const char* text;
    };
    // The same letter has different codes in different pages and the same byte different letters,
    // so each text comes out right only with its own page: byte C8 is Č in 1250, byte FC is ü in
    // 1252.
    const Case cases[] = {
        {1250, QByteArray::fromHex("c861e8616b208a6162616320d06f72f065208e61726b6f"),
         "Čačak Šabac Đorđe Žarko"},
        {1251, QByteArray::fromHex("80eef090e520a3e0f7e0ea"), "Ђорђе Јачак"},
        {1252, QByteArray::fromHex("4dfc6c6c6572208a61626163"), "Müller Šabac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codepage);
        const SheetCells read =
            XlsSheetReader::Read(Save(book(c.codepage, c.bytes), QStringLiteral("Book")));
        EXPECT_EQ(read.At(0, 0).text, QString::fromUtf8(c.text));
        EXPECT_EQ(read.At(0, 1).text, QStringLiteral("0042"));
        EXPECT_EQ(read.At(0, 2).text, QString::fromUtf8(c.text));
    }
    // A byte the code page has no character for cannot be read exactly.
    const QString path = Save(book(1251, QByteArray::fromHex("98")), QStringLiteral("Book"));
    // The message quotes the file's path, which is why the file is saved before the call and not
    // inside it.
    EXPECT_EQ(test::MessageOf([&] { XlsSheetReader::Read(path); }),
              QStringLiteral("Fajl %1 nije moguće pročitati kao Excel 97-2003 radnu svesku.")
                  .arg(QDir::toNativeSeparators(path)));
}

TEST_F(XlsSheetReaderTest, PasswordProtectedAndDamagedWorkbooks)
{
    const QString password =
        QStringLiteral("Fajl je zaštićen lozinkom. Uklonite lozinku u Excel-u i pokušajte ponovo.");
    // The one cell refers to string 0, so it depends on the table in sst; several cases below
    // break only that table.
    const QByteArray sheet = Worksheet(Cell(0x00FD, 0, 0, 0, Bytes().U32(0).data));
    const QByteArray sst = Record(0x00FC, Bytes().U32(1).U32(1).Text("a").data);

    // An encrypted .xlsx is a compound file with these two streams and no workbook stream. Their
    // contents are filler, so the password message has to come from the streams' names.
    CompoundFile encrypted;
    encrypted.SetStream(QStringLiteral("EncryptionInfo"), QByteArray(200, '\1'));
    encrypted.SetStream(QStringLiteral("EncryptedPackage"), QByteArray(5000, '\2'));
    const QString encryptedPath = dir.filePath(QStringLiteral("zakljucan.xlsx"));
    test::WriteFile(encryptedPath, encrypted.ToBytes());

    struct Case {
        const char* name;
        QString path;
        bool passwordMessage;
    };
    QByteArray cutShort = Workbook(sst, {{"List", 0, sheet}});
    cutShort.chop(4); // the sheet's EOF
    QByteArray overlong = Workbook(sst, {{"List", 0, sheet}});
    // The record now claims ten bytes of data where the stream has none left.
    qToLittleEndian<quint16>(10, overlong.data() + overlong.size() - 2); // the EOF's length
    QByteArray mixed = Workbook(sst, {{"List", 0, sheet}});
    // Bytes 0 to 3 are the header of the first BOF and bytes 4 and 5 its version. Only the globals
    // change; the sheet's BOF keeps 0x0600.
    qToLittleEndian<quint16>(0x0500, mixed.data() + 4);
    // Every case expects a message, never a partly read sheet. The empty sheet gets an offset
    // equal to the stream's size, with no BOF there, and the truncated NUMBER has 4 bytes where a
    // full one has 14.
    const Case cases[] = {
        {"FILEPASS", Save(Workbook(Record(0x002F, QByteArray(54, '\0')) + sst, {{"L", 0, sheet}})),
         true},
        {"encrypted package", encryptedPath, true},
        {"string index past the table",
         Save(Workbook(Record(0x00FC, Bytes().U32(0).U32(0).data), {{"L", 0, sheet}})), false},
        {"table claims more strings than it holds",
         Save(Workbook(Record(0x00FC, Bytes().U32(9).U32(9).Text("a").data), {{"L", 0, sheet}})),
         false},
        {"sheet without its end", Save(cutShort), false},
        {"record longer than the stream", Save(overlong), false},
        {"sheet offset past the stream", Save(Workbook(sst, {{"L", 0, QByteArray()}})), false},
        {"Excel 95 globals with an Excel 97 sheet", Save(mixed), false},
        {"no workbook stream", Save(Workbook(sst, {{"L", 0, sheet}}), QStringLiteral("Druga")),
         false},
        {"truncated cell record",
         Save(Workbook(sst, {{"L", 0, Worksheet(Record(0x0203, Bytes().U16(0).U16(0).data))}})),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::MessageOf([&] { XlsSheetReader::Read(c.path); }),
                  c.passwordMessage ? password
                                    : QStringLiteral("Fajl %1 nije moguće pročitati kao Excel "
                                                     "97-2003 radnu svesku.")
                                          .arg(QDir::toNativeSeparators(c.path)));
    }
    // A workbook whose sheets are all charts has no worksheet.
    EXPECT_EQ(test::MessageOf([&] {
                  // The substream itself starts as a worksheet; only the type 2 in the sheet list
                  // makes it a chart, so the list decides. This message names no path, so the file
                  // can be saved inside the call.
                  XlsSheetReader::Read(Save(Workbook(sst, {{"G", 2, sheet}})));
              }),
              QStringLiteral("Excel fajl nema radni list."));
}

} // namespace
