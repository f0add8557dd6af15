// Workbooks whose cells do not hold what they show: formulas without a stored result, error
// values, dates and percents in the amount column; large amounts in number cells; sheets and rows
// that are hidden. Each workbook as its writer saves it (make-import-fault-fixtures.py).
#include "PythonWorkbook.h"
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/exchange/ExcelImport.h"
#include "core/exchange/OrdersWorkbook.h"
#include "core/exchange/SheetCells.h"
#include "core/exchange/XlsWorkbook.h"
#include "core/orders/OrderRow.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

using ExcelImport::ImportSheet;

const QString kUncomputedAdvice = QString::fromUtf8(
    " sadrži formulu bez izračunate vrednosti. Otvorite fajl u Excel-u ili LibreOffice-u, snimite "
    "ga i pokušajte ponovo.");

QString Fixture(const char* name)
{
    return test::Fixture(QStringLiteral("exchange/") + QString::fromLatin1(name));
}

class ImportWorkbookFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { db.Open(test::NewDatabase(dir)); }

    // The import's message; empty when it succeeded.
    QString ImportError(const QString& file, const ImportSheet& sheet = {})
    {
        try {
            ExcelImport::ImportOrders(db, file, false, true, 1, sheet);
        } catch (const ZornikError& error) {
            return error.message();
        }
        return QString();
    }
    qint64 Count()
    {
        Statement q = db.Prepare(QStringLiteral("select count(*) from nalozi"));
        q.Next();
        return q.Integer(0);
    }
    // The payer names and amounts of the orders imported after `after`, in id order.
    QList<std::pair<QString, double>> Imported(qint64 after)
    {
        Statement q = db.Prepare(
            QStringLiteral("select platilac, iznos from nalozi where id > :id order by id"));
        q.Bind(":id", after);
        QList<std::pair<QString, double>> rows;
        while (q.Next())
            rows.append({q.Text(0).section(QStringLiteral("\r\n"), 0, 0), q.Real(1)});
        return rows;
    }
    qint64 LastId()
    {
        Statement q = db.Prepare(QStringLiteral("select coalesce(max(id), 0) from nalozi"));
        q.Next();
        return q.Integer(0);
    }

    QTemporaryDir dir;
    Database db;
};

// A formula whose result the file does not hold (openpyxl stores none; xlsxwriter stores 0 and
// asks for a full recalculation) and an error value are refused, naming the cell; nothing is
// imported. The same sum saved by LibreOffice, which stores its result, imports as 600,60.
TEST_F(ImportWorkbookFaultsTest, FormulasWithoutAStoredResultAndErrorValuesAreRefused)
{
    const struct {
        const char* file;
        QString message;
    } cases[] = {
        {"formula-openpyxl.xlsx", "Red 2: Ćelija List1!L2" + kUncomputedAdvice},
        {"formula-xlsxwriter.xlsx", "Red 2: Ćelija List1!L2" + kUncomputedAdvice},
        // an .xls formula whose stored result is an empty text: none the amount can be read from
        {"formula-xlwt.xls", "Red 2: Ćelija List1!L2" + kUncomputedAdvice},
        {"greska-gnumeric.xlsx", QString::fromUtf8("Red 2: Ćelija List1!L2 prikazuje grešku "
                                                   "„#DIV/0!“ umesto vrednosti. Ispravite "
                                                   "formulu i pokušajte ponovo.")},
        {"greska-gnumeric.xls", QString::fromUtf8("Red 2: Ćelija List1!L2 prikazuje grešku "
                                                  "„#DIV/0!“ umesto vrednosti. Ispravite formulu "
                                                  "i pokušajte ponovo.")},
    };
    const qint64 before = Count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ImportError(Fixture(c.file)), c.message);
    }
    EXPECT_EQ(Count(), before);

    const qint64 last = LastId();
    EXPECT_EQ(ImportError(Fixture("formula-libreoffice.xlsx")), QString());
    const auto rows = Imported(last);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].second, 600.6);
}

// Every column read refuses a formula without a result, texts too; shared formulas that carry
// no value as well. Parts written as other writers write them.
TEST_F(ImportWorkbookFaultsTest, EveryColumnReadRefusesAFormulaWithoutAResult)
{
    SKIP_WITHOUT_TOOL("python3");
    const QString types = QStringLiteral(
        R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)");
    const QString rootRels = QStringLiteral(
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    const QString workbook = QStringLiteral(
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Nalozi" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    const QString workbookRels = QStringLiteral(
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)");
    // An order row of inline texts and numbers, with one cell replaced.
    const auto sheet = [](const QString& column, const QString& cell) {
        const QStringList texts{"Petar",
                                "Ulica 1",
                                "Niš",
                                "Uplata",
                                "",
                                "",
                                "Firma",
                                "Glavna 5",
                                "Beograd",
                                "",
                                "RSD",
                                "",
                                "160-0000000012345-95",
                                "",
                                "",
                                "205-0000000000456-78",
                                "",
                                "",
                                "Niš"};
        QString cells;
        for (int c = 0; c < texts.size(); ++c) {
            const QString ref = QChar(u'A' + c) + QStringLiteral("2");
            if (ref.startsWith(column))
                cells += cell.arg(ref);
            else if (c == 9)
                cells += QStringLiteral(R"(<c r="%1"><v>289</v></c>)").arg(ref);
            else if (c == 11)
                cells += QStringLiteral(R"(<c r="%1"><v>10.5</v></c>)").arg(ref);
            else if (!texts[c].isEmpty())
                cells += QStringLiteral(R"(<c r="%1" t="inlineStr"><is><t>%2</t></is></c>)")
                             .arg(ref, texts[c]);
        }
        return QStringLiteral(
                   R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Naslov</t></is></c></row><row r="2">%1</row></sheetData></worksheet>)")
            .arg(cells);
    };
    const struct {
        const char* column;
        const char* cell;
        const char* message; // empty: imported
    } cases[] = {
        {"A", R"(<c r="%1" t="str"><f>B2&amp;""</f></c>)", "Red 2: Ćelija Nalozi!A2"},
        {"J", R"(<c r="%1"><f t="shared" ref="J2:J3" si="0">100+189</f></c>)",
         "Red 2: Ćelija Nalozi!J2"},
        {"O", R"(<c r="%1"><f t="shared" si="0"/></c>)", "Red 2: Ćelija Nalozi!O2"},
        {"L", R"(<c r="%1"><f>5+5.5</f><v></v></c>)", "Red 2: Ćelija Nalozi!L2"},
        // a stored result counts
        {"L", R"(<c r="%1"><f>5+5.5</f><v>10.5</v></c>)", ""},
        {"E", R"(<c r="%1" t="str"><f>""</f><v></v></c>)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + c.cell);
        const QString file = dir.filePath(QStringLiteral("formula.xlsx"));
        pyworkbook::WriteZip(file,
                             {{QStringLiteral("[Content_Types].xml"), types},
                              {QStringLiteral("_rels/.rels"), rootRels},
                              {QStringLiteral("xl/workbook.xml"), workbook},
                              {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
                              {QStringLiteral("xl/worksheets/sheet1.xml"),
                               sheet(QString::fromLatin1(c.column), QString::fromLatin1(c.cell))}});
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(ImportError(file), message.isEmpty() ? message : message + kUncomputedAdvice);
    }
}

// A number under a date or percent format shows the user a date or a percent, not the number
// it holds: the amount column refuses it in both readers, naming the cell and what it shows.
TEST_F(ImportWorkbookFaultsTest, DatesAndPercentsInTheAmountColumnAreRefused)
{
    const QString date = QString::fromUtf8("Iznos je upisan kao datum, a ne kao broj.");
    const QString percent = QString::fromUtf8("Iznos je upisan kao procenat, a ne kao broj.");
    const struct {
        const char* file;
        const char* shown;
        QString rule;
    } cases[] = {
        {"datum-xlwt.xls", "15.3.2026", date},
        {"datum-openpyxl.xlsx", "2026-03-15", date},
        {"datum-libreoffice.xls", "2026-03-15", date},
        {"procenat-xlwt.xls", "1500.00%", percent},
        {"procenat-openpyxl.xlsx", "1500.00%", percent},
    };
    const qint64 before = Count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString error = ImportError(Fixture(c.file));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8("Red 2: Ćelija List1!L2 („")))
            << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("“): ") + c.rule)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.shown))) << error.toStdString();
    }
    EXPECT_EQ(Count(), before);
}

// Amounts from 10^9 to the limit in number cells import exactly, from both readers and from the
// program's own .xls export.
TEST_F(ImportWorkbookFaultsTest, LargeAmountsInNumberCellsImportExactly)
{
    const QList<double> amounts{9448233339.71, 999999999999.99, 123456789012.34, 1000000000.01};
    for (const char* file : {"veliki-iznosi-xlwt.xls", "veliki-iznosi-openpyxl.xlsx"}) {
        SCOPED_TRACE(file);
        const qint64 last = LastId();
        EXPECT_EQ(ImportError(Fixture(file)), QString());
        const auto rows = Imported(last);
        ASSERT_EQ(rows.size(), amounts.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].second, amounts[i]);
    }

    OrderRow order;
    order.id_vrste = 1;
    order.platilac = QStringLiteral("Firma\r\n\r\n\r\n");
    order.primalac = QStringLiteral("Druga firma\r\n\r\n\r\n");
    order.opis = QStringLiteral("Uplata\r\n\r\n\r\n");
    order.valuta = QStringLiteral("RSD");
    order.rn_pl = QStringLiteral("160-0000000012345-95");
    order.rn_pr = QStringLiteral("205-0000000000456-78");
    XlsWorkbook workbook = OrdersWorkbook::Start();
    for (int i = 0; i < amounts.size(); ++i) {
        order.iznos = amounts[i];
        OrdersWorkbook::AddOrder(workbook, i + 1, order);
    }
    const QString file = dir.filePath(QStringLiteral("izvoz.xls"));
    test::WriteFile(file, workbook.ToBytes());
    const qint64 last = LastId();
    EXPECT_EQ(ImportError(file), QString());
    const auto rows = Imported(last);
    ASSERT_EQ(rows.size(), amounts.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].second, amounts[i]);
}

// The text "-1.500,50" is a negative amount, not a grouping fault; the message names the cell.
TEST_F(ImportWorkbookFaultsTest, ATextAmountWithAMinusIsRefusedAsNegative)
{
    SKIP_WITHOUT_TOOL("python3");
    QJsonArray heading;
    for (const QString& text : OrdersWorkbook::Headings())
        heading.append(text);
    QJsonArray row{"Petar",
                   "Ulica 1",
                   "Niš",
                   "Uplata",
                   "",
                   "",
                   "Firma",
                   "Glavna 5",
                   "Beograd",
                   289,
                   "RSD",
                   "-1.500,50",
                   "160-12345-95",
                   97,
                   "12-345",
                   "205-0000000000456-78",
                   0,
                   "",
                   "Niš"};
    for (const char* format : {"xls", "xlsx"}) {
        SCOPED_TRACE(format);
        const QString file = dir.filePath(QStringLiteral("minus.") + QString::fromLatin1(format));
        pyworkbook::Write(file, QString::fromLatin1(format),
                          {QJsonArray{0, heading}, QJsonArray{1, row}});
        EXPECT_EQ(ImportError(file), QString::fromUtf8("Red 2: Ćelija Prvi!L2 („-1.500,50“): "
                                                       "Iznos ne može biti negativan."));
    }
}

// The first visible worksheet is read, not a hidden sheet or a chart sheet before it; a sheet
// can be chosen by name or by its number among the visible sheets.
TEST_F(ImportWorkbookFaultsTest, ReadsTheFirstVisibleWorksheetOrTheOneChosen)
{
    for (const char* file : {"listovi-openpyxl.xlsx", "listovi-xlwt.xls"}) {
        SCOPED_TRACE(file);
        const QString path = Fixture(file);
        const QList<SheetInfo> sheets = SheetCells::Sheets(path);
        QStringList described;
        for (const SheetInfo& s : sheets)
            described.append(QStringLiteral("%1 %2%3%4")
                                 .arg(s.name)
                                 .arg(s.visible)
                                 .arg(s.worksheet)
                                 .arg(s.hasData));
        const QString expected = QString::fromLatin1(file).endsWith(u"xlsx")
                                     ? QStringLiteral("Grafikon 100|Staro 010|Nalozi 111")
                                     : QStringLiteral("Staro 010|Nalozi 111");
        EXPECT_EQ(described.join(u'|'), expected);

        qint64 last = LastId();
        ExcelImport::ImportSummary summary =
            ExcelImport::ImportOrders(db, path, false, true, 1, {});
        EXPECT_EQ(summary.sheetName, QStringLiteral("Nalozi"));
        auto rows = Imported(last);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].first, QStringLiteral("Novi nalog"));

        last = LastId();
        summary = ExcelImport::ImportOrders(db, path, false, true, 1,
                                            {SheetCells::FindSheet(sheets, "staro"), false});
        EXPECT_EQ(summary.sheetName, QStringLiteral("Staro"));
        rows = Imported(last);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].first, QStringLiteral("Stari nalog"));
        // Counted among the visible sheets: the chart sheet of the .xlsx, the orders of the .xls.
        EXPECT_EQ(sheets[SheetCells::FindSheet(sheets, QStringLiteral("1"))].name,
                  QString::fromLatin1(file).endsWith(u"xlsx") ? QStringLiteral("Grafikon")
                                                              : QStringLiteral("Nalozi"));
    }
    const QList<SheetInfo> sheets = SheetCells::Sheets(Fixture("listovi-openpyxl.xlsx"));
    EXPECT_EQ(ImportError(Fixture("listovi-openpyxl.xlsx"),
                          {SheetCells::FindSheet(sheets, QStringLiteral("Grafikon")), false}),
              QString::fromUtf8("List „Grafikon“ nije radni list."));
    try {
        SheetCells::FindSheet(sheets, QStringLiteral("3"));
        ADD_FAILURE() << "a third visible sheet";
    } catch (const ZornikError& error) {
        EXPECT_EQ(
            error.message(),
            QString::fromUtf8("Radna sveska nema list „3“. Njeni listovi: Grafikon, Nalozi."));
    }

    // An instructions sheet before the orders: two visible worksheets hold data.
    QStringList withData;
    for (const SheetInfo& s : SheetCells::Sheets(Fixture("uputstvo-openpyxl.xlsx")))
        if (s.hasData)
            withData.append(s.name);
    EXPECT_EQ(withData, (QStringList{QStringLiteral("Uputstvo"), QStringLiteral("Nalozi")}));
}

// Rows hidden by hand or by an autofilter are imported as before and counted, or left out.
TEST_F(ImportWorkbookFaultsTest, HiddenRowsAreCountedAndCanBeLeftOut)
{
    for (const char* file : {"skriveni-redovi-openpyxl.xlsx", "skriveni-redovi-xlwt.xls",
                             "skriveni-redovi-libreoffice.xls"}) {
        SCOPED_TRACE(file);
        const QString path = Fixture(file);
        EXPECT_EQ(ExcelImport::HiddenRowCount(path, ExcelImport::Target::Orders, std::nullopt), 2);

        qint64 last = LastId();
        ExcelImport::ImportSummary summary =
            ExcelImport::ImportOrders(db, path, false, true, 1, {});
        EXPECT_EQ(summary.count, 4);
        EXPECT_EQ(summary.hiddenRows, 2);

        last = LastId();
        summary = ExcelImport::ImportOrders(db, path, false, true, 1, {std::nullopt, true});
        EXPECT_EQ(summary.count, 2);
        EXPECT_EQ(summary.hiddenRows, 2);
        const auto rows = Imported(last);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].first, QStringLiteral("Vidljiv"));
        EXPECT_EQ(rows[1].first, QStringLiteral("Vidljiv 2"));
    }
}

// An .xls number format longer than a spreadsheet allows is refused before any cell is
// formatted with it.
TEST_F(ImportWorkbookFaultsTest, AnOverlongXlsNumberFormatIsRefused)
{
    SKIP_WITHOUT_TOOL("python3");
    const QString file = dir.filePath(QStringLiteral("format.xls"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xlwt\n"
                                 "wb = xlwt.Workbook()\n"
                                 "ws = wb.add_sheet('List1')\n"
                                 "style = xlwt.easyxf(num_format_str='0.' + '0' * 1000)\n"
                                 "for r in range(1, 200):\n"
                                 "    ws.write(r, 11, 1.5, style)\n"
                                 "wb.save(sys.argv[1])\n"),
                  file});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(ImportError(file),
              QString::fromUtf8("Radna sveska ima format broja duži od 255 znakova."));
}

} // namespace
