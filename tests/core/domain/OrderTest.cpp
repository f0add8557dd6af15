/*
 * Checks how a stored row becomes a typed Order. Both tests insert raw column values through
 * test::InsertStoredOrder and read them back with FindOrder, so values that the program itself
 * would not write can be tried as well. The first covers conversion, empty columns and an unknown
 * id; the second goes through single odd values and compares the message of the refusal.
 */
#include "core/domain/Order.h"
#include "TestSupport.h"
#include "support/StoredOrders.h"

#include <gtest/gtest.h>

namespace {

using test::MessageOf;

TEST(Order, ReadsTheTypedValuesOfAStoredOrder)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    const qint64 id =
        test::InsertStoredOrder(db, {{OrderField::Kind, 2},
                                     {OrderField::Payer, "Žika\r\nUlica 1\r\nNiš\r\n"},
                                     {OrderField::Recipient, "JKP\r\n"},
                                     {OrderField::PaymentCode, 289},
                                     {OrderField::Purpose, "Voda\r\n"},
                                     {OrderField::Currency, "RSD"},
                                     {OrderField::Amount, 1234.505},
                                     {OrderField::DebitModel, 97},
                                     {OrderField::DebitReference, "20-12345"},
                                     {OrderField::PayerAccount, "205-1-85"},
                                     {OrderField::CreditModel, QVariant()},
                                     {OrderField::Place, "Niš"},
                                     {OrderField::IssueDate, 2460461.5},
                                     {OrderField::Urgent, 1},
                                     {OrderField::Status, 3},
                                     {OrderField::Template, 4}});
    const std::optional<Order> order = FindOrder(db, id);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->kind, OrderKind::Slip);
    EXPECT_EQ(order->payer, QString::fromUtf8("Žika\r\nUlica 1\r\nNiš\r\n"));
    EXPECT_EQ(order->paymentCode, 289);
    // Money counts ten-thousandths: 1234.505 becomes 1234.51, which is 12,345,100 raw units.
    EXPECT_EQ(order->amount, Money::FromRaw(12'345'100)); // rounded to whole cents
    EXPECT_EQ(order->debitModel, 97);
    EXPECT_EQ(order->creditModel, std::nullopt);
    EXPECT_EQ(order->payerAccount, "205-1-85");
    ASSERT_TRUE(order->issueDate.has_value());
    // The column holds a Julian day. Those days begin at noon, so the .5 in 2460461.5 means
    // midnight at the start of 31 May 2024.
    EXPECT_EQ(order->issueDate->date(), QDate(2024, 5, 31));
    // The value date was left out of the insert, while creditModel above was stored as an explicit
    // null; both read as no value.
    EXPECT_EQ(order->valueDate, std::nullopt);
    EXPECT_TRUE(order->urgent);
    EXPECT_EQ(order->status, OrderStatus::Realized);
    EXPECT_FALSE(order->deleted);
    EXPECT_EQ(order->templateId, 4);
    EXPECT_FALSE(FindOrder(db, id + 1).has_value());
}

// What cannot be one of our values is refused, naming the order; "none" has three stored forms.
TEST(Order, RefusesStoredValuesItCannotRepresent)
{
    // "ok" is what MessageOf is expected to give when nothing is thrown. A model of 97.0 passes
    // because it is a whole number, while 97.5 does not, and 1e300 is whole but far beyond the
    // range of a model.
    const struct {
        OrderField field;
        QVariant stored;
        const char* message;
    } cases[] = {
        {OrderField::Kind, 7, "Nalog %1: nepoznata vrsta naloga."},
        {OrderField::Status, 0, "Nalog %1: nepoznat status naloga."},
        {OrderField::Amount, "12,50", "Nalog %1: iznos nije broj."},
        {OrderField::Amount, 1e300, "Nalog %1: iznos je van dozvoljenog opsega."},
        {OrderField::PaymentCode, "abc", "Nalog %1: šifra plaćanja nije broj."},
        {OrderField::DebitModel, 97.5, "Nalog %1: model zaduženja nije broj."},
        {OrderField::CreditModel, 1e300, "Nalog %1: model odobrenja nije broj."},
        {OrderField::PaymentCode, "", "ok"},
        {OrderField::PaymentCode, 0, "ok"},
        {OrderField::CreditModel, 97.0, "ok"},
        {OrderField::Amount, QVariant(), "ok"},
    };
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    for (const auto& c : cases) {
        // In the first case Kind occurs twice, 1 and then 7, and the expected message relies on
        // the later value being the one stored.
        const qint64 id = test::InsertStoredOrder(db, {{OrderField::Kind, 1}, {c.field, c.stored}});
        // "ok" has no %1, so arg() leaves it as it is.
        const QString expected = QString::fromUtf8(c.message).arg(id);
        EXPECT_EQ(MessageOf([&] { FindOrder(db, id); }), expected) << expected.toStdString();
    }
}

} // namespace
