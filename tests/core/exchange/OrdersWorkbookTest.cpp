// The Excel export of the order list: the orders of the list's filter in the fixed layout.
#include "core/exchange/OrdersWorkbook.h"
#include "ExchangeTestData.h"
#include "TestSupport.h"
#include "core/exchange/ExcelImport.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The alignment expected in the third element of a cell for columns J and L, which hold sif_pl and
// iznos. The headings and all other cells are expected with 0, the mod_1 and mod_2 numbers
// included.
constexpr int kRight = 3;

// Builds the expected form of a text cell as [type, value, alignment], the shape in which
// ReadWithXlrd gives the rows. An empty text is expected with type 0, xlrd's empty cell, and not
// as a text cell of length zero, so "" in the rows below means that nothing was written there.
QJsonArray Text(const char* text)
{
    const QString value = QString::fromUtf8(text);
    return value.isEmpty() ? QJsonArray{0, "", 0} : QJsonArray{1, value, 0};
}
// Builds the expected form of a number cell, with type 2. Unlike an empty text, a zero stays a
// real cell: Number(0) expects a written 0 and would not match a blank.
QJsonArray Number(double value, int alignment = 0)
{
    return QJsonArray{2, value, alignment};
}

// googletest creates a new fixture object for each test, so each one starts with its own folder
// and the same seven orders. The tests rely on the insertion order: the first three orders are the
// ones listed, and the second has id 2.
class OrdersWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = test::NewDatabase(dir);
        Database db;
        db.Open(database);
        // Used for mod_2 here and for sif_pl and mod_1 in the second order. The expected rows show
        // such fields as the number 0, not as blank cells.
        const QVariant null;
        // At the bank, kind 1, no date: the list below shows these three.
        exchangetest::InsertOrder(
            db, {{"id_statusa", 2},
                 {"platilac",
                  QString::fromUtf8("Petar Petrović\r\nKralja Petra 1\r\n21000 Novi Sad\r\n")},
                 {"opis", QString::fromUtf8("Uplata\r\nza decembar\r\n")},
                 {"primalac", QString::fromUtf8("ČIP d.o.o.\r\n Glavna 5 \r\n11000 Beograd\r\n")},
                 {"sif_pl", 289},
                 {"valuta", "RSD"},
                 {"iznos", 1234.56},
                 {"mod_1", 97},
                 {"poz_1", "12-345"},
                 {"rn_pl", "160-0000000000123-45"},
                 {"mod_2", null},
                 {"poz_2", ""},
                 {"rn_pr", "205-0000000000456-78"},
                 {"mesto", QString::fromUtf8("Niš")}});
        // Mixes the line breaks \n, \r and \r\n within one text. The layout has three columns for
        // opis, so the fourth line, Četvrti, is not exported. The amount has four decimals to show
        // the rounding: 1234.5678 is expected as 1234.57.
        exchangetest::InsertOrder(db, {{"id_statusa", 2},
                                       {"platilac", QString::fromUtf8("Đorđe Šćepanović")},
                                       {"opis", "Prvi\nDrugi\rTreći\r\nČetvrti\r\n"},
                                       {"sif_pl", null},
                                       {"valuta", "EUR"},
                                       {"iznos", 1234.5678},
                                       {"mod_1", null},
                                       {"mod_2", 11},
                                       {"poz_2", "999"}});
        // Gives hardly any fields, to show what the rest become: RSD as the currency, 0 for the
        // numbers and blanks for the texts. The negative amount must keep its sign.
        exchangetest::InsertOrder(db, {{"id_statusa", 2}, {"platilac", "Treći"}, {"iznos", -0.5}});
        // Not in that list: another status, another kind, a deleted order, a dated order.
        exchangetest::InsertOrder(db, {{"id_statusa", 1}, {"platilac", "U pripremi"}});
        exchangetest::InsertOrder(db,
                                  {{"id_statusa", 2}, {"id_vrste", 2}, {"platilac", "Vrsta 2"}});
        // AtTheBank sets nothing about deleted orders, so the list has to leave this one out by
        // itself.
        exchangetest::InsertOrder(db, {{"id_statusa", 2}, {"obrisan", 1}, {"platilac", "Obrisan"}});
        exchangetest::InsertOrder(db,
                                  {{"id_statusa", 2}, {"datum", 2461000.5}, {"platilac", "Datum"}});
    }

    // The filter that picks the first three orders. Each field keeps out one of the others: kindId
    // the order of kind 2, statusId the one with status 1, and withoutDate the one with a date.
    // Dropping a field here would add a row to the export.
    static OrdersFilter AtTheBank()
    {
        OrdersFilter filter;
        filter.kindId = 1;
        filter.statusId = 2;
        filter.withoutDate = true;
        return filter;
    }

    // Saves the orders of the filter through a database object of its own and returns what xlrd
    // reads back, with the keys "sheets" and "rows". The file name is fixed, so a second call
    // within a test replaces the first file, and a test can read nalozi.xls again after the call.
    QJsonObject Export(const OrdersFilter& filter)
    {
        Database db;
        db.Open(database);
        const QString file = dir.filePath(QStringLiteral("nalozi.xls"));
        OrdersWorkbook::Save(db, filter, file);
        return exchangetest::ReadWithXlrd(file);
    }

    // Holds the database and the exported files, and deletes them with the folder when the fixture
    // is destroyed.
    QTemporaryDir dir;
    QString database;
};

// The 19 columns in order: three lines each of platilac, opis and primalac, then sif_pl, the
// currency and the amount, then rn_pl, mod_1 and poz_1, then rn_pr, mod_2 and poz_2, and last
// mesto. The line break that ends a text makes no line of its own, and the two lines of opis leave
// its third column blank. The spaces around "Glavna 5" are kept.
const QJsonArray kFirstOrder{Text("Petar Petrović"),
                             Text("Kralja Petra 1"),
                             Text("21000 Novi Sad"),
                             Text("Uplata"),
                             Text("za decembar"),
                             Text(""),
                             Text("ČIP d.o.o."),
                             Text(" Glavna 5 "),
                             Text("11000 Beograd"),
                             Number(289, kRight),
                             Text("RSD"),
                             Number(1234.56, kRight),
                             Text("160-0000000000123-45"),
                             Number(97),
                             Text("12-345"),
                             Text("205-0000000000456-78"),
                             Number(0),
                             Text(""),
                             Text("Niš")};
// The single line of platilac fills its first column and leaves two blank. The opis is cut at each
// kind of line break, giving Prvi, Drugi and Treći.
const QJsonArray kSecondOrder{Text("Đorđe Šćepanović"),
                              Text(""),
                              Text(""),
                              Text("Prvi"),
                              Text("Drugi"),
                              Text("Treći"),
                              Text(""),
                              Text(""),
                              Text(""),
                              Number(0, kRight),
                              Text("EUR"),
                              Number(1234.57, kRight),
                              Text(""),
                              Number(0),
                              Text(""),
                              Text(""),
                              Number(11),
                              Text("999"),
                              Text("")};
const QJsonArray kThirdOrder{Text("Treći"), Text(""),          Text(""),    Text(""),
                             Text(""),      Text(""),          Text(""),    Text(""),
                             Text(""),      Number(0, kRight), Text("RSD"), Number(-0.5, kRight),
                             Text(""),      Number(0),         Text(""),    Text(""),
                             Number(0),     Text(""),          Text("")};

TEST_F(OrdersWorkbookTest, TheOrdersOfTheListInTheFixedLayout)
{
    SKIP_WITHOUT_TOOL("python3");
    const QJsonObject book = Export(AtTheBank());
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray{"Upit"});
    const QJsonArray rows = book["rows"].toArray();
    // The heading row and the three orders of the filter.
    ASSERT_EQ(rows.size(), 4);
    QJsonArray headings;
    for (const QString& heading : OrdersWorkbook::Headings())
        headings.append(QJsonArray{1, heading, 0});
    EXPECT_EQ(rows[0], headings);
    // The loop above compares the file with the program's own list, so a changed heading would
    // pass it. These two checks fix the spelling itself: the first heading has an en dash between
    // spaces, the second a plain hyphen.
    EXPECT_EQ(headings[0][1], QString::fromUtf8("Platilac \u2013 naziv"));
    EXPECT_EQ(headings[1][1], QString::fromUtf8("Platilac-adresa"));
    EXPECT_EQ(rows[1], kFirstOrder);
    EXPECT_EQ(rows[2], kSecondOrder);
    EXPECT_EQ(rows[3], kThirdOrder);

    // Reads the same file with a second program, so the result does not rest on xlrd alone.
    const QList<QStringList> csv =
        exchangetest::ConvertWithSsconvert(dir.filePath(QStringLiteral("nalozi.xls")));
    ASSERT_EQ(csv.size(), 4);
    EXPECT_EQ(csv[0], OrdersWorkbook::Headings());
    EXPECT_EQ(csv[1].mid(0, 9),
              (QStringList{QString::fromUtf8("Petar Petrović"), "Kralja Petra 1", "21000 Novi Sad",
                           "Uplata", "za decembar", "", QString::fromUtf8("ČIP d.o.o."),
                           " Glavna 5 ", "11000 Beograd"}));
    // The amount is compared as a number, so the way ssconvert writes its digits does not matter
    // as long as the value is 1234.57.
    EXPECT_EQ(csv[2][11].toDouble(), 1234.57);
}

// An amount stored as text (typed the way the list shows it) is refused, not written as 0.
TEST_F(OrdersWorkbookTest, AnAmountThatIsNoNumberIsRefusedAndNothingWritten)
{
    Database db;
    db.Open(database);
    // SQLite keeps a value as text when it cannot turn it into a number, so the amount is stored
    // with its point and comma.
    db.ExecuteScript(QStringLiteral("UPDATE nalozi SET iznos='1.500,50' WHERE id=2"));
    const QString path = dir.filePath(QStringLiteral("nalozi.xls"));
    try {
        OrdersWorkbook::Save(db, AtTheBank(), path);
        // Reached only when Save throws nothing. FAIL() records the failure and leaves the test,
        // and the handler below does not catch it.
        FAIL() << "saved";
    } catch (const ZornikError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Nalog 2: iznos nije broj."));
    }
    // Order 1 comes first and is valid, so a writer that put rows into the file as it went would
    // leave a partial workbook here. The folder is new for each test, so no earlier export can be
    // found under this name.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(OrdersWorkbookTest, LimitAndSearchOfTheList)
{
    SKIP_WITHOUT_TOOL("python3");
    OrdersFilter filter = AtTheBank();
    // The limit counts orders and not the heading row: 2 gives three rows, the last of them the
    // second order.
    filter.limit = 2;
    QJsonArray rows = Export(filter)["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2], kSecondOrder);

    filter.limit = -1;
    // The search text is in lower case and the name is Đorđe Šćepanović, so the match must ignore
    // case for Serbian letters too and must find text inside a field, not just at its start.
    filter.search = QString::fromUtf8("šćep");
    rows = Export(filter)["rows"].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], kSecondOrder);

    // An empty list still writes the heading row.
    filter.search = QStringLiteral("nema takvog");
    rows = Export(filter)["rows"].toArray();
    ASSERT_EQ(rows.size(), 1);
}

// Many orders: their strings fill several SST and CONTINUE records.
TEST_F(OrdersWorkbookTest, CommandLineWithManyOrders)
{
    SKIP_WITHOUT_TOOL("python3");
    {
        Database db;
        db.Open(database);
        // Status 3 keeps these orders apart from those of SetUp, which have status 1 or 2. A
        // single arg(i) replaces both %1 marks, so the name and the address of an order carry the
        // same number.
        for (int i = 0; i < 400; ++i)
            exchangetest::InsertOrder(
                db, {{"id_statusa", 3},
                     {"platilac", QString::fromUtf8("Žarko Čolić %1\r\nUlica Đure Đakovića %1\r\n"
                                                    "11000 Beograd\r\n")
                                      .arg(i)},
                     {"iznos", i + 0.01}});
    }
    const QString file = dir.filePath(QStringLiteral("cli.xls"));
    // The options say the same as an OrdersFilter with kind 1, status 3 and no date.
    test::CliResult result = test::RunCli({"--db", database, "export-xls", "--kind", "1",
                                           "--status", "3", "--no-date", "--out", file});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray rows = exchangetest::ReadWithXlrd(file)["rows"].toArray();
    ASSERT_EQ(rows.size(), 401);
    // Row 0 holds the headings, so order i is in row i + 1; order 7, for example, is in row 8 with
    // the amount 7.01. The assertions end the test at the first difference instead of reporting
    // hundreds.
    for (int i = 0; i < 400; ++i) {
        const QJsonArray row = rows[i + 1].toArray();
        ASSERT_EQ(row[0], Text(QString::fromUtf8("Žarko Čolić %1").arg(i).toUtf8().constData()));
        ASSERT_EQ(row[1],
                  Text(QString::fromUtf8("Ulica Đure Đakovića %1").arg(i).toUtf8().constData()));
        ASSERT_EQ(row[11], Number(i + 0.01, kRight));
    }
    EXPECT_EQ(exchangetest::ConvertWithSsconvert(file).size(), 401);

    // Writes over the file of the first run. The second order has Treći in its opis and comes
    // earlier in the list, yet the first row must be the third order, so a search that also
    // covered opis would fail here.
    result = test::RunCli({"--db", database, "export-xls", "--kind", "1", "--status", "2",
                           "--no-date", "--search", "Treći", "--out", file});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(exchangetest::ReadWithXlrd(file)["rows"].toArray().at(1), kThirdOrder);

    // Three calls that must end with exit code 2: one without an output file, one with neither a
    // status nor a choice of dates, and one that asks for no date and a range of dates at once.
    for (const QStringList& refused :
         {QStringList{"export-xls", "--kind", "1", "--status", "2"},
          QStringList{"export-xls", "--kind", "1", "--out", file},
          QStringList{"export-xls", "--kind", "1", "--status", "2", "--no-date", "--from",
                      "2026-01-01", "--to", "2026-02-01", "--out", file}}) {
        result = test::RunCli(QStringList{"--db", database} + refused);
        EXPECT_EQ(result.exitCode, 2) << refused.join(' ').toStdString();
    }
}

// The largest list a sheet holds, 65,535 orders, each with texts of its own: about 200,000
// different texts, so the string table and its index go far past one record and past 16 bits.
// Every reader must read every cell.
TEST_F(OrdersWorkbookTest, AFullSheetOfDifferentTextsReadsBackEverywhere)
{
    SKIP_WITHOUT_TOOL("python3");
    SKIP_WITHOUT_TOOL("ssconvert");
    // One row of the sheet goes to the headings.
    constexpr int kOrders = XlsWorkbook::kMaxRows - 1;
    {
        Database db;
        db.Open(database);
        // One statement creates all the orders, which is far quicker than a call for each. The
        // recursion starts at 0 and adds 1 while i is below kOrders - 1, so i runs from 0 to
        // kOrders - 1. Each order gets three texts of its own, in platilac, its address line and
        // opis, while the other texts repeat.
        db.ExecuteScript(
            QString::fromUtf8("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < %1) "
                              "INSERT INTO nalozi (id_vrste, id_statusa, obrisan, hitno, platilac, "
                              "primalac, opis, valuta, iznos, rn_pl, rn_pr, poz_1, poz_2, mesto) "
                              "SELECT 1, 3, 0, 0, 'Platilac čćž ' || i || char(13, 10) || "
                              "'Adresa ' || i || char(13, 10) || 'Mesto' || char(13, 10), "
                              "'Primalac' || char(13, 10), 'Svrha ' || i || char(13, 10), 'RSD', "
                              "i + 0.5, '160-0000000012345-95', '205-0000000000456-78', '', '', "
                              "'' FROM n")
                .arg(kOrders - 1));
    }
    const QString file = dir.filePath(QStringLiteral("puna.xls"));
    const test::CliResult result = test::RunCli({"--db", database, "export-xls", "--kind", "1",
                                                 "--status", "3", "--no-date", "--out", file});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    // Columns A, B, D and L of each order row as a reader gives them.
    const auto check = [&](const char* reader, const QList<QStringList>& rows) {
        SCOPED_TRACE(reader);
        // A reader may return more rows than were written. The loop at the end accepts them if
        // they are blank.
        ASSERT_GE(rows.size(), kOrders + 1);
        EXPECT_EQ(rows[0], OrdersWorkbook::Headings());
        for (int i = 0; i < kOrders; ++i) {
            const QStringList& row = rows[i + 1];
            // Twelve cells are needed because the amount has index 11. The message gives the row
            // as a spreadsheet numbers it: order 0 is in row 2.
            ASSERT_GE(row.size(), 12) << "row " << i + 2;
            ASSERT_EQ(row[0], QString::fromUtf8("Platilac čćž %1").arg(i)) << "row " << i + 2;
            ASSERT_EQ(row[1], QStringLiteral("Adresa %1").arg(i)) << "row " << i + 2;
            ASSERT_EQ(row[3], QStringLiteral("Svrha %1").arg(i)) << "row " << i + 2;
            ASSERT_EQ(row[11].toDouble(), i + 0.5) << "row " << i + 2;
        }
        for (qsizetype extra = kOrders + 1; extra < rows.size(); ++extra)
            EXPECT_EQ(rows[extra].join(QString()), QString()) << reader;
    };
    check("xlrd", exchangetest::ReadTextsWithXlrd(file));
    check("ssconvert", exchangetest::ConvertWithSsconvert(file));
    // This check is left out when the conversion gives no result.
    if (const auto libreOffice = exchangetest::ConvertWithLibreOffice(file))
        check("LibreOffice", *libreOffice);

    // Takes the exported file back in through the import, into a second database with its own name
    // beside the one of the fixture.
    Database imported;
    imported.Open(test::NewDatabase(dir, QStringLiteral("uvoz.db")));
    EXPECT_EQ(ExcelImport::ImportOrdersFromExcel(imported, file, false, false, 1), kOrders);
    Statement q =
        imported.Prepare(QStringLiteral("select platilac, opis, iznos from nalozi order by id"));
    for (int i = 0; i < kOrders; ++i) {
        ASSERT_TRUE(q.Next());
        // The import ends each of the three columns of a text with a line break. The three lines
        // of platilac therefore come back as they were, but the opis "Svrha 7\r\n" returns as
        // "Svrha 7\r\n\r\n\r\n", with two blank lines from its blank columns.
        ASSERT_EQ(q.Text(0), QString::fromUtf8("Platilac čćž %1\r\nAdresa %1\r\nMesto\r\n").arg(i));
        ASSERT_EQ(q.Text(1), QStringLiteral("Svrha %1\r\n\r\n\r\n").arg(i));
        ASSERT_EQ(q.Real(2), i + 0.5);
    }
}

} // namespace
