// Importing orders and clients from workbooks: the row checks, the stored values and the
// all-or-nothing inserts.
#include "core/exchange/ExcelImport.h"
#include "PythonWorkbook.h"
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/exchange/OrdersWorkbook.h"
#include "core/orders/OrderRow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ExcelImport::Target;

// A complete order row of columns A to S, with the named columns replaced.
QJsonArray OrderCells(const QMap<int, QJsonValue>& changes = {})
{
    // The index of a cell is its column: 0 is A, 11 the amount in L, 18 the place in S. The
    // account in M is in the short form and the one in P already in the full form, so one row
    // covers both. The row passes the checks as it stands, which lets a test spoil one cell and
    // get the fault of that cell alone.
    QJsonArray cells{"Petar Petrović",
                     "Kralja Petra 1",
                     "Novi Sad",
                     "Uplata",
                     "",
                     "",
                     "ČIP d.o.o.",
                     "Glavna 5",
                     "Beograd",
                     289,
                     "RSD",
                     1234.5,
                     "160-12345-95",
                     97,
                     "12-345",
                     "205-0000000000456-78",
                     0,
                     "",
                     "Niš"};
    // A key has to lie between 0 and 18, because QJsonArray does not grow on access by index.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        cells[it.key()] = it.value();
    return cells;
}

QJsonArray Heading()
{
    QJsonArray cells;
    for (const QString& heading : OrdersWorkbook::Headings())
        cells.append(heading);
    return cells;
}

class ExcelImportTest : public ::testing::Test {
protected:
    void SetUp() override { db.Open(test::NewDatabase(dir)); }

    // Each item of rows is a pair of the row index, counted from 0, and the cells of that row;
    // indexes left out stay empty rows on the sheet. Messages count rows from 1, so index 3 is
    // reported as row 4.
    QString Sheet(const QJsonArray& rows, const QString& format = QStringLiteral("xlsx"))
    {
        const QString path = dir.filePath(QStringLiteral("uvoz%1.%2").arg(++files).arg(format));
        pyworkbook::Write(path, format, rows);
        return path;
    }
    QString OrderSheet(const QList<QJsonArray>& orders)
    {
        QJsonArray rows{QJsonArray{0, Heading()}};
        for (int i = 0; i < orders.size(); ++i)
            rows.append(QJsonArray{i + 1, orders[i]});
        return Sheet(rows);
    }
    // An empty result means that the import went through, and its rows are then in the database.
    // Exceptions other than ZornikError pass on and fail the test.
    QString ImportError(const QString& file, int kind = 1, bool format = true,
                        bool allowWithoutNames = false)
    {
        try {
            ExcelImport::ImportOrdersFromExcel(db, file, allowWithoutNames, format, kind);
        } catch (const ZornikError& error) {
            return error.message();
        }
        return QString();
    }
    qint64 Count(const char* table)
    {
        Statement q = db.Prepare(QStringLiteral("select count(*) from %1").arg(table));
        q.Next();
        return q.Integer(0);
    }
    OrderRow LastOrder()
    {
        // The highest id counts as the newest row, so call this right after an import that stored
        // something; otherwise it returns an older row.
        Statement q = db.Prepare(QStringLiteral("select %1 from nalozi order by id desc limit 1")
                                     .arg(OrderRowColumns()));
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns an OrderRow.
        EXPECT_TRUE(q.Next());
        return ReadOrderRow(q);
    }

    // Declared before db and so destroyed after it: the Database object is gone before its folder
    // is removed.
    QTemporaryDir dir;
    Database db;
    int files = 0;
};

TEST_F(ExcelImportTest, StoresAnOrderRowInTheOrderShape)
{
    SKIP_WITHOUT_TOOL("python3");
    const qint64 before = Count("nalozi");
    for (const char* format : {"xls", "xlsx"}) {
        SCOPED_TRACE(format);
        const QString file = Sheet(
            QJsonArray{QJsonArray{0, Heading()}, QJsonArray{1, OrderCells({{4, "  drugi red\t"}})}},
            QString::fromLatin1(format));
        EXPECT_EQ(ExcelImport::ImportOrdersFromExcel(db, file, false, true, 1), 1);
        const OrderRow order = LastOrder();
        EXPECT_EQ(order.id_vrste, 1);
        EXPECT_EQ(order.platilac,
                  QStringLiteral("Petar Petrović\r\nKralja Petra 1\r\nNovi Sad\r\n"));
        // Three cells become three lines, each closed by CR LF, so the empty cell F still leaves
        // an empty line; the blanks and the tab around the text of E are cut off.
        EXPECT_EQ(order.opis, QStringLiteral("Uplata\r\ndrugi red\r\n\r\n"));
        EXPECT_EQ(order.primalac, QStringLiteral("ČIP d.o.o.\r\nGlavna 5\r\nBeograd\r\n"));
        EXPECT_EQ(order.sif_pl.toInt(), 289);
        EXPECT_EQ(order.valuta, QStringLiteral("RSD"));
        EXPECT_DOUBLE_EQ(order.iznos.toDouble(), 1234.5);
        EXPECT_EQ(order.mod_1.toInt(), 97);
        EXPECT_EQ(order.poz_1, QStringLiteral("12-345"));
        // The middle part is filled with zeros to 13 digits: 12345 becomes 0000000012345. The
        // recipient's account already has them and stays as it is.
        EXPECT_EQ(order.rn_pl, QStringLiteral("160-0000000012345-95"));
        EXPECT_EQ(order.mod_2.toInt(), 0);
        EXPECT_EQ(order.rn_pr, QStringLiteral("205-0000000000456-78"));
        EXPECT_EQ(order.mesto, QStringLiteral("Niš"));
        EXPECT_EQ(order.id_statusa, 1);
        EXPECT_FALSE(order.obrisan);
        EXPECT_FALSE(order.hitno);
        EXPECT_EQ(order.id_sablona, 0);
        EXPECT_FALSE(order.datum.has_value());
    }
    EXPECT_EQ(Count("nalozi"), before + 2);
}

// Every field the sheet carries comes back for each kind, payment slips included (their second
// account and reference too).
TEST_F(ExcelImportTest, ReadsBackTheExcelExport)
{
    OrderRow order;
    order.platilac = QStringLiteral("Đorđe\r\nUlica 1\r\nSubotica\r\n");
    order.opis = QStringLiteral("Račun 15\r\n\r\n\r\n");
    order.primalac = QStringLiteral("Firma\r\n\r\nKragujevac\r\n");
    order.sif_pl = 221;
    order.valuta = QStringLiteral("EUR");
    order.iznos = 98765.43;
    order.mod_1 = 11;
    order.poz_1 = QStringLiteral("0012-3");
    // Both accounts are already in the full form, because the import below runs with formatting
    // off and has to return them unchanged.
    order.rn_pl = QStringLiteral("160-0000000012345-95");
    order.mod_2 = 97;
    order.poz_2 = QStringLiteral("4711");
    order.rn_pr = QStringLiteral("205-0000000000456-78");
    order.mesto = QStringLiteral("Sombor");
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        order.id_vrste = kind;
        XlsWorkbook workbook = OrdersWorkbook::Start();
        OrdersWorkbook::AddOrder(workbook, 1, order);
        const QString file = dir.filePath(QStringLiteral("izvoz%1.xls").arg(kind));
        test::WriteFile(file, workbook.ToBytes());

        EXPECT_EQ(ExcelImport::ImportOrdersFromExcel(db, file, false, false, kind), 1);
        const OrderRow read = LastOrder();
        EXPECT_EQ(read.id_vrste, kind);
        for (auto [got, want] : {std::pair{read.platilac, order.platilac},
                                 {read.opis, order.opis},
                                 {read.primalac, order.primalac},
                                 {read.valuta, order.valuta},
                                 {read.poz_1, order.poz_1},
                                 {read.rn_pl, order.rn_pl},
                                 {read.poz_2, order.poz_2},
                                 {read.rn_pr, order.rn_pr},
                                 {read.mesto, order.mesto}})
            EXPECT_EQ(got, want);
        EXPECT_EQ(read.sif_pl.toInt(), 221);
        EXPECT_DOUBLE_EQ(read.iznos.toDouble(), 98765.43);
        EXPECT_EQ(read.mod_1.toInt(), 11);
        EXPECT_EQ(read.mod_2.toInt(), 97);
    }
}

TEST_F(ExcelImportTest, EveryFaultyRowStopsTheImportWithItsRowNumber)
{
    SKIP_WITHOUT_TOOL("python3");
    const QString controlMessage =
        QStringLiteral("Kontrolni broj tekućeg računa nije ispravan. Proverite ceo broj računa.");
    // A fault of one cell names it on the sheet ("Prvi") and what it shows.
    struct Case {
        QMap<int, QJsonValue> changes;
        int kind;
        QString message;
        const char* cell = nullptr; // column letter and shown text, "L 12.345"
    };
    // The last two cases tie model and reference together: 97 in N needs a text in O for kind 2,
    // and 97 in Q needs one in R for kind 1. The next test accepts the same gaps in P and R for
    // kind 2, so a rule changed for one kind has to be checked against both tables.
    const Case cases[] = {
        {{{0, ""}}, 1, "Nedostaje naziv platioca ili primaoca."},
        {{{6, " "}}, 1, "Nedostaje naziv platioca ili primaoca."},
        {{{3, ""}}, 1, "Nedostaje svrha plaćanja."},
        {{{11, 12.345}}, 1, "Iznos nije ispravan ili ima više od dve decimale.", "L 12.345"},
        {{{11, -5}}, 1, "Iznos nije ispravan ili ima više od dve decimale.", "L -5"},
        {{{11, 1e13}}, 1, "Iznos nije ispravan ili ima više od dve decimale.", "L 10000000000000"},
        {{{11, "12,345"}}, 1, ""},
        {{{9, 1000}}, 1, "Šifra plaćanja mora biti ceo broj od 0 do 999.", "J 1000"},
        {{{13, 100}}, 1, "Model zaduženja mora biti ceo broj od 0 do 99.", "N 100"},
        {{{16, "x"}}, 1, "Model odobrenja mora biti ceo broj od 0 do 99.", "Q x"},
        {{{10, "RS"}}, 1, "Nedostaje valuta ili ima neispravnu dužinu.", "K RS"},
        {{{10, "RSDRSD"}}, 1, "Nedostaje valuta ili ima neispravnu dužinu.", "K RSDRSD"},
        {{{12, ""}}, 2, "Nedostaje broj računa."},
        {{{15, ""}}, 1, "Nedostaje broj računa."},
        {{{12, "160-12345-96"}}, 1, controlMessage, "M 160-12345-96"},
        {{{15, "160-12345-96"}}, 1, controlMessage, "P 160-12345-96"},
        {{{14, ""}}, 2, "Uz uneti model mora postojati poziv na broj."},
        {{{16, 97}}, 1, "Uz uneti model mora postojati poziv na broj."},
    };
    const qint64 before = Count("nalozi");
    for (const Case& c : cases) {
        // A good order at row 2, an empty row 3, the faulty order at row 4.
        const QString file = Sheet(QJsonArray{QJsonArray{0, Heading()}, QJsonArray{1, OrderCells()},
                                              QJsonArray{3, OrderCells(c.changes)}});
        const QString error = ImportError(file, c.kind);
        SCOPED_TRACE(c.message.toStdString());
        // An empty message in the table means that only the row number is checked and the wording
        // is left open.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("Red 4: "))) << error.toStdString();
            continue;
        }
        QString cell;
        if (c.cell) {
            // For "L 12.345" the first character gives the column and the text from position 2 the
            // shown value, so the prefix names L4 and 12.345. Faults without a cell leave the
            // prefix empty.
            const QString spec = QString::fromUtf8(c.cell);
            cell = QString::fromUtf8("Ćelija Prvi!%1 („%2“): ")
                       .arg(spec.left(1) + QStringLiteral("4"), spec.mid(2));
        }
        EXPECT_EQ(error, QStringLiteral("Red 4: ") + cell + c.message);
    }
    // Each of these files also held a good order at row 2, so an unchanged count proves that it
    // was not kept.
    EXPECT_EQ(Count("nalozi"), before);
}

TEST_F(ExcelImportTest, AcceptedVariantsOfTheCells)
{
    SKIP_WITHOUT_TOOL("python3");
    struct Case {
        QMap<int, QJsonValue> changes;
        int kind;
        bool format;
        bool allowWithoutNames;
        double amount;
        QString currency;
        QString account;
    };
    // Text with a point for thousands and a comma for decimals is read as a number, and a null
    // amount cell counts as 0. The currency keeps its letters as typed. With formatting off,
    // 160-12345-96 is stored in the short form and with wrong check digits; with formatting on,
    // the test above has it refused. Kind 2 takes a row without the recipient's account, and
    // without a reference for its model 97.
    const Case cases[] = {
        {{{11, "1.234,56"}}, 1, true, false, 1234.56, "RSD", "160-0000000012345-95"},
        {{{11, QJsonValue()}}, 1, true, false, 0, "RSD", "160-0000000012345-95"},
        {{{10, "rsd"}, {11, 0.07}}, 1, true, false, 0.07, "rsd", "160-0000000012345-95"},
        {{{12, "160-12345-96"}}, 1, false, false, 1234.5, "RSD", "160-12345-96"},
        {{{15, ""}, {16, 97}}, 2, true, false, 1234.5, "RSD", "160-0000000012345-95"},
        {{{0, ""}, {6, ""}}, 1, true, true, 1234.5, "RSD", "160-0000000012345-95"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency.toStdString() + " " + c.account.toStdString());
        const QString file = OrderSheet({OrderCells(c.changes)});
        EXPECT_EQ(
            ExcelImport::ImportOrdersFromExcel(db, file, c.allowWithoutNames, c.format, c.kind), 1);
        const OrderRow order = LastOrder();
        EXPECT_EQ(order.id_vrste, c.kind);
        EXPECT_DOUBLE_EQ(order.iznos.toDouble(), c.amount);
        EXPECT_EQ(order.valuta, c.currency);
        EXPECT_EQ(order.rn_pl, c.account);
    }
}

// A line break inside a cell (Alt+Enter): in the three-line texts the next line takes it when its
// own cell is empty, otherwise it becomes a blank, as in every one-line field. Never a fourth line.
TEST_F(ExcelImportTest, LineBreaksInsideCells)
{
    SKIP_WITHOUT_TOOL("python3");
    struct Case {
        QMap<int, QJsonValue> changes;
        const char* payer;
        const char* purpose;
        const char* place;
    };
    // In the third case one cell holds four lines while B and C are empty: a and b take a line
    // each and the rest is joined on the last one as "c d". In the fourth the empty line inside D
    // is dropped and "po računu" takes the free second line, before x from F. In the fifth only E
    // is free, so b and c share it and z keeps its place.
    const Case cases[] = {
        {{{0, "Petar\nPetrović"}},
         "Petar Petrović\r\nKralja Petra 1\r\nNovi Sad\r\n",
         "Uplata\r\n\r\n\r\n",
         "Niš"},
        {{{0, "Petar Petrović\r\nUlica 1\nNovi Sad"}, {1, ""}, {2, ""}},
         "Petar Petrović\r\nUlica 1\r\nNovi Sad\r\n",
         "Uplata\r\n\r\n\r\n",
         "Niš"},
        {{{0, "a\nb\nc\nd"}, {1, ""}, {2, ""}}, "a\r\nb\r\nc d\r\n", "Uplata\r\n\r\n\r\n", "Niš"},
        {{{2, "21000\nNovi Sad"}, {3, "Uplata\n\n po računu "}, {5, "x"}},
         "Petar Petrović\r\nKralja Petra 1\r\n21000 Novi Sad\r\n",
         "Uplata\r\npo računu\r\nx\r\n",
         "Niš"},
        {{{3, "a\nb\nc"}, {4, ""}, {5, "z"}, {18, "Novi\r\nSad"}},
         "Petar Petrović\r\nKralja Petra 1\r\nNovi Sad\r\n",
         "a\r\nb c\r\nz\r\n",
         "Novi Sad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        // ASSERT ends the test here, because after a failed import LastOrder would return the
        // order of the case before.
        ASSERT_EQ(ExcelImport::ImportOrdersFromExcel(db, OrderSheet({OrderCells(c.changes)}), false,
                                                     true, 1),
                  1);
        const OrderRow order = LastOrder();
        EXPECT_EQ(order.platilac, QString::fromUtf8(c.payer));
        EXPECT_EQ(order.opis, QString::fromUtf8(c.purpose));
        EXPECT_EQ(order.mesto, QString::fromUtf8(c.place));
    }
    EXPECT_EQ(
        ExcelImport::ImportClientsFromExcel(
            db, Sheet(QJsonArray{QJsonArray{0, QJsonArray{"Prvi\nd.o.o.", "Novi\nSad"}}}), false),
        1);
    Statement q =
        db.Prepare(QStringLiteral("select naziv, mesto from komitenti order by id desc limit 1"));
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), QStringLiteral("Prvi d.o.o."));
    EXPECT_EQ(q.Text(1), QStringLiteral("Novi Sad"));
}

TEST_F(ExcelImportTest, HeadingRowEmptyRowsAndTheRowLimit)
{
    SKIP_WITHOUT_TOOL("python3");
    const qint64 before = Count("nalozi");
    // The first row is always the heading, even when it holds an order.
    EXPECT_EQ(ExcelImport::ImportOrdersFromExcel(
                  db, Sheet(QJsonArray{QJsonArray{0, OrderCells()}, QJsonArray{4, OrderCells()}}),
                  false, true, 1),
              1);
    EXPECT_EQ(ExcelImport::ImportOrdersFromExcel(db, OrderSheet({}), false, true, 1), 0);
    // Index 100000 is the 100,000th row below the heading and the last one allowed.
    EXPECT_EQ(ExcelImport::ImportOrdersFromExcel(
                  db, Sheet(QJsonArray{QJsonArray{0, Heading()}, QJsonArray{100000, OrderCells()}}),
                  false, true, 1),
              1);
    // One row further the file is refused although it has a single filled row below the heading:
    // the limit goes by position, not by the number of orders. That row has only one cell and is
    // no complete order, yet the limit is what gets reported.
    EXPECT_EQ(ImportError(
                  Sheet(QJsonArray{QJsonArray{0, Heading()}, QJsonArray{100001, QJsonArray{"x"}}})),
              QStringLiteral("Uvoz podržava najviše 100000 redova po fajlu."));
    // The sheet itself is good, so the message can only come from the kind; 0 and 4 are the values
    // just outside 1 to 3.
    EXPECT_EQ(ImportError(OrderSheet({OrderCells()}), 0),
              QStringLiteral("Izaberite vrstu naloga."));
    EXPECT_EQ(ImportError(OrderSheet({OrderCells()}), 4),
              QStringLiteral("Izaberite vrstu naloga."));
    EXPECT_EQ(Count("nalozi"), before + 2);
}

TEST_F(ExcelImportTest, AFailingInsertLeavesNoRowOfTheImport)
{
    SKIP_WITHOUT_TOOL("python3");
    // The trigger refuses an order by its place. ABORT undoes just the failing statement and
    // leaves an open transaction open, so the four orders inserted before it go away only if the
    // import itself rolls them back.
    db.ExecuteScript(
        QStringLiteral("CREATE TRIGGER odbij BEFORE INSERT ON nalozi WHEN NEW.mesto = 'pad' "
                       "BEGIN SELECT RAISE(ABORT, 'odbijeno'); END;"));
    const qint64 before = Count("nalozi");
    QList<QJsonArray> orders(4, OrderCells());
    // The fifth order is on sheet row 6, after the heading and rows 2 to 5, which gives the number
    // in the message.
    orders.append(OrderCells({{18, "pad"}}));
    // A database failure is no fault of the file: the message says so and gives no advice to
    // correct the workbook.
    try {
        ExcelImport::ImportOrdersFromExcel(db, OrderSheet(orders), false, true, 1);
        ADD_FAILURE();
    } catch (const ZornikError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Red 6: upis nije uspeo. Greška baze podataka: odbijeno"));
        EXPECT_EQ(ExcelImport::NotImportedLine(error, true), QStringLiteral("Uvoz nije izvršen."));
    }
    EXPECT_EQ(Count("nalozi"), before);
    // The connection is usable afterwards and the savepoint is gone.
    EXPECT_EQ(ExcelImport::ImportOrdersFromExcel(db, OrderSheet({OrderCells()}), false, true, 1),
              1);
    EXPECT_EQ(Count("nalozi"), before + 1);
}

TEST_F(ExcelImportTest, ClientsWithAndWithoutHeading)
{
    SKIP_WITHOUT_TOOL("python3");
    const qint64 before = Count("komitenti");
    // Index 2 is left out and makes an empty row, which is passed over; with the heading not
    // counted either, 2 clients remain.
    const QString withHeading = Sheet(QJsonArray{
        QJsonArray{0, QJsonArray{"Naziv", "Mesto", "Adresa", "Račun", "PTT"}},
        QJsonArray{1, QJsonArray{"Prvi d.o.o.", "Niš", "Obilićev venac 2", "160-12345-95", 18000}},
        QJsonArray{3, QJsonArray{"Bez računa", "", "", "", ""}}});
    EXPECT_EQ(ExcelImport::ImportClientsFromExcel(db, withHeading, true), 2);
    // Nazivi is close to the heading word Naziv but has to be imported as a client. With false the
    // account is stored as typed, wrong check digits included.
    const QString withoutHeading =
        Sheet(QJsonArray{QJsonArray{0, QJsonArray{"Nazivi", "Beograd", "", "160-12345-96", 11000}}},
              QStringLiteral("xls"));
    EXPECT_EQ(ExcelImport::ImportClientsFromExcel(db, withoutHeading, false), 1);
    EXPECT_EQ(Count("komitenti"), before + 3);

    // The newest row comes first, so want lists the three clients in reverse order of import.
    Statement q = db.Prepare(QStringLiteral("select naziv,mesto,adresa,br_rn,id_rn,lista_rn,ptt "
                                            "from komitenti order by id desc limit 3"));
    // lista_rn repeats the account and closes it with CR LF, which leaves a lone line break for a
    // client without an account. An empty postal code is stored as 0.
    const QList<QStringList> want{
        {"Nazivi", "Beograd", "", "160-12345-96", "0", "160-12345-96\r\n", "11000"},
        {"Bez računa", "", "", "", "0", "\r\n", "0"},
        {"Prvi d.o.o.", "Niš", "Obilićev venac 2", "160-0000000012345-95", "0",
         "160-0000000012345-95\r\n", "18000"}};
    for (const QStringList& row : want) {
        ASSERT_TRUE(q.Next());
        for (int col = 0; col < row.size(); ++col)
            EXPECT_EQ(q.Text(col), row[col]) << col;
    }

    struct Case {
        QJsonArray cells;
        QString message;
    };
    // 1000000 is one above the highest postal code allowed. The last case has the account that was
    // stored above with false; here true turns the check on.
    const Case faults[] = {
        {QJsonArray{"", "Niš"}, "Red 2: Nedostaje naziv komitenta."},
        {QJsonArray{"Treći", "", "", "", 1000000},
         "Red 2: Ćelija Prvi!E2 („1000000“): Poštanski broj mora biti ceo broj od 0 do 999999."},
        {QJsonArray{"Treći", "", "", "160-12345-96"},
         "Red 2: Ćelija Prvi!D2 („160-12345-96“): Kontrolni broj tekućeg računa nije ispravan. "
         "Proverite ceo broj računa."},
    };
    for (const Case& c : faults) {
        const QString file =
            Sheet(QJsonArray{QJsonArray{0, QJsonArray{"Dobar"}}, QJsonArray{1, c.cells}});
        try {
            ExcelImport::ImportClientsFromExcel(db, file, true);
            ADD_FAILURE() << c.message.toStdString();
        } catch (const ZornikError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
    // Still only the three clients from the first part: the files with a fault stored nothing, the
    // row with Dobar included.
    EXPECT_EQ(Count("komitenti"), before + 3);
}

} // namespace
