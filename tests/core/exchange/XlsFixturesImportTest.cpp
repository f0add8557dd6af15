// Importing .xls workbooks written by LibreOffice, gnumeric and xlwt (the fixtures and the script
// that makes them are in tests/fixtures/exchange): formula results, display formats, the 1904
// date system, several sheets, long shared string tables, an Excel 95 workbook and a password.
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/exchange/ExcelImport.h"
#include "core/orders/OrderRow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class XlsFixturesImportTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { db.Open(test::NewDatabase(dir)); }

    QList<OrderRow> LastOrders(int count)
    {
        Statement q = db.Prepare(QStringLiteral("select %1 from nalozi order by id desc limit %2")
                                     .arg(OrderRowColumns())
                                     .arg(count));
        QList<OrderRow> orders;
        while (q.Next())
            orders.prepend(ReadOrderRow(q));
        return orders;
    }

    QTemporaryDir dir;
    Database db;
};

QString Fixture(const QString& name)
{
    return test::Fixture(QStringLiteral("exchange/") + name);
}

TEST_P(XlsFixturesImportTest, OrdersWithFormulasAndDisplayFormats)
{
    const QString file = Fixture(QStringLiteral("nalozi-%1.xls").arg(GetParam()));
    ASSERT_EQ(ExcelImport::ImportOrdersFromExcel(db, file, false, false, 1), 3);
    const QList<OrderRow> orders = LastOrders(3);
    ASSERT_EQ(orders.size(), 3);

    // "#,##0.00" amounts, a reference kept with its leading zeros by "0000000".
    EXPECT_EQ(orders[0].platilac,
              QString::fromUtf8("Petar Petrović\r\nKralja Petra 1\r\nNovi Sad\r\n"));
    EXPECT_DOUBLE_EQ(orders[0].iznos.toDouble(), 1000.25);
    EXPECT_EQ(orders[0].mod_1.toInt(), 97);
    EXPECT_EQ(orders[0].poz_1, QStringLiteral("0012345"));
    EXPECT_EQ(orders[0].sif_pl.toInt(), 289);
    EXPECT_EQ(orders[0].rn_pl, QStringLiteral("160-0000000012345-95"));
    EXPECT_EQ(orders[0].mesto, QString::fromUtf8("Niš"));

    // A sum, a text formula and a boolean formula arrive as their results.
    EXPECT_DOUBLE_EQ(orders[1].iznos.toDouble(), 1500.25);
    EXPECT_EQ(orders[1].opis, QString::fromUtf8("Račun br. 7\r\n\r\nTRUE\r\n"));

    // Dates as the cell shows them, a built-in date format, a percent, six leading-zero digits.
    EXPECT_EQ(orders[2].opis, QStringLiteral("Datumi\r\n15.03.2024\r\n15.3.24\r\n"));
    EXPECT_EQ(orders[2].primalac, QString::fromUtf8("ČIP d.o.o.\r\n2024-03-15\r\n3/15/2024\r\n"));
    // The source's built-in date format 14: gnumeric keeps the built-in id, which shows the
    // regional date; LibreOffice writes its own "m/d/yyyy" and xlwt the code "mm-dd-yy".
    const QMap<QString, QString> builtinDate{
        {"libreoffice", "3/15/2024"}, {"gnumeric", "15.3.2024."}, {"xlwt", "03-15-24"}};
    EXPECT_EQ(orders[2].platilac, QString::fromUtf8("Petar Petrović\r\n%1\r\nNovi Sad\r\n")
                                      .arg(builtinDate.value(QString::fromLatin1(GetParam()))));
    EXPECT_EQ(orders[2].poz_1, QStringLiteral("000042"));
    EXPECT_EQ(orders[2].poz_2, QStringLiteral("25%"));
    EXPECT_DOUBLE_EQ(orders[2].iznos.toDouble(), 99.5);
}

TEST_P(XlsFixturesImportTest, ClientsFromALongStringTable)
{
    const QString file = Fixture(QStringLiteral("komitenti-%1.xls").arg(GetParam()));
    ASSERT_EQ(ExcelImport::ImportClientsFromExcel(db, file, false), 150);
    Statement q =
        db.Prepare(QStringLiteral("select naziv, ptt from komitenti order by id desc limit 150"));
    for (int i = 149; i >= 0; --i) {
        ASSERT_TRUE(q.Next());
        ASSERT_EQ(q.Text(0),
                  QString::fromUtf8("Komitent čćžšđ – društvo sa ograničenom odgovornošću br. %1")
                      .arg(i, 3, 10, QLatin1Char('0')));
        ASSERT_EQ(q.Integer(1), 32000);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, XlsFixturesImportTest,
                         ::testing::Values("libreoffice", "gnumeric", "xlwt"));

TEST(XlsFixtures, DatesOfThe1904DateSystem)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    ASSERT_EQ(
        ExcelImport::ImportOrdersFromExcel(db, Fixture("nalozi-1904-xlwt.xls"), false, false, 1),
        3);
    Statement q = db.Prepare(QStringLiteral("select opis from nalozi order by id desc limit 1"));
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), QStringLiteral("Datumi\r\n15.03.2024\r\n15.3.24\r\n"));
}

TEST(XlsFixtures, ClientsOfAnExcel95WorkbookInItsCodePage)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    ASSERT_EQ(
        ExcelImport::ImportClientsFromExcel(db, Fixture("komitenti-excel95-gnumeric.xls"), false),
        1);
    Statement q = db.Prepare(
        QStringLiteral("select naziv, mesto, adresa, ptt from komitenti order by id desc limit 1"));
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), QString::fromUtf8("Žarko Šaban"));
    EXPECT_EQ(q.Text(1), QString::fromUtf8("Šabac"));
    EXPECT_EQ(q.Text(2), QString::fromUtf8("Müllerova 5"));
    EXPECT_EQ(q.Integer(3), 15000);
}

TEST(XlsFixtures, APasswordProtectedWorkbookIsRefused)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    EXPECT_EQ(test::MessageOf([&] {
                  ExcelImport::ImportOrdersFromExcel(db, Fixture("lozinka-libreoffice.xls"), false,
                                                     false, 1);
              }),
              QStringLiteral(
                  "Fajl je zaštićen lozinkom. Uklonite lozinku u Excel-u i pokušajte ponovo."));
}

} // namespace
