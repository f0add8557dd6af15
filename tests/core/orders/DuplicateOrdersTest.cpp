/*
 * Checks how orders that pay the same bill are found, in three settings: one order being entered,
 * the whole database, and a selection about to be run. Bill builds an order in memory, Store
 * writes it with a status and a deleted flag, and the search functions then compare account,
 * model, reference, amount and date. Today's date is passed in as kToday, so the results do not
 * depend on the clock. Ids reduces a result to its order ids for comparison.
 */
#include "core/orders/DuplicateOrders.h"
#include "TestSupport.h"
#include "core/data/StoredDate.h"
#include "core/orders/OrderRow.h"
#include "support/StoredOrders.h"

#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 12, 15);

// A bill: kind 1 pays account rn_pr with reference mod_2/poz_2; kind 2 keeps them in rn_pl and
// mod_1/poz_1.
OrderRow Bill(qint64 kind, const QString& account, const QVariant& model, const QString& reference,
              double amount, std::optional<QDate> date)
{
    // The id is not set here; a test that needs the order to know its own row assigns it after
    // Store.
    OrderRow order;
    order.id_vrste = kind;
    order.iznos = amount;
    if (kind == 2) {
        order.rn_pl = account;
        order.mod_1 = model;
        order.poz_1 = reference;
    } else {
        // The payer's own account is a fixed filler, because for this kind the bill is identified
        // by the recipient's side.
        order.rn_pl = QStringLiteral("160-12345-95");
        order.mod_1 = 0;
        order.rn_pr = account;
        order.mod_2 = model;
        order.poz_2 = reference;
    }
    // Without a date datum stays unset, and Store then writes NULL.
    if (date)
        order.datum = date->startOfDay();
    return order;
}

class DuplicateOrdersTest : public ::testing::Test {
protected:
    void SetUp() override { db.Open(test::NewDatabase(dir)); }

    // Payer, recipient and purpose are the same in all rows, so they cannot be what tells two
    // bills apart.
    qint64 Store(const OrderRow& order, qint64 status, bool deleted = false)
    {
        return test::InsertStoredOrder(
            db, {{OrderField::Kind, order.id_vrste},
                 {OrderField::Payer, "P"},
                 {OrderField::Recipient, "R"},
                 {OrderField::Purpose, "O"},
                 {OrderField::Currency, "RSD"},
                 {OrderField::Amount, order.iznos.toDouble()},
                 {OrderField::DebitModel, order.mod_1},
                 {OrderField::DebitReference, order.poz_1},
                 {OrderField::PayerAccount, order.rn_pl},
                 {OrderField::CreditModel, order.mod_2},
                 {OrderField::CreditReference, order.poz_2},
                 {OrderField::RecipientAccount, order.rn_pr},
                 {OrderField::IssueDate, order.datum ? QVariant(*order.datum) : QVariant()},
                 {OrderField::Status, status},
                 {OrderField::Deleted, deleted}});
    }

    static QList<qint64> Ids(const std::vector<DuplicateOrder>& orders)
    {
        QList<qint64> ids;
        for (const DuplicateOrder& o : orders)
            ids << o.id;
        return ids;
    }

    QTemporaryDir dir;
    Database db;
};

TEST_F(DuplicateOrdersTest, EntryFindsTheSameBillWithinSixtyDays)
{
    const qint64 sent = Store(Bill(1, "205-1-85", 97, "12-345", 1000, QDate(2026, 12, 1)), 2);
    // The order asked about is undated and counts as 15 December, 14 days after the stored one.
    // The assertion on the size also keeps front() below from being called on an empty result.
    ASSERT_EQ(FindDuplicatesOf(db, Bill(1, "205-1-85", 97, "12-345", 1000, {}), kToday).size(), 1u);
    const DuplicateOrder found =
        FindDuplicatesOf(db, Bill(1, "205-1-85", 97, "12-345", 1000, {}), kToday).front();
    EXPECT_EQ(found.id, sent);
    EXPECT_EQ(DuplicateOrderText(found), QString("nalog %1 (U banci, 01.12.2026.)").arg(sent));

    struct Case {
        const char* what;
        OrderRow order;
        bool duplicate;
    };
    // All cases are compared with the one order of 1 December 2026. "205-1-85" is the short form
    // of 205, 0000000000001 and 85, the 18 digits of the first case. 1000.004 rounds to 1000.00,
    // while 1000.01 is another amount. Sixty days either way, 30 January or 2 October, still
    // match; 31 January is the sixty-first day and does not.
    const Case cases[] = {
        {"account as 18 digits", Bill(1, "205000000000000185", 97, "12-345", 1000, kToday), true},
        {"reference with blanks", Bill(1, "205-1-85", 97, " 12 345", 1000, kToday), true},
        {"model as text", Bill(1, "205-1-85", "97", "12345", 1000, kToday), true},
        {"amount rounds to the same cents", Bill(1, "205-1-85", 97, "12345", 1000.004, kToday),
         true},
        {"payment slip for the same bill", Bill(2, "205-1-85", 97, "12-345", 1000, kToday), true},
        {"sixty days later", Bill(1, "205-1-85", 97, "12-345", 1000, QDate(2027, 1, 30)), true},
        {"sixty days earlier", Bill(1, "205-1-85", 97, "12-345", 1000, QDate(2026, 10, 2)), true},
        {"sixty-one days later", Bill(1, "205-1-85", 97, "12-345", 1000, QDate(2027, 1, 31)),
         false},
        {"one cent more", Bill(1, "205-1-85", 97, "12-345", 1000.01, kToday), false},
        {"other reference", Bill(1, "205-1-85", 97, "12-346", 1000, kToday), false},
        {"no model", Bill(1, "205-1-85", 0, "12-345", 1000, kToday), false},
        {"other account", Bill(1, "205-2-58", 97, "12-345", 1000, kToday), false},
    };
    // One order is stored, so a search gives one match or none; the case's label is printed on
    // failure.
    for (const Case& c : cases)
        EXPECT_EQ(FindDuplicatesOf(db, c.order, kToday).size(), c.duplicate ? 1u : 0u) << c.what;
}

TEST_F(DuplicateOrdersTest, EntryIgnoresDeletedOrdersAndTheOrderItself)
{
    // The same bill, but deleted, so neither search below may return it.
    Store(Bill(1, "205-1-85", 97, "1", 50, kToday), 1, true);
    OrderRow edited = Bill(1, "205-1-85", 97, "1", 50, kToday);
    // The stored row is the order being edited. Its id must be set before the search, which uses
    // it to leave the order out of its own duplicates.
    edited.id = Store(edited, 1);
    EXPECT_TRUE(FindDuplicatesOf(db, edited, kToday).empty());
    // An undated order counts as dated today.
    const qint64 undated = Store(Bill(1, "205-1-85", 97, "1", 50, {}), 3);
    EXPECT_EQ(Ids(FindDuplicatesOf(db, edited, kToday)), QList<qint64>{undated});
    // The text says there is no date, although the comparison took the order as dated today.
    EXPECT_EQ(DuplicateOrderText(FindDuplicatesOf(db, edited, kToday).front()),
              QString("nalog %1 (Realizovano, bez datuma)").arg(undated));
}

TEST_F(DuplicateOrdersTest, GroupsLinkOrdersCloseInTime)
{
    // 1 January and 20 February are 50 days apart, and a transfer and a payment slip for one bill
    // belong together. The order of 1 June is 101 days after the later one, so it is left alone
    // and forms no group.
    const qint64 a = Store(Bill(1, "205-1-85", 97, "7", 10, QDate(2026, 1, 1)), 3);
    const qint64 b = Store(Bill(2, "205-1-85", 97, "7", 10, QDate(2026, 2, 20)), 1);
    Store(Bill(1, "205-1-85", 97, "7", 10, QDate(2026, 6, 1)), 1); // far from both
    // The undated c counts as today, the date of d. Model 0 with an empty reference still
    // identifies a bill when account and amount agree.
    const qint64 c = Store(Bill(1, "840-1-12", 0, "", 99.99, {}), 1);
    const qint64 d = Store(Bill(1, "840-1-12", 0, "", 99.99, kToday), 2);
    Store(Bill(1, "840-1-12", 0, "", 99.99, kToday), 1, true); // deleted

    const std::vector<DuplicateGroup> groups = FindDuplicateGroups(db, kToday);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(Ids(groups[0]), QList<qint64>({a, b}));
    EXPECT_EQ(Ids(groups[1]), QList<qint64>({c, d}));
    EXPECT_EQ(DuplicateGroupText(groups[0]),
              QString("nalog %1 (Realizovano, 01.01.2026.), nalog %2 (U pripremi, 20.02.2026.)")
                  .arg(a)
                  .arg(b));
}

TEST_F(DuplicateOrdersTest, RunChecksTheSelectionAgainstItselfAndSentOrders)
{
    // This order is not in the selection, yet it is reported because it has status 2, already at
    // the bank.
    const qint64 sent = Store(Bill(1, "205-1-85", 97, "1", 10, kToday), 2);
    const qint64 ready = Store(Bill(1, "205-1-85", 97, "1", 10, kToday), 1);
    const qint64 twinA = Store(Bill(1, "205-1-85", 97, "2", 20, kToday), 1);
    const qint64 twinB = Store(Bill(1, "205-1-85", 97, "2", 20, kToday), 1);
    const qint64 alone = Store(Bill(1, "205-1-85", 97, "3", 30, kToday), 1);
    Store(Bill(1, "205-1-85", 97, "3", 30, kToday), 1); // in preparation, not selected

    // ready is paired with the sent order, and the twins with each other inside the selection.
    // alone has an equal too, but that one is neither selected nor sent, so it gives no group.
    const std::vector<DuplicateGroup> groups =
        FindDuplicatesForRun(db, {ready, twinA, twinB, alone}, kToday);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(Ids(groups[0]), QList<qint64>({sent, ready}));
    EXPECT_EQ(Ids(groups[1]), QList<qint64>({twinA, twinB}));
    // An order is not its own duplicate, and an empty selection gives an empty result.
    EXPECT_TRUE(FindDuplicatesForRun(db, {alone}, kToday).empty());
    EXPECT_TRUE(FindDuplicatesForRun(db, {}, kToday).empty());
}

} // namespace
