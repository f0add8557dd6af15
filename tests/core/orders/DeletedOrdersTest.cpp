/*
 * Follows a soft-deleted order through its life: marking, listing, restoring and final purging.
 * The fixture opens a fresh database for each test; rows go in through Add, the functions under
 * test change them, and Listed reads them back with the program's own list query. Deletion is a
 * flag beside the status, which is why a restore can bring an order back to where it was.
 */
#include "core/orders/DeletedOrders.h"
#include "OrderFixture.h"
#include "core/orders/GroupChange.h"
#include "core/orders/OrderListRow.h"
#include "core/orders/OrderWrites.h"

#include <gtest/gtest.h>

namespace {

class DeletedOrdersTest : public ::testing::Test {
protected:
    void SetUp() override { db.Open(test::NewDatabase(dir)); }

    // Looks only at orders dated in 2024 and, as withoutDate is false, leaves undated ones out.
    QList<qint64> Listed(qint64 kind, qint64 status, bool deleted, const QString& search = {})
    {
        OrdersFilter filter;
        filter.kindId = kind;
        filter.statusId = status;
        filter.deleted = deleted;
        filter.withoutDate = false;
        filter.firstDay = QDate(2024, 1, 1);
        filter.lastDay = QDate(2024, 12, 31);
        filter.search = search;
        QList<qint64> ids;
        for (const OrderListRow& row : ReadOrderListRows(db, filter))
            ids << row.data.id;
        return ids;
    }

    // The default date is the Julian day of 1 June 2024, midnight, which falls inside the range
    // Listed asks for.
    qint64 Add(qint64 kind, qint64 status, const QString& payer, const QVariant& date = 2460462.5)
    {
        return test::AddStoredOrder(db, kind, status, payer, "Primalac", date, 10);
    }

    // Members are destroyed in reverse order, so db goes before the directory that holds its file.
    QTemporaryDir dir;
    Database db;
};

TEST_F(DeletedOrdersTest, DeletedOrdersAreListedByKindAndReturnToTheirStatus)
{
    const qint64 ready = Add(1, 1, "Prvi");
    const qint64 atBank = Add(1, 2, "Drugi");
    const qint64 paid = Add(1, 3, "Treći");
    const qint64 otherKind = Add(2, 1, "Prvi");
    const qint64 undated = Add(1, 1, "Prvi", QVariant());
    MarkOrdersDeleted(db, {ready, atBank, paid, otherKind, undated});

    EXPECT_TRUE(Listed(1, 2, false).isEmpty());
    // The list of deleted orders takes every status of the kind, with the date and search filter.
    EXPECT_EQ(Listed(1, 0, true), QList<qint64>({ready, atBank, paid}));
    // The search text is lower case and the payer is "Drugi": case does not matter.
    EXPECT_EQ(Listed(1, 0, true, "drug"), QList<qint64>({atBank}));
    EXPECT_EQ(Listed(2, 0, true), QList<qint64>({otherKind}));

    // The undated order and the one of kind 2 stay deleted, yet the last list of kind 1 is empty
    // because its date range hides the undated one.
    EXPECT_EQ(RestoreOrders(db, {ready, atBank, paid}), 3);
    EXPECT_EQ(Listed(1, 1, false), QList<qint64>({ready}));
    EXPECT_EQ(Listed(1, 2, false), QList<qint64>({atBank}));
    EXPECT_EQ(Listed(1, 3, false), QList<qint64>({paid}));
    EXPECT_TRUE(Listed(1, 0, true).isEmpty());
    // Restoring an order that is not deleted changes nothing.
    EXPECT_EQ(RestoreOrders(db, {ready}), 0);
}

TEST_F(DeletedOrdersTest, DuplicateRemovalKeepsTheStatusForARestore)
{
    const qint64 first = Add(1, 2, "Isti");
    const qint64 second = Add(1, 2, "Isti");
    // The older order is the one flagged: restoring first below counts 1.
    EXPECT_EQ(RemoveDuplicateOrders(db, {first, second}), 1);
    EXPECT_EQ(RestoreOrders(db, {first}), 1);
    EXPECT_EQ(Listed(1, 2, false), QList<qint64>({first, second}));
}

TEST_F(DeletedOrdersTest, PurgeRemovesOnlyDeletedOrders)
{
    const qint64 kept = Add(1, 1, "Ostaje");
    const qint64 gone = Add(1, 3, "Nestaje");
    const qint64 alsoGone = Add(1, 1, "Nestaje");
    MarkOrdersDeleted(db, {gone, alsoGone});

    // kept is passed as well but is not deleted, so the count is 2, not 3.
    EXPECT_EQ(PurgeOrders(db, {kept, gone, alsoGone}), 2);
    // Reads the table itself, since a list could hide rows that are still there.
    Statement q = db.Prepare("SELECT group_concat(id) FROM nalozi");
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), QString::number(kept));
    EXPECT_EQ(PurgeOrders(db, {}), 0);
}

TEST_F(DeletedOrdersTest, PurgeUndoesEverythingWhenTheStatementFails)
{
    const qint64 gone = Add(1, 1, "Nestaje");
    MarkOrdersDeleted(db, {gone});
    db.ExecuteScript("CREATE TRIGGER odbij BEFORE DELETE ON nalozi WHEN old.id=" +
                     QString::number(gone) + " BEGIN SELECT RAISE(ABORT, 'zabranjeno'); END");
    const qint64 other = Add(1, 1, "Drugi");
    MarkOrdersDeleted(db, {other});
    // The trigger refuses gone, the second id passed; other must survive too, so both are still
    // listed as deleted.
    EXPECT_EQ(test::MessageOf([&] { PurgeOrders(db, {other, gone}); }), "zabranjeno");
    EXPECT_EQ(Listed(1, 0, true), QList<qint64>({gone, other}));
}

} // namespace
