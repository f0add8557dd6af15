/*
 * Runs the data layer against throwaway SQLite files and compares what SQL returns with fixed
 * values. Each database test makes a temporary folder, has test::NewDatabase put a file in it and
 * opens that file, so no rows pass from one test to the next. Orders go in through
 * test::InsertStoredOrder and come back through a prepared Statement, whose columns can be read
 * only after Next() has returned true. The date tests check the same conversion twice, once in C++
 * and once as an SQL expression.
 */
#include "core/data/Database.h"
#include "TestSupport.h"
#include "core/data/LookupTables.h"
#include "core/data/StoredDate.h"
#include "support/StoredOrders.h"

#include <gtest/gtest.h>

namespace {

TEST(Database, NewOrderTakesStatusAndDeletedDefaults)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    const qint64 id = test::InsertStoredOrder(
        db, {{OrderField::Kind, 1},
             {OrderField::Payer, QString::fromUtf8("Žika Žikić\r\nUlica 1\r\nNiš\r\n")},
             {OrderField::Recipient, QString()},
             {OrderField::PaymentCode, QVariant()},
             {OrderField::Purpose, QString()},
             {OrderField::Currency, "RSD"},
             {OrderField::Amount, 1234.5},
             {OrderField::DebitModel, 0},
             {OrderField::DebitReference, QString()},
             {OrderField::PayerAccount, QString()},
             {OrderField::CreditModel, QVariant()},
             {OrderField::CreditReference, QVariant()},
             {OrderField::RecipientAccount, QVariant()},
             {OrderField::Place, QString::fromUtf8("Niš")},
             {OrderField::IssueDate, QDateTime(QDate(2026, 12, 15), QTime(0, 0))},
             {OrderField::ValueDate, QVariant()},
             {OrderField::Urgent, true}});
    EXPECT_EQ(id, 1);
    // The insert names neither id_statusa nor obrisan, so 1 and 0 have to be filled in for it. The
    // date must be stored as a number: Julian days begin at noon, so midnight on 15 December 2026
    // is 2461389.5.
    Statement q =
        db.Prepare("SELECT id_statusa, obrisan, datum, typeof(datum), platilac FROM nalozi");
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Integer(0), 1);
    EXPECT_EQ(q.Integer(1), 0);
    EXPECT_DOUBLE_EQ(q.Real(2), 2461389.5);
    EXPECT_EQ(q.Text(3), "real");
    EXPECT_EQ(q.Text(4), QString::fromUtf8("Žika Žikić\r\nUlica 1\r\nNiš\r\n"));
}

TEST(Database, SavepointRollsBackUnlessCommitted)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    try {
        Savepoint guard(db, "proba");
        db.ExecuteScript("INSERT INTO mesta(ptt, naziv) VALUES (11000, 'Beograd')");
        // The table does not exist, so Prepare throws and the guard is destroyed uncommitted
        // during unwinding. The Beograd row must be gone before the catch block is entered.
        db.Prepare("INSERT INTO nepostojeca VALUES (1)");
    } catch (const DatabaseError&) {
    }
    {
        Savepoint guard(db, "proba");
        db.ExecuteScript("INSERT INTO mesta(ptt, naziv) VALUES (21000, 'Novi Sad')");
        guard.Commit();
    }
    Statement q = db.Prepare("SELECT group_concat(naziv) FROM mesta");
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), "Novi Sad");
}

TEST(Database, LookupTablesInIdOrder)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    const auto kinds = ReadKinds(db);
    const auto statuses = ReadStatuses(db);
    ASSERT_EQ(kinds.size(), 3);
    ASSERT_EQ(statuses.size(), 3);
    // The size checks are ASSERTs because this loop indexes three entries of both lists.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kinds[i].id, i + 1);
        EXPECT_EQ(statuses[i].id, i + 1);
    }
    EXPECT_EQ(kinds[0].naziv, "Nalog za prenos");
}

TEST(StoredDate, ReadsTheThreeStoredForms)
{
    // A number is either a day count from 30 December 1899 or a Julian day: 45000 gives 15 March
    // 2023, 2460000.5 gives 25 February 2023. Text may carry a time, which date() drops.
    const struct {
        QVariant stored;
        QDate expected;
    } cases[] = {
        {QVariant(45000.0), QDate(2023, 3, 15)},
        {QVariant(qlonglong(45000)), QDate(2023, 3, 15)},
        {QVariant(2460000.5), QDate(2023, 2, 25)},
        {QVariant(QStringLiteral("2024-05-31")), QDate(2024, 5, 31)},
        {QVariant(QStringLiteral("2024-05-31 13:45:00")), QDate(2024, 5, 31)},
    };
    for (const auto& c : cases) {
        const auto read = StoredDate::FromStored(c.stored);
        ASSERT_TRUE(read.has_value()) << c.stored.toString().toStdString();
        EXPECT_EQ(read->date(), c.expected) << c.stored.toString().toStdString();
    }
    EXPECT_FALSE(StoredDate::FromStored(QVariant()).has_value());
    EXPECT_FALSE(StoredDate::FromStored(QVariant(QStringLiteral("nije datum"))).has_value());

    // Noon falls on a whole Julian day, which a double holds exactly, so the way back can be
    // compared without a tolerance.
    const QDateTime noon(QDate(2026, 12, 15), QTime(12, 0));
    EXPECT_DOUBLE_EQ(StoredDate::ToJulianDay(noon), 2461390.0);
    EXPECT_EQ(*StoredDate::FromStored(StoredDate::ToJulianDay(noon)), noon);
}

TEST(StoredDate, SqlExpressionAgreesWithReader)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    // The day count 45000 becomes 45000 + 2415018.5 = 2460018.5 in SQL. The NULL date goes in last
    // and must stay NULL, not turn into day zero.
    const QVariant dates[] = {45000, 2460000.5, "2024-05-31", QVariant()};
    for (const QVariant& date : dates)
        test::InsertStoredOrder(db, {{OrderField::IssueDate, date}});
    Statement q =
        db.Prepare("SELECT id, " + StoredDate::JulianDaySql("datum") + " FROM nalozi ORDER BY id");
    const double expected[] = {2460018.5, 2460000.5, 2460461.5};
    for (double jd : expected) {
        ASSERT_TRUE(q.Next());
        EXPECT_DOUBLE_EQ(q.Real(1), jd);
    }
    ASSERT_TRUE(q.Next());
    EXPECT_TRUE(q.IsNull(1));
}

} // namespace
