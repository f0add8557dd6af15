/*
 * Checks the order list from the stored row to the text on screen: reading through a filter, the
 * column texts, sorting, and the status line with its sums per currency. The fixture fills a fresh
 * database with ten orders before each of its tests, and the expected lists name those orders by
 * the id that insertion gave them, so a new order belongs at the end. The sort and totals tests
 * need no database and build their rows in memory.
 */
#include "core/orders/OrderListRow.h"
#include "OrderFixture.h"
#include "core/data/ListQueries.h"
#include "core/data/StoredDate.h"

#include <gtest/gtest.h>

namespace {

double Julian(int y, int m, int d, int h = 0, int min = 0)
{
    // Midnight of 31.05.2024. gives 2460461.5. The half is there because Julian days turn at noon,
    // so one calendar day runs from one .5 value to the next.
    return StoredDate::ToJulianDay(QDateTime(QDate(y, m, d), QTime(h, min)));
}

class OrderListRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.Open(test::NewDatabase(dir));
        // Passing the values as a pack keeps the defaults of AddStoredOrder for currency, payment
        // code and deletion mark. Order 6 has to write out the first two to reach the third.
        const auto add = [this](auto... values) { test::AddStoredOrder(db, values...); };
        // One minute before midnight: a filter that compared with the start of the last day would
        // lose this order.
        add(1, 1, "PETROVIC PETAR\r\n", "Firma\r\n", Julian(2024, 5, 31, 23, 59), 1000); // 1
        // 45443 is a day count from 30.12.1899. and falls on 31.05.2024., so this order must turn
        // up beside those stored as a Julian day or as a text.
        add(1, 1, QString::fromUtf8("PETROVIĆ MARKO\r\n"), "", 45443.0, 20);             // 2
        add(1, 1, "Jovan\r\n", QString::fromUtf8("Ćirić\r\n"), QStringLiteral("2024-05-31"),
            3);                                           // 3
        add(1, 1, "Mika\r\n", "", Julian(2024, 6, 1), 4); // 4
        add(1, 1, "Bez datuma\r\n", "", QVariant(), 5);   // 5
        add(1, 1, "Obrisan\r\n", "", Julian(2024, 5, 31), 6, QStringLiteral("RSD"), QVariant(),
            true);                                              // 6
        add(2, 1, "Uplatnica\r\n", "", Julian(2024, 5, 31), 7); // 7
        add(1, 2, "U banci\r\n", "", Julian(2024, 5, 31), 8);   // 8
        // A Julian day, midnight of 25.02.2023. The integer 45000 in the next order is a day count
        // from 30.12.1899. and means 15.03.2023.; each has a filter case for its own day.
        add(1, 1, "Julijanski\r\n", "", 2460000.5, 9);          // 9
        add(1, 1, "Broj dana\r\n", "", qlonglong(45000), 10);   // 10
    }

    std::vector<qint64> Ids(const OrdersFilter& filter)
    {
        std::vector<qint64> ids;
        for (const OrderListRow& row : ReadOrderListRows(db, filter))
            ids.push_back(row.data.id);
        return ids;
    }

    QTemporaryDir dir;
    Database db;
};

TEST_F(OrderListRowTest, FilterTakesEveryStoredDateFormAndTheWholeDay)
{
    const QDate may31(2024, 5, 31);
    const QDate june1(2024, 6, 1);
    // The filter values are, in order: kind, status, whether to take the undated orders instead,
    // first day, last day, search text and row limit. Both days are included, so 31.05. to 01.06.
    // gives orders 1 to 4. A limit of -1 sets no limit, 2 keeps the first two rows and 0 gives an
    // empty list. Order 6 is deleted and stands in no expected list.
    const struct {
        OrdersFilter filter;
        std::vector<qint64> ids;
    } cases[] = {
        {{1, 1, false, may31, may31, "", -1}, {1, 2, 3}},
        {{1, 1, false, june1, june1, "", -1}, {4}},
        {{1, 1, true, may31, may31, "", -1}, {5}},
        {{1, 1, false, may31, june1, "", 2}, {1, 2}},
        {{1, 1, false, may31, june1, "", 0}, {}},
        {{1, 1, false, may31, june1, "", -1}, {1, 2, 3, 4}},
        {{2, 1, false, may31, may31, "", -1}, {7}},
        {{1, 2, false, may31, may31, "", -1}, {8}},
        {{1, 1, false, QDate(2023, 2, 25), QDate(2023, 2, 25), "", -1}, {9}},
        {{1, 1, false, QDate(2023, 3, 15), QDate(2023, 3, 15), "", -1}, {10}},
        // The search ignores case over all letters and keeps "_" as one character.
        {{1, 1, false, may31, may31, "petro", -1}, {1, 2}},
        {{1, 1, false, may31, may31, QString::fromUtf8("petrović"), -1}, {2}},
        {{1, 1, false, may31, may31, "P_TROVI", -1}, {1, 2}},
        {{1, 1, false, may31, may31, QString::fromUtf8("ćir"), -1}, {3}},
        {{1, 1, false, may31, may31, "firma", -1}, {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ids(c.filter), c.ids)
            << c.filter.search.toStdString() << " " << c.filter.firstDay.toString().toStdString();
}

TEST_F(OrderListRowTest, RowsShowTheListTexts)
{
    db.Prepare("UPDATE nalozi SET sif_pl=221, iznos=1234567.5 WHERE id=1").Execute();
    // Code 0 shows as an empty text, just like a missing code, and the currency is shown in the
    // case it was stored in.
    db.Prepare("UPDATE nalozi SET sif_pl=0, valuta='eur' WHERE id=2").Execute();
    const auto rows = ReadOrderListRows(db, {1, 1, false, {2024, 5, 31}, {2024, 5, 31}, "", -1});
    ASSERT_EQ(rows.size(), 3u);
    // Payer and recipient are summarised as "first - second, third", and the separators stay when
    // the lines are empty. The amount 1234567.5 gets dots between thousands and two decimals.
    const char* expected[3][kOrderListColumnCount] = {
        {"1.", "PETROVIC PETAR - , ", "Firma - , ", "221", "1.234.567,50", "31.05.2024.", "RSD"},
        {"2.", "PETROVIĆ MARKO - , ", " - , ", "", "20,00", "31.05.2024.", "eur"},
        {"3.", "Jovan - , ", "Ćirić - , ", "", "3,00", "31.05.2024.", "RSD"},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < kOrderListColumnCount; ++c)
            EXPECT_EQ(OrderListText(rows[r], c), QString::fromUtf8(expected[r][c])) << r << c;
    // With the undated flag set the days may be left invalid; of the ten orders just number 5
    // comes back.
    const auto undated = ReadOrderListRows(db, {1, 1, true, {}, {}, "", -1});
    ASSERT_EQ(undated.size(), 1u);
    EXPECT_EQ(OrderListText(undated[0], kColumnDatum), "");
}

// An amount another program stored beyond the money range, or as a text, damages its own row
// only: the rest of the list shows and sums as before.
TEST_F(OrderListRowTest, DamagedAmountShowsOnItsOwnRow)
{
    db.Prepare("UPDATE nalozi SET iznos=1e300 WHERE id=2").Execute();
    db.Prepare("UPDATE nalozi SET iznos='sto dinara' WHERE id=3").Execute();
    const auto rows = ReadOrderListRows(db, {1, 1, false, {2024, 5, 31}, {2024, 5, 31}, "", -1});
    ASSERT_EQ(rows.size(), 3u);
    const char* expected[] = {"1.000,00", "oštećen iznos", "oštećen iznos"};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(OrderListText(rows[r], kColumnIznos), QString::fromUtf8(expected[r])) << r;
    // All three rows are marked as selected, yet both sums hold just the 1.000,00 of the first.
    // The counts 1 and 3 are printed as passed in and are not derived from the marks.
    EXPECT_EQ(OrderSelectionStatusText(1, 3, OrderListTotals(rows, {true, true, true})),
              QString::fromUtf8("Izabrano naloga: 1/3    Iznos (izabrano / ukupno): RSD: "
                                "1.000,00 / 1.000,00"));
}

TEST(OrderListSort, SortsByValueDateNumberAndSerbianText)
{
    // raw counts ten-thousandths of a currency unit, so 90000 is 9,00. day packs two months into
    // one number: 1 to 31 are in May, 32 is 1 June, and 0 leaves the row without a date.
    const auto row = [](int number, const char* payer, qint64 raw, int day, const char* currency) {
        OrderListRow r;
        r.number = number;
        r.platilac = QString::fromUtf8(payer);
        r.data.iznos = Money::FromRaw(raw);
        r.data.valuta = QString::fromUtf8(currency);
        if (day > 0)
            r.datum = QDate(2024, day > 31 ? 6 : 5, day > 31 ? day - 31 : day);
        return r;
    };
    std::vector<OrderListRow> rows = {
        row(2, "Šarić", 100000, 31, "RSD"),     row(10, "čolić", 90000, 32, "eur"),
        row(1, "Cvetković", 1000000, 0, "EUR"), row(3, "ćirić", 90000, 1, "din"),
        row(4, "Dimić", 5000, 15, "RSD"),       row(5, "sava", 0, 20, "RSD"),
    };
    const auto order = [&rows]() {
        QStringList payers;
        for (const auto& r : rows)
            payers << r.platilac;
        return payers.join(',');
    };
    // Rows are sorted in place, so each sort starts from the order the previous one left. The
    // expected texts depend on that wherever rows tie, and moving a call changes the results after
    // it.
    SortOrderListRows(rows, kColumnPlatilac, false);
    EXPECT_EQ(order(), QString::fromUtf8("Cvetković,čolić,ćirić,Dimić,sava,Šarić"));
    SortOrderListRows(rows, kColumnPlatilac, true);
    EXPECT_EQ(order(), QString::fromUtf8("Šarić,sava,Dimić,ćirić,čolić,Cvetković"));
    SortOrderListRows(rows, kColumnIznos, false); // 9,00 twice: their order stays
    EXPECT_EQ(order(), QString::fromUtf8("sava,Dimić,ćirić,čolić,Šarić,Cvetković"));
    // Ties keep their order in the descending sort too, so the result is not the ascending one
    // reversed: ćirić still stands before čolić.
    SortOrderListRows(rows, kColumnIznos, true);
    EXPECT_EQ(order(), QString::fromUtf8("Cvetković,Šarić,ćirić,čolić,Dimić,sava"));
    SortOrderListRows(rows, kColumnDatum, false); // no date first, then 01.05., …, 01.06.
    EXPECT_EQ(order(), QString::fromUtf8("Cvetković,ćirić,Dimić,sava,Šarić,čolić"));
    // Numbers compare by value, which puts 10 last; compared as texts it would come before 2.
    SortOrderListRows(rows, kColumnBr, false);
    EXPECT_EQ(order(), QString::fromUtf8("Cvetković,Šarić,ćirić,Dimić,sava,čolić"));
    // EUR and eur count as equal, so Cvetković stays ahead of čolić as the sort by number left
    // them, and the three RSD rows keep their order as well.
    SortOrderListRows(rows, kColumnValuta, false);
    EXPECT_EQ(order(), QString::fromUtf8("ćirić,Cvetković,čolić,Šarić,Dimić,sava"));
}

TEST(OrderListTotals, StatusLineCountsSelectedRowsPerCurrency)
{
    std::vector<OrderListRow> rows(3);
    rows[0].data = {1, Money::FromRaw(10'000'000), 1, "RSD"};
    rows[1].data = {2, Money::FromRaw(10'000'000), 1, "RSD"};
    // 500'000 raw is 50,00. No euro row is selected, yet the currency is still listed, with 0,00
    // as its selected part.
    rows[2].data = {3, Money::FromRaw(500'000), 1, "EUR"};
    const std::vector<bool> selected = {true, true, false};
    EXPECT_EQ(OrderSelectionStatusText(2, 3, OrderListTotals(rows, selected)),
              "Izabrano naloga: 2/3    Iznos (izabrano / ukupno): RSD: 2.000,00 / 2.000,00; "
              "EUR: 0,00 / 50,00");
    // Without rows there is no currency to name, and a bare 0,00 stands for both sums.
    EXPECT_EQ(OrderSelectionStatusText(0, 0, OrderListTotals({}, {})),
              "Izabrano naloga: 0/0    Iznos (izabrano / ukupno): 0,00");
}

} // namespace
