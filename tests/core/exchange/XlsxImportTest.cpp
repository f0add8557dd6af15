// .xlsx workbooks as LibreOffice and gnumeric write them (formulas, number and date formats,
// line breaks, a second sheet, both date systems) and hostile ones made here, each imported
// through the real import path and read back from the database.
#include "PythonWorkbook.h"
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/exchange/ExcelImport.h"
#include "core/exchange/SheetCells.h"
#include "core/orders/OrderRow.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRels =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kDocRels =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// A workbook of one sheet, part by part; a test changes the part it is about.
struct Package {
    QString sheetData;
    QStringList strings;
    QString cellXfs = QStringLiteral(R"(<xf numFmtId="0"/>)");
    QString numFmts;
    QString workbookPr;
    QMap<QString, QString> replaced; // part name → content written instead
    QMap<QString, qint64> statedSizes;

    QMap<QString, QString> Parts() const
    {
        QString sst = QStringLiteral(R"(<?xml version="1.0"?><sst xmlns="%1">)").arg(kMain);
        for (const QString& s : strings)
            sst += QStringLiteral("<si><t xml:space=\"preserve\">%1</t></si>").arg(s);
        sst += QStringLiteral("</sst>");
        QMap<QString, QString> parts{
            {"[Content_Types].xml",
             R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
            {"_rels/.rels",
             QStringLiteral(
                 R"(<?xml version="1.0"?><Relationships xmlns="%1"><Relationship Id="rId1" )"
                 R"(Type="%2/officeDocument" Target="xl/workbook.xml"/></Relationships>)")
                 .arg(kRels, kDocRels)},
            {"xl/workbook.xml",
             QStringLiteral(
                 R"(<?xml version="1.0"?><workbook xmlns="%1" xmlns:r="%2">%3)"
                 R"(<sheets><sheet name="Nalozi" sheetId="1" r:id="rId1"/></sheets></workbook>)")
                 .arg(kMain, kDocRels, workbookPr)},
            {"xl/_rels/workbook.xml.rels",
             QStringLiteral(
                 R"(<?xml version="1.0"?><Relationships xmlns="%1">)"
                 R"(<Relationship Id="rId1" Type="%2/worksheet" Target="worksheets/sheet1.xml"/>)"
                 R"(<Relationship Id="rId2" Type="%2/sharedStrings" Target="sharedStrings.xml"/>)"
                 R"(<Relationship Id="rId3" Type="%2/styles" Target="styles.xml"/></Relationships>)")
                 .arg(kRels, kDocRels)},
            {"xl/styles.xml",
             QStringLiteral(R"(<?xml version="1.0"?><styleSheet xmlns="%1"><numFmts>%2</numFmts>)"
                            R"(<cellStyleXfs><xf numFmtId="14"/></cellStyleXfs>)"
                            R"(<cellXfs>%3</cellXfs></styleSheet>)")
                 .arg(kMain, numFmts, cellXfs)},
            {"xl/sharedStrings.xml", sst},
            {"xl/worksheets/sheet1.xml",
             QStringLiteral(R"(<?xml version="1.0"?><worksheet xmlns="%1"><sheetData>%2)"
                            R"(</sheetData></worksheet>)")
                 .arg(kMain, sheetData)},
        };
        for (auto it = replaced.begin(); it != replaced.end(); ++it)
            parts[it.key()] = it.value();
        return parts;
    }
};

QString Cell(const QString& ref, const QString& text)
{
    return QStringLiteral(R"(<c r="%1" t="inlineStr"><is><t>%2</t></is></c>)").arg(ref, text);
}

QString Number(const QString& ref, const QString& value, int style = 0)
{
    return QStringLiteral(R"(<c r="%1" s="%2"><v>%3</v></c>)")
        .arg(ref, QString::number(style), value);
}

// An order at the row: every column a valid value, the amount in L as a number of style 0.
QString OrderRowXml(int row, const QMap<QChar, QString>& cells = {})
{
    QMap<QChar, QString> xml{
        {u'A', Cell(QStringLiteral("A%1"), QStringLiteral("Platilac"))},
        {u'D', Cell(QStringLiteral("D%1"), QStringLiteral("Svrha"))},
        {u'G', Cell(QStringLiteral("G%1"), QStringLiteral("Primalac"))},
        {u'K', Cell(QStringLiteral("K%1"), QStringLiteral("RSD"))},
        {u'L', Number(QStringLiteral("L%1"), QStringLiteral("100"))},
        {u'M', Cell(QStringLiteral("M%1"), QStringLiteral("160-12345-95"))},
        {u'P', Cell(QStringLiteral("P%1"), QStringLiteral("205-0000000000456-78"))},
    };
    for (auto it = cells.begin(); it != cells.end(); ++it)
        xml[it.key()] = it.value();
    QString out = QStringLiteral("<row r=\"%1\">").arg(row);
    for (const QString& cell : xml)
        out += cell.arg(row);
    return out + QStringLiteral("</row>");
}

class XlsxImportTest : public ::testing::Test {
protected:
    void SetUp() override { db.Open(test::NewDatabase(dir)); }

    QString Write(const Package& package)
    {
        const QString path = dir.filePath(QStringLiteral("sveska%1.xlsx").arg(++files));
        pyworkbook::WriteZip(path, package.Parts(), package.statedSizes);
        return path;
    }
    QString ImportError(const QString& file)
    {
        return test::MessageOf(
            [&] { ExcelImport::ImportOrdersFromExcel(db, file, false, true, 1); });
    }
    qint64 LastId()
    {
        Statement q = db.Prepare(QStringLiteral("select coalesce(max(id),0) from nalozi"));
        q.Next();
        return q.Integer(0);
    }
    QList<OrderRow> OrdersAfter(qint64 id)
    {
        Statement q = db.Prepare(QStringLiteral("select %1 from nalozi where id>%2 order by id")
                                     .arg(OrderRowColumns())
                                     .arg(id));
        QList<OrderRow> rows;
        while (q.Next())
            rows.append(ReadOrderRow(q));
        return rows;
    }

    QTemporaryDir dir;
    Database db;
    int files = 0;
};

TEST_F(XlsxImportTest, WorkbooksOfLibreOfficeAndGnumeric)
{
    for (const char* name : {"nalozi-libreoffice.xlsx", "nalozi-gnumeric.xlsx",
                             "nalozi-1904-libreoffice.xlsx", "nalozi-1904-gnumeric.xlsx"}) {
        SCOPED_TRACE(name);
        const qint64 before = LastId();
        // The second sheet is not read; row 4 is empty.
        EXPECT_EQ(ExcelImport::ImportOrdersFromExcel(
                      db, test::Fixture(QStringLiteral("exchange/") + QLatin1String(name)), false,
                      true, 1),
                  3);
        const QList<OrderRow> orders = OrdersAfter(before);
        ASSERT_EQ(orders.size(), 3);

        // Formula results, a date in its format, a reference kept with its leading zeros.
        EXPECT_EQ(orders[0].platilac,
                  QString::fromUtf8("Petar Petrović\r\nKralja Petra 1\r\n21000 Novi Sad\r\n"));
        EXPECT_EQ(orders[0].opis, QStringLiteral("Račun br. 15\r\n15.03.2024\r\n\r\n"));
        EXPECT_DOUBLE_EQ(orders[0].iznos.toDouble(), 1234.5);
        EXPECT_EQ(orders[0].sif_pl.toInt(), 289);
        EXPECT_EQ(orders[0].mod_1.toInt(), 97);
        EXPECT_EQ(orders[0].poz_1, QStringLiteral("0012345"));
        EXPECT_EQ(orders[0].rn_pl, QStringLiteral("160-0000000012345-95"));
        EXPECT_EQ(orders[0].mesto, QString::fromUtf8("Niš"));

        // Line breaks: a line of its own where the next line is empty, a blank otherwise.
        EXPECT_EQ(orders[1].platilac,
                  QString::fromUtf8("Jovan Jovanović\r\nBulevar 3\r\nČačak\r\n"));
        EXPECT_EQ(orders[1].opis, QStringLiteral("Uplata po\r\nugovoru 7\r\n2024-03-15\r\n"));
        EXPECT_EQ(orders[1].primalac, QStringLiteral("Firma\r\nGlavna 5\r\n11000 Beograd\r\n"));
        EXPECT_EQ(orders[1].mesto, QStringLiteral("Novi Sad"));
        EXPECT_EQ(orders[1].sif_pl.toInt(), 289);
        EXPECT_EQ(orders[1].valuta, QStringLiteral("EUR"));
        EXPECT_DOUBLE_EQ(orders[1].iznos.toDouble(), 33.33);
        EXPECT_EQ(orders[1].poz_1, QStringLiteral("12-345"));
        EXPECT_EQ(orders[1].mod_2.toInt(), 97);
        EXPECT_EQ(orders[1].poz_2, QStringLiteral("000123"));

        // Dates and times in other formats; an amount with a currency format keeps its value.
        EXPECT_EQ(orders[2].opis, QStringLiteral("Zakup\r\n3/15/2024\r\n15.3.24 12:00\r\n"));
        EXPECT_DOUBLE_EQ(orders[2].iznos.toDouble(), 5000);
        EXPECT_EQ(orders[2].sif_pl.toInt(), 221);
        EXPECT_EQ(orders[2].mesto, QStringLiteral("Subotica"));
    }
}

TEST_F(XlsxImportTest, NumberFormatsEscapesAndDateCells)
{
    SKIP_WITHOUT_TOOL("python3");
    Package p;
    p.numFmts = QStringLiteral(R"(<numFmt numFmtId="164" formatCode="000000"/>)"
                               R"(<numFmt numFmtId="165" formatCode="dd.mm.yyyy."/>)");
    p.cellXfs = QStringLiteral(
        R"(<xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="4"/>)");
    p.strings = {QStringLiteral("Ulica_x0009_5 _x005F_x000D_"), QStringLiteral("Uplata")};
    p.sheetData = OrderRowXml(2, {{u'B', R"(<c r="B%1" t="s"><v>0</v></c>)"},
                                  {u'D', R"(<c r="D%1" t="s"><v>1</v></c>)"},
                                  {u'E', Number("E%1", "45366", 2)},
                                  {u'L', Number("L%1", "1234.5", 3)},
                                  {u'N', Number("N%1", "97")},
                                  {u'O', Number("O%1", "42", 1)}});
    p.workbookPr = QStringLiteral(R"(<workbookPr date1904="1"/>)");
    const qint64 before = LastId();
    ASSERT_EQ(ExcelImport::ImportOrdersFromExcel(db, Write(p), false, true, 1), 1);
    const OrderRow order = OrdersAfter(before).value(0);
    EXPECT_EQ(order.platilac, QStringLiteral("Platilac\r\nUlica\t5 _x000D_\r\n\r\n"));
    EXPECT_EQ(order.opis, QStringLiteral("Uplata\r\n16.03.2028.\r\n\r\n"));
    EXPECT_DOUBLE_EQ(order.iznos.toDouble(), 1234.5);
    EXPECT_EQ(order.poz_1, QStringLiteral("000042"));

    // A date in the amount column (Excel turns 1.3 typed in Serbian into 1 March) is refused as
    // a date, never imported as its day number.
    p.workbookPr.clear();
    p.sheetData = OrderRowXml(2, {{u'L', Number("L%1", "45352", 2)}});
    EXPECT_EQ(ImportError(Write(p)),
              QString::fromUtf8("Red 2: Ćelija Nalozi!L2 („01.03.2024.“): Iznos je upisan kao "
                                "datum, a ne kao broj."));
    EXPECT_EQ(LastId(), before + 1);
}

TEST_F(XlsxImportTest, HostileWorkbooksAreRefusedAndImportNothing)
{
    SKIP_WITHOUT_TOOL("python3");
    const QString good = OrderRowXml(2) + OrderRowXml(3);
    const QString bomb = QStringLiteral(R"(<?xml version="1.0"?><worksheet xmlns="%1"><!--%2-->)"
                                        R"(<sheetData>%3</sheetData></worksheet>)")
                             .arg(kMain, QString(5'000'000, u'a'), good);
    const auto addRow = [](const char* row) { return [row](Package& p) { p.sheetData += row; }; };
    const std::pair<const char*, std::function<void(Package&)>> cases[] = {
        {"shared string index past the list",
         [](Package& p) {
             p.sheetData += R"(<row r="4"><c r="A4" t="s"><v>7</v></c></row>)";
             p.strings = {QStringLiteral("prvi")};
         }},
        {"shared strings not well formed",
         [](Package& p) {
             p.sheetData += R"(<row r="4"><c r="A4" t="s"><v>1</v></c></row>)";
             p.replaced[QStringLiteral("xl/sharedStrings.xml")] =
                 QStringLiteral(R"(<?xml version="1.0"?><sst xmlns="%1"><si><t>prvi</t></si>)"
                                R"(<si><t>drugi</si><si><t>treći</t></si></sst>)")
                     .arg(kMain);
         }},
        {"column past XFD", addRow(R"(<row r="4"><c r="XFE4"><v>1</v></c></row>)")},
        {"column of four letters", addRow(R"(<row r="4"><c r="AAAA4"><v>1</v></c></row>)")},
        {"row past 1048576", addRow(R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)")},
        {"cell of another row", addRow(R"(<row r="4"><c r="L3"><v>5</v></c></row>)")},
        {"rows out of order", addRow(R"(<row r="3"><c r="A3"><v>5</v></c></row>)")},
        {"number that is no number", addRow(R"(<row r="4"><c r="L4"><v>12a</v></c></row>)")},
        {"sheet cut off", addRow(R"(<row r="4"><c r="A4" t="inlineStr"><is><t>x)")},
        {"sheet inflating past its stated size",
         [&](Package& p) {
             p.replaced[QStringLiteral("xl/worksheets/sheet1.xml")] = bomb;
             p.statedSizes[QStringLiteral("xl/worksheets/sheet1.xml")] = 4000;
         }},
        {"sheet stating more than 200 MB",
         [](Package& p) {
             p.statedSizes[QStringLiteral("xl/worksheets/sheet1.xml")] = 300'000'000;
         }},
        {"styles not well formed",
         [](Package& p) { p.cellXfs = QStringLiteral("<xf numFmtId=\"0\">"); }},
        {"workbook not well formed",
         [](Package& p) { p.workbookPr = QStringLiteral("<workbookPr date1904=\"1\">"); }},
    };
    const qint64 before = LastId();
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Package package;
        package.sheetData = good;
        change(package);
        const QString file = Write(package);
        EXPECT_EQ(ImportError(file),
                  QStringLiteral("Fajl %1 nije moguće pročitati kao Excel radnu svesku (.xlsx).")
                      .arg(QDir::toNativeSeparators(file)));
    }
    EXPECT_EQ(LastId(), before);
    // The same rows in a sound package import.
    Package sound;
    sound.sheetData = good;
    EXPECT_EQ(ExcelImport::ImportOrdersFromExcel(db, Write(sound), false, true, 1), 2);
}

// Small files that would make the reader keep or compute without end are refused because a
// bound is reached: cell styles, shared strings, nesting, the length of a number format and of
// a cell of a column read. A long cell of a column the import does not read is never kept.
TEST_F(XlsxImportTest, WorkbookBombsEndAtABound)
{
    SKIP_WITHOUT_TOOL("python3");
    const auto repeated = [](const char* unit, int count) {
        QString text;
        text.reserve(count * qsizetype(std::strlen(unit)));
        for (int i = 0; i < count; ++i)
            text += QLatin1String(unit);
        return text;
    };
    const QString unreadable =
        QStringLiteral("Fajl %1 nije moguće pročitati kao Excel radnu svesku (.xlsx).");
    const std::pair<std::function<void(Package&)>, QString> cases[] = {
        {[&](Package& p) { p.cellXfs = repeated("<xf/>", SheetCells::kMaxStyles + 1); },
         QString::fromUtf8("Radna sveska ima previše stilova ćelija.")},
        {[&](Package& p) {
             p.replaced[QStringLiteral("xl/sharedStrings.xml")] =
                 QStringLiteral(R"(<sst xmlns="%1">)").arg(kMain) +
                 repeated("<si/>", SheetCells::kMaxStrings + 2) + QStringLiteral("</sst>");
         },
         QString::fromUtf8("Radna sveska ima previše tekstova; uvoz podržava najviše 2000000.")},
        {[&](Package& p) {
             p.replaced[QStringLiteral("xl/worksheets/sheet1.xml")] =
                 QStringLiteral(R"(<worksheet xmlns="%1">)").arg(kMain) + repeated("<x>", 300) +
                 repeated("</x>", 300) + QStringLiteral("</worksheet>");
         },
         unreadable},
        {[&](Package& p) {
             p.numFmts = QStringLiteral(R"(<numFmt numFmtId="200" formatCode="0.%1"/>)")
                             .arg(QString(300, u'0'));
             p.cellXfs += QStringLiteral(R"(<xf numFmtId="200"/>)");
             p.sheetData = OrderRowXml(2, {{u'L', Number("L%1", "100", 1)}});
         },
         QString::fromUtf8("Radna sveska ima format broja duži od 255 znakova.")},
        {[&](Package& p) {
             p.sheetData = OrderRowXml(2, {{u'S', Cell("S%1", QString(32768, u's'))}});
         },
         QString::fromUtf8("Ćelija Nalozi!S2 ima više od 32767 znakova.")},
        {[&](Package& p) {
             p.sheetData = OrderRowXml(2, {{u'S', Number("S%1", QString(32768 * 7 + 1, u'1'))}});
         },
         QString::fromUtf8("Ćelija Nalozi!S2 ima više od 32767 znakova.")},
    };
    const qint64 before = LastId();
    for (const auto& [change, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        Package package;
        package.sheetData = OrderRowXml(2);
        change(package);
        const QString file = Write(package);
        EXPECT_EQ(ImportError(file),
                  message.contains(u"%1") ? message.arg(QDir::toNativeSeparators(file)) : message);
    }
    EXPECT_EQ(LastId(), before);

    // A long cell in a column the import does not read is neither kept nor refused.
    Package wide;
    wide.sheetData = OrderRowXml(2, {{u'Z', Cell("Z%1", QString(200000, u'z'))}});
    EXPECT_EQ(ExcelImport::ImportOrdersFromExcel(db, Write(wide), false, true, 1), 1);
}

TEST_F(XlsxImportTest, TheRowLimitStopsTheReadingWhereItIsReached)
{
    SKIP_WITHOUT_TOOL("python3");
    const qint64 before = LastId();
    // Nothing after row 100002 is read: the damage further on is never reached.
    Package p;
    p.sheetData = OrderRowXml(2) + OrderRowXml(100002) + R"(<row r="100003"><c r="A1"><v>)";
    EXPECT_EQ(ImportError(Write(p)),
              QStringLiteral("Uvoz podržava najviše 100000 redova po fajlu."));
    // A faulty row does not hide a row past the limit further on.
    p.sheetData = OrderRowXml(2, {{u'K', Cell("K%1", "R")}}) + OrderRowXml(100002);
    EXPECT_EQ(ImportError(Write(p)),
              QStringLiteral("Uvoz podržava najviše 100000 redova po fajlu."));
    // Nor does it hide damage further on: the file cannot be read at all.
    p.sheetData =
        OrderRowXml(2, {{u'K', Cell("K%1", "R")}}) + R"(<row r="3"><c r="XFE3"><v>1</v></c></row>)";
    const QString damaged = Write(p);
    EXPECT_TRUE(ImportError(damaged).startsWith(QStringLiteral("Fajl ")))
        << ImportError(damaged).toStdString();
    EXPECT_EQ(LastId(), before);
}

} // namespace
