/*
 * Checks what inserting, updating and deleting orders leave in the table, and that a refused write
 * leaves nothing behind. Most tests start from FormOrder, change a few fields, write, and then
 * look at the raw columns through Stored. That shows stored types and NULLs, which reading the
 * order back would blur. Updates and deletions name their order by id, so an insert has to come
 * first.
 */
#include "core/orders/OrderWrites.h"
#include "TestSupport.h"
#include "core/data/StoredDate.h"
#include "core/rules/Money.h"

#include <gtest/gtest.h>

namespace {

// The values are chosen to make the write rules visible: the amount has a third decimal to round,
// and the second pair (mod_2, poz_2, rn_pr) is filled even for kind 2, which must not store it.
// The id stays unset; a test that updates has to set it.
OrderRow FormOrder(qint64 kind)
{
    OrderRow order;
    order.id_vrste = kind;
    order.platilac = QStringLiteral("Firma\r\n\r\n\r\n");
    order.primalac = QStringLiteral("Primalac\r\nUlica 1\r\nBeograd\r\n");
    order.opis = QStringLiteral("Svrha\r\n\r\n\r\n");
    order.sif_pl = QVariant();
    order.valuta = QStringLiteral("RSD");
    order.iznos = 1234.567;
    order.mod_1 = 97;
    order.poz_1 = QStringLiteral("20-12345");
    order.rn_pl = QStringLiteral("160-12345-95");
    order.mod_2 = 0;
    order.poz_2 = QStringLiteral("ref");
    order.rn_pr = QStringLiteral("205-1-85");
    order.mesto = QStringLiteral("Niš");
    order.datum = QDateTime(QDate(2024, 5, 31), QTime(0, 0));
    order.hitno = true;
    return order;
}

class OrderWritesTest : public ::testing::Test {
protected:
    void SetUp() override { db.Open(test::NewDatabase(dir)); }

    // The columns of one order as SQL sees them: "typeof:value" each.
    QStringList Stored(qint64 id, const QStringList& columns)
    {
        // ifnull is needed because joining with NULL would make the whole text NULL. typeof then
        // tells "null:" from "text:", an empty text. Column names cannot be bound as parameters,
        // so they are put into the SQL itself.
        QStringList parts;
        for (const QString& c : columns)
            parts << QStringLiteral("typeof(%1)||':'||ifnull(%1,'')").arg(c);
        Statement q = db.Prepare("SELECT " + parts.join(',') + " FROM nalozi WHERE id=:id");
        q.Bind(":id", id);
        EXPECT_TRUE(q.Next());
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << q.Text(i);
        return values;
    }

    QTemporaryDir dir;
    Database db;
};

TEST_F(OrderWritesTest, NewPaymentSlipStoresNullSecondPairAndTakesDefaults)
{
    const qint64 id = InsertOrder(db, FormOrder(2));
    EXPECT_EQ(id, 1);
    // For a payment slip the second pair is stored as NULL although the order carries 0, "ref" and
    // an account. 1234.567 is rounded to 1234.57.
    EXPECT_EQ(Stored(id, {"id_vrste", "sif_pl", "iznos", "mod_1", "poz_1", "rn_pl", "mod_2",
                          "poz_2", "rn_pr", "hitno", "id_statusa", "obrisan", "id_sablona"}),
              QStringList({"integer:2", "null:", "real:1234.57", "integer:97", "text:20-12345",
                           "text:160-12345-95", "null:", "null:", "null:", "integer:1", "integer:1",
                           "integer:0", "null:"}));
    // The line breaks are stored as given, and the date goes in as a Julian day: 2460461.5 is
    // midnight of 31.05.2024.
    EXPECT_EQ(Stored(id, {"platilac", "datum", "d_valute"}),
              QStringList({"text:Firma\r\n\r\n\r\n", "real:2460461.5", "null:"}));
}

TEST_F(OrderWritesTest, NewTransferOrderWritesEveryFieldAndCodeZero)
{
    OrderRow order = FormOrder(1);
    // An insert keeps code 0 as the integer 0; the update test below expects NULL for the same
    // value.
    order.sif_pl = 0;
    const qint64 id = InsertOrder(db, order);
    EXPECT_EQ(Stored(id, {"sif_pl", "mod_2", "poz_2", "rn_pr"}),
              QStringList({"integer:0", "integer:0", "text:ref", "text:205-1-85"}));
    const std::optional<OrderRow> read = FindOrderRow(db, id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->datum, order.datum);
    EXPECT_EQ(read->mesto, QString::fromUtf8("Niš"));
}

TEST_F(OrderWritesTest, UpdateRewritesFieldsButNotTheKind)
{
    const qint64 id = InsertOrder(db, FormOrder(2));
    // The order passed in says kind 1 while the stored one is kind 2. The stored kind must win,
    // and the second pair is written this time.
    OrderRow order = FormOrder(1);
    order.id = id;
    order.sif_pl = 0;
    order.mod_2 = QVariant();
    order.poz_2.clear();
    order.rn_pr.clear();
    order.datum.reset();
    order.iznos = 10.125;
    UpdateOrder(db, order);
    // Code 0 becomes NULL, a null model becomes 0, cleared texts become empty texts and not NULL,
    // and a missing date becomes NULL. 10.125 rounds up to 10.13.
    EXPECT_EQ(
        Stored(id, {"id_vrste", "sif_pl", "iznos", "mod_2", "poz_2", "rn_pr", "datum"}),
        QStringList({"integer:2", "null:", "real:10.13", "integer:0", "text:", "text:", "null:"}));
    order.sif_pl = 289;
    UpdateOrder(db, order);
    EXPECT_EQ(Stored(id, {"sif_pl"}), QStringList({"integer:289"}));

    order.id = 99;
    try {
        // An update that finds no row must throw, or the user's changes would vanish without a
        // word. FAIL returns from the test, so the catch block sees just the exception of
        // UpdateOrder.
        UpdateOrder(db, order);
        FAIL() << "no error";
    } catch (const ZornikError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Nalog 99: nije pronađen u bazi."));
    }
}

TEST_F(OrderWritesTest, UpdateLeavesAnOrderDeletedMeanwhileAsItWas)
{
    const qint64 id = InsertOrder(db, FormOrder(1));
    const QStringList columns = {"platilac", "iznos", "obrisan"};
    // Plays the part of a deletion that happens while the order is open in a form. The snapshot is
    // taken after it, so the final comparison also proves that the update does not clear the mark.
    MarkOrdersDeleted(db, {id});
    const QStringList before = Stored(id, columns);
    OrderRow order = FormOrder(1);
    order.id = id;
    order.platilac = QStringLiteral("Izmenjen\r\n");
    order.iznos = 99.0;
    try {
        UpdateOrder(db, order);
        FAIL() << "no error";
    } catch (const ZornikError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Nalog %1 je u međuvremenu obrisan; izmene nisu "
                                                 "sačuvane.")
                                   .arg(id));
    }
    EXPECT_EQ(Stored(id, columns), before);
}

TEST_F(OrderWritesTest, AmountBeyondTheMoneyRangeWritesNothing)
{
    OrderRow order = FormOrder(1);
    // In ten-thousandths this amount is 1e19, more than a signed 64-bit integer can hold. The
    // count afterwards shows that the range is checked before a row is written.
    order.iznos = 1e15;
    EXPECT_THROW(InsertOrder(db, order), MoneyRangeError);
    Statement q = db.Prepare("SELECT count(*) FROM nalozi");
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Integer(0), 0);
}

TEST_F(OrderWritesTest, DeletingMarksOnlyTheGivenOrders)
{
    for (int i = 0; i < 4; ++i)
        InsertOrder(db, FormOrder(1));
    // An empty list must be accepted and mark nothing; the result below would show it if orders 1
    // or 3 were touched.
    MarkOrdersDeleted(db, {});
    MarkOrdersDeleted(db, {2, 4});
    Statement q = db.Prepare(
        "SELECT group_concat(x) FROM (SELECT id||'='||obrisan AS x FROM nalozi ORDER BY id)");
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), "1=0,2=1,3=0,4=1");
}

TEST_F(OrderWritesTest, DeleteTemplateRemovesItsOrders)
{
    // Template 1 has two orders and template 2 has one, so the test sees both that all orders of
    // the deleted template go and that those of another stay.
    db.ExecuteScript("INSERT INTO sabloni (id, naziv) VALUES (1, 'A'), (2, 'B');"
                     "INSERT INTO sabloni_stavke (id, id_sablona) VALUES (NULL, 1), (NULL, 1),"
                     " (NULL, 2);");
    DeleteTemplate(db, 1);
    Statement q = db.Prepare("SELECT (SELECT group_concat(id) FROM sabloni),"
                             " (SELECT group_concat(id_sablona) FROM sabloni_stavke)");
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), "2");
    EXPECT_EQ(q.Text(1), "2");
}

} // namespace
