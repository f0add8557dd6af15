// Reading the first sheet of .xls and .xlsx workbooks written by other programs.
#include "core/exchange/SheetCells.h"
#include "PythonWorkbook.h"
#include "TestSupport.h"
#include "core/ZornikError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// The rows of the first sheet as the import receives them, by row index.
struct Sheet {
    // Keyed by the row index from 0. A row that the reader does not report has no entry.
    std::map<int, QList<SheetCell>> rows;
    // Gives -1 for a sheet without rows, so a check for at least 1 also fails on an empty result.
    int LastRow() const { return rows.empty() ? -1 : rows.rbegin()->first; }
    // Returns an empty cell for a row that is absent and, through QList::value, for a column past
    // the end of the row. A check for empty text therefore does not tell a blank cell from a
    // missing one.
    SheetCell At(int row, int column) const
    {
        const auto it = rows.find(row);
        return it == rows.end() ? SheetCell() : it->second.value(column);
    }
};

// Collects the rows that the reader hands to its callback. The default of 30 columns is enough for
// column AA, index 26, which is the farthest one the tests look at.
Sheet ReadSheet(const QString& path, int columns = 30)
{
    Sheet sheet;
    SheetCells::ReadRows(path, columns, [&](int row, bool, const QList<SheetCell>& cells) {
        // Rows must arrive in rising order and no row twice. Without this check the map would sort
        // them and hide a wrong order.
        EXPECT_TRUE(sheet.rows.empty() || row > sheet.LastRow());
        sheet.rows[row] = cells;
    });
    return sheet;
}

// The parameter is used both as the format for the Python writer and as the file extension.
class SheetCellsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SheetCellsTest, ReadsTextsNumbersAndGapsOfTheFirstSheet)
{
    SKIP_WITHOUT_TOOL("python3");
    QTemporaryDir dir;
    const QString format = QString::fromLatin1(GetParam());
    const QString path = dir.filePath(QStringLiteral("sveska.") + format);
    // Rows 1, 2 and 4 are left out, and the null values make gaps inside rows 3 and 5. A reader
    // that closed up the gaps would put " razmak " or "kraj" in the wrong place.
    pyworkbook::Write(path, format,
                      QJsonArray{QJsonArray{0, QJsonArray{QString::fromUtf8("Čačak"), 1234.5, 97}},
                                 QJsonArray{3, QJsonArray{QJsonValue(), " razmak ", 0.1}},
                                 QJsonArray{5, QJsonArray{QJsonValue(), QJsonValue(), QJsonValue(),
                                                          QJsonValue(), "kraj"}}});
    const Sheet cells = ReadSheet(path);
    EXPECT_EQ(cells.LastRow(), 5);
    EXPECT_EQ(cells.At(0, 0).text, QString::fromUtf8("Čačak"));
    EXPECT_FALSE(cells.At(0, 0).isNumber);
    EXPECT_TRUE(cells.At(0, 1).isNumber);
    EXPECT_DOUBLE_EQ(cells.At(0, 1).number, 1234.5);
    // A number cell also carries its text, in short form: 97 and not 97.0, and 0.1 without further
    // digits.
    EXPECT_EQ(cells.At(0, 1).text, QStringLiteral("1234.5"));
    EXPECT_EQ(cells.At(0, 2).text, QStringLiteral("97"));
    EXPECT_EQ(cells.At(3, 0).text, QString());
    EXPECT_EQ(cells.At(3, 1).text, QStringLiteral(" razmak "));
    EXPECT_EQ(cells.At(3, 2).text, QStringLiteral("0.1"));
    EXPECT_EQ(cells.At(5, 4).text, QStringLiteral("kraj"));
    EXPECT_EQ(cells.At(1, 0).text, QString());
}

// Runs the test above once for each format with the same data and the same expectations.
INSTANTIATE_TEST_SUITE_P(Formats, SheetCellsTest, ::testing::Values("xls", "xlsx"));

// Folder and file names in Serbian letters reach every reader as they are (libzip wants UTF-8
// also on Windows, where the ANSI code page has no Cyrillic).
TEST(SheetCellsNames, ReadsWorkbooksWhosePathHasSerbianLetters)
{
    QTemporaryDir dir;
    // Mixes Latin and Cyrillic letters, which no single-byte ANSI code page holds together.
    const QString folder = dir.filePath(QString::fromUtf8("Đorđe Ђорђе"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* fixture : {"nalozi-1904-libreoffice.xlsx", "komitenti-libreoffice.xls"}) {
        const QString name = QString::fromLatin1(fixture);
        // The fixture's name stays at the end, so the copy keeps its extension.
        const QString path = QDir(folder).filePath(QString::fromUtf8("šifre čćž ") + name);
        ASSERT_TRUE(QFile::copy(test::Fixture(QStringLiteral("exchange/") + name), path));
        SCOPED_TRACE(fixture);
        // Asks just for a second row, since this test is about opening the path and not about the
        // contents.
        EXPECT_GE(ReadSheet(path).LastRow(), 1);
    }
}

// The smallest set of parts around a sheet, kept as text so that the test controls their exact
// shape. This one declares no content type for any part, so the sheet has to be found through the
// relationships.
const QString kContentTypes = QStringLiteral(
    R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)");
const QString kRootRels = QStringLiteral(
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
// The first sheet in document order is Prvi, with sheetId 2 and rId7, while Drugi has the lower
// sheetId and rId1. A reader that chose by the lowest number would open the wrong sheet.
const QString kWorkbook = QStringLiteral(
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Prvi" sheetId="2" r:id="rId7"/><sheet name="Drugi" sheetId="1" r:id="rId1"/></sheets></workbook>)");

// Ties rId7, the first sheet, to the given target, and rId1, listed before it, to other.xml. The
// shared strings are found by their type, as the workbook part does not mention rId9.
QString WorkbookRels(const QString& sheetTarget, const QString& stringsTarget)
{
    return QStringLiteral(
               R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
               R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/other.xml"/>)"
               R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="%1"/>)"
               R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="%2"/></Relationships>)")
        .arg(sheetTarget, stringsTarget);
}

TEST(SheetCellsXlsxShapes, FollowsRelationshipsAndReadsEveryCellType)
{
    SKIP_WITHOUT_TOOL("python3");
    // String 1 is split into runs that must be joined as "Šu" + "mska " + "5", giving "Šumska 5".
    // The space inside the second run has to survive, and the phonetic text in rPh must not get
    // into the result.
    const QString strings = QString::fromUtf8(
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>prvi</t></si>)"
        R"(<si><r><rPr><b/></rPr><t>Šu</t></r><r><t xml:space="preserve">mska </t></r><rPh sb="0" eb="1"><t>FONETSKI</t></rPh><r><t>5</t></r></si></sst>)");
    // The second row and its cells have no references, so their places follow from the order: row
    // index 1, columns 0 to 3. In row 5, B5 has a style but no value, and AA5 is column 26 counted
    // from 0, far beyond the cell before it.
    const QString sheet = QStringLiteral(
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>unutra</t></is></c></row>)"
        R"(<row><c t="str"><v>formula</v></c><c t="b"><v>1</v></c><c t="e"><v>#DIV/0!</v></c><c><v>12.5</v></c></row>)"
        R"(<row r="5"><c r="B5" s="1"/><c r="AA5" t="s"><v>0</v></c></row>)"
        R"(</sheetData></worksheet>)");
    // Stands in the place of the second sheet. Its text would appear in A1 if the reader followed
    // the wrong relationship.
    const QString other = QStringLiteral(
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>pogrešan list</t></is></c></row></sheetData></worksheet>)");

    struct Case {
        const char* name;
        QString sheetTarget;
        QString sheetPart;
        QString stringsTarget;
        QString stringsPart;
    };
    // The target in the relationships is paired with the part name it must lead to. A relative
    // target starts from the folder xl, a leading slash means the root of the package, and
    // "../listovi/a.xml" goes up from xl to listovi/a.xml.
    const Case cases[] = {
        {"relative", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml", "sharedStrings.xml",
         "xl/sharedStrings.xml"},
        {"absolute", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml", "/xl/strings.xml",
         "xl/strings.xml"},
        {"parent folder", "../listovi/a.xml", "listovi/a.xml", "sharedStrings.xml",
         "xl/sharedStrings.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("oblik.xlsx"));
        pyworkbook::WriteZip(
            path, {{"[Content_Types].xml", kContentTypes},
                   {"_rels/.rels", kRootRels},
                   {"xl/workbook.xml", kWorkbook},
                   {"xl/_rels/workbook.xml.rels", WorkbookRels(c.sheetTarget, c.stringsTarget)},
                   {c.sheetPart, sheet},
                   {"xl/worksheets/other.xml", other},
                   {c.stringsPart, strings}});
        const Sheet cells = ReadSheet(path);
        // The last row has r="5", which is index 4.
        EXPECT_EQ(cells.LastRow(), 4);
        EXPECT_EQ(cells.At(0, 0).text, QString::fromUtf8("Šumska 5"));
        EXPECT_EQ(cells.At(0, 2).text, QStringLiteral("unutra"));
        EXPECT_EQ(cells.At(1, 0).text, QStringLiteral("formula"));
        EXPECT_EQ(cells.At(1, 1).text, QStringLiteral("TRUE"));
        EXPECT_EQ(cells.At(1, 2).text, QStringLiteral("#DIV/0!"));
        EXPECT_TRUE(cells.At(1, 3).isNumber);
        EXPECT_EQ(cells.At(1, 3).text, QStringLiteral("12.5"));
        EXPECT_EQ(cells.At(4, 1).text, QString());
        EXPECT_EQ(cells.At(4, 26).text, QStringLiteral("prvi"));
    }
}

TEST(SheetCellsErrors, FilesThatAreNoWorkbookAreRefused)
{
    SKIP_WITHOUT_TOOL("python3");
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("tekst.xls"));
    test::WriteFile(text, "Platilac;Primalac\n");
    const QString zip = dir.filePath(QStringLiteral("prazan.xlsx"));
    pyworkbook::WriteZip(zip, {{"readme.txt", "nije sveska"}});
    const QString broken = dir.filePath(QStringLiteral("slomljen.xls"));
    test::WriteFile(broken, QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(100, '\0'));
    // Four kinds of input: plain text named .xls, a zip without a workbook, a few leading bytes
    // followed by zeros, and a path where no file exists. Each must end in a ZornikError and not
    // in an empty sheet.
    for (const QString& path : {text, zip, broken, dir.filePath(QStringLiteral("nema.xlsx"))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(ReadSheet(path), ZornikError);
    }
}

} // namespace
