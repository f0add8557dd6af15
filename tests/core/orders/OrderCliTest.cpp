/*
 * Runs the command-line program against a small database and checks exit codes and exact printed
 * text. SetUp writes four orders through the library and closes the database, and the program then
 * opens the same file by its path. In these tests exit code 0 means success, 1 a refused value
 * with a message, and 2 wrong usage. Orders get the ids 1 to 4 in the order they are added, which
 * later tests rely on.
 */
#include "OrderFixture.h"
#include "core/data/StoredDate.h"
#include "core/orders/OrderWrites.h"

#include <gtest/gtest.h>

namespace {

// The expected texts are Serbian in Latin script, so the locale is fixed for the run and not taken
// from the machine.
const QStringList kSerbian = {QStringLiteral("LC_ALL=sr_RS.UTF-8@latin")};

class OrderCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = test::NewDatabase(dir);
        // A local object: it is gone when SetUp ends, before the program opens the file.
        Database db;
        db.Open(path);
        // One minute before midnight: rounding the time up would move this order to 1 June.
        const double lateMay31 =
            StoredDate::ToJulianDay(QDateTime(QDate(2024, 5, 31), QTime(23, 59)));
        test::AddStoredOrder(db, 1, 1, "PETROVIC\r\nUlica 1\r\nBeograd\r\n", "", lateMay31, 1000,
                             "RSD", 221);
        // The same day is stored three ways: a Julian day with a time, the day number 45443, and
        // ISO text on the next line. The list must find and print them alike.
        test::AddStoredOrder(db, 1, 1, QString::fromUtf8("PETROVIĆ\r\n"), "", 45443.0, 1000);
        test::AddStoredOrder(db, 1, 1, "Jovan\r\n", "", QStringLiteral("2024-05-31"), 50, "EUR");
        // No date and no currency, for the --no-date list and the total without a currency.
        test::AddStoredOrder(db, 1, 1, "Bez datuma\r\n", "", QVariant(), 7.5, "");
    }

    // Fixes kind 1 and status 1, so calls that need other values use RunCli directly.
    test::CliResult List(const QStringList& args)
    {
        return test::RunCli(
            QStringList{"--db", path, "list", "--kind", "1", "--status", "1"} + args, kSerbian);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(OrderCliTest, ListPrintsRowsAndTotals)
{
    const auto all = List({"--from", "2024-05-31", "--to", "2024-05-31"});
    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    // The first line of the payer is the name and the rest the address, hence "PETROVIC - Ulica 1,
    // Beograd"; an empty address leaves just the comma. Totals are kept apart by currency: two
    // orders of 1.000,00 in RSD, one of 50,00 in EUR.
    EXPECT_EQ(all.out,
              QString::fromUtf8(
                  "1.\tPETROVIC - Ulica 1, Beograd\t - , \t221\t1.000,00\t31.05.2024.\tRSD\n"
                  "2.\tPETROVIĆ - , \t - , \t\t1.000,00\t31.05.2024.\tRSD\n"
                  "3.\tJovan - , \t - , \t\t50,00\t31.05.2024.\tEUR\n"
                  "RSD: 2.000,00 / 2.000,00; EUR: 50,00 / 50,00\n"));

    // The order of 23:59 must not appear on the next day. An empty list still prints a zero total.
    const auto nextDay = List({"--from", "2024-06-01", "--to", "2024-06-01"});
    EXPECT_EQ(nextDay.out, "0,00\n");

    const auto undated = List({"--no-date"});
    EXPECT_EQ(undated.out, QString::fromUtf8("1.\tBez datuma - , \t - , \t\t7,50\t\t\n"
                                             "(bez valute): 7,50 / 7,50\n"));

    // Lower-case ć finds Ć, but plain C is a different letter, so PETROVIC is not listed.
    const auto searched = List(
        {"--from", "2024-05-31", "--to", "2024-05-31", "--search", "petrović", "--limit", "5"});
    EXPECT_EQ(searched.out,
              QString::fromUtf8("1.\tPETROVIĆ - , \t - , \t\t1.000,00\t31.05.2024.\tRSD\n"
                                "RSD: 1.000,00 / 1.000,00\n"));

    const auto limited = List({"--from", "2024-01-01", "--to", "2024-12-31", "--limit", "1"});
    EXPECT_TRUE(limited.out.startsWith("1.\tPETROVIC")) << limited.out.toStdString();
    // One order and the line of totals.
    EXPECT_EQ(limited.out.count('\n'), 2);
}

TEST_F(OrderCliTest, AllDatesListsOrdersWithAndWithoutDate)
{
    const auto all = List({"--all-dates"});
    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    // Four orders and the line of totals.
    EXPECT_EQ(all.out.count('\n'), 5) << all.out.toStdString();
    EXPECT_TRUE(all.out.contains("Bez datuma")) << all.out.toStdString();
    EXPECT_TRUE(all.out.contains("Jovan")) << all.out.toStdString();
    // The date options exclude one another; combining them is wrong usage.
    EXPECT_EQ(List({"--all-dates", "--no-date"}).exitCode, 2);
    EXPECT_EQ(List({"--all-dates", "--from", "2024-01-01", "--to", "2024-01-02"}).exitCode, 2);

    // Every command that takes --no-date says what it does, and offers --all-dates.
    for (const char* command : {"list", "export", "export-xls", "envelopes", "print-pdf"}) {
        const auto help = test::RunCli({"help", command}, kSerbian);
        EXPECT_TRUE(help.out.contains(QString::fromUtf8("Samo nalozi bez datuma"))) << command;
        EXPECT_TRUE(help.out.contains("--all-dates")) << command;
        // This wording would mean "regardless of date", which is what --all-dates does, not
        // --no-date.
        EXPECT_FALSE(help.out.contains(QString::fromUtf8("bez obzira na datum"))) << command;
    }
}

TEST_F(OrderCliTest, WrongUsageAndBadDates)
{
    EXPECT_EQ(List({"--no-date", "--from", "2024-01-01", "--to", "2024-01-02"}).exitCode, 2);
    // A range needs both ends.
    EXPECT_EQ(List({"--from", "2024-01-01"}).exitCode, 2);
    EXPECT_EQ(List({"--limit", "x"}).exitCode, 2);
    // The options are complete here, but month 13 is not a date, so the code is 1 with a message,
    // not 2.
    const auto bad = List({"--from", "2024-13-01", "--to", "2024-12-01"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "Datum mora imati oblik GGGG-MM-DD.\n");
}

TEST_F(OrderCliTest, DeletedOrdersAreListedRestoredAndDuplicatesGrouped)
{
    const auto run = [this](const QStringList& args) {
        return test::RunCli(QStringList{"--db", path} + args, kSerbian);
    };
    // No --status here: a list of deleted orders covers all statuses of the kind.
    const QStringList deleted = {"list",   "--kind",     "1",    "--deleted",
                                 "--from", "2024-05-31", "--to", "2024-05-31"};
    // The payers are spelled differently and only one order has a payment code, yet they match:
    // neither takes part in the comparison.
    EXPECT_EQ(run({"duplicates"}).out,
              "nalog 1 (U pripremi, 31.05.2024.), nalog 2 (U pripremi, 31.05.2024.)\n");
    {
        // The inner block closes this connection before the program is run again.
        Database db;
        db.Open(path);
        MarkOrdersDeleted(db, {2});
    }
    EXPECT_EQ(run(deleted).out,
              QString::fromUtf8("1.\tPETROVIĆ - , \t - , \t\t1.000,00\t31.05.2024.\tRSD\n"
                                "RSD: 1.000,00 / 1.000,00\n"));
    EXPECT_EQ(run({"duplicates"}).out, QString::fromUtf8("Nema mogućih duplih naloga.\n"));

    // Order 3 is not deleted, so of the two ids only one is counted as restored.
    const auto restored = run({"restore", "--ids", "2,3"});
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_EQ(restored.out, QString::fromUtf8("Vraćeno naloga: 1\n"));
    EXPECT_EQ(run(deleted).out, "0,00\n");
    EXPECT_EQ(List({"--from", "2024-05-31", "--to", "2024-05-31"}).out.count('\n'), 4);

    // Missing ids, an id that is no number, --deleted together with --status, and a list with
    // neither of the two.
    for (const QStringList& wrong :
         {QStringList{"restore"}, QStringList{"restore", "--ids", "x"},
          QStringList{"list", "--kind", "1", "--status", "1", "--deleted"},
          QStringList{"list", "--kind", "1"}})
        EXPECT_EQ(run(wrong).exitCode, 2) << wrong.join(' ').toStdString();
}

TEST_F(OrderCliTest, DemoDataFillsTheDatabase)
{
    const auto filled =
        test::RunCli({"--db", path, "demo-data", "--clients", "5", "--orders", "40"});
    EXPECT_EQ(filled.exitCode, 0) << filled.err.toStdString();
    EXPECT_TRUE(filled.out.startsWith(QString::fromUtf8("Upisano komitenata: 5, naloga: 40,")));
    // --clients is left out, and without it the command is wrong usage.
    EXPECT_EQ(test::RunCli({"--db", path, "demo-data", "--orders", "40"}).exitCode, 2);

    // A template of the first transfer orders in preparation; a wrong name writes nothing.
    Database db;
    db.Open(path);
    // Gives -1 when there is no row, a value that no count can equal. The statement ends with the
    // call, so it does not stay open while the program writes.
    const auto count = [&](const char* sql) {
        Statement q = db.Prepare(sql);
        return q.Next() ? q.Integer(0) : -1;
    };
    const qint64 orders = count("SELECT count(*) FROM nalozi");
    // 41 characters is one over the limit. The name is checked before any order is written, so the
    // count stays as it was.
    const auto refused = test::RunCli({"--db", path, "demo-data", "--clients", "1", "--orders",
                                       "10", "--template", QString(41, 'x')});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, QString::fromUtf8("Naziv šablona mora imati od 1 do 40 znakova.\n"));
    EXPECT_EQ(count("SELECT count(*) FROM nalozi"), orders);
    const auto withTemplate = test::RunCli(
        {"--db", path, "demo-data", "--clients", "1", "--orders", "200", "--template", " Plate "});
    EXPECT_EQ(withTemplate.exitCode, 0) << withTemplate.err.toStdString();
    // The name is printed without its outer blanks, and five orders went into the template.
    EXPECT_TRUE(withTemplate.out.endsWith(QString::fromUtf8("Šablon \"Plate\": naloga 5\n")))
        << withTemplate.out.toStdString();
    // Template items are stored apart, so nalozi grows by exactly the 200 orders asked for.
    EXPECT_EQ(count("SELECT count(*) FROM nalozi"), orders + 200);
    EXPECT_EQ(count("SELECT count(*) FROM sabloni_stavke s JOIN sabloni t ON s.id_sablona = t.id "
                    "WHERE t.naziv = 'Plate' AND s.id_vrste = 1 AND s.id_statusa = 1"),
              5);
}

} // namespace
