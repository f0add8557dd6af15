/*
 * Fills an empty database with generated orders and clients and checks that the result is both
 * valid and varied. The first call makes a large mixed set, whose rows are read back with plain
 * SQL and passed through the account and reference rules. Later calls on the same database check a
 * narrowed set and a refused negative count.
 */
#include "core/orders/DemoData.h"
#include "TestSupport.h"
#include "core/rules/AccountRules.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(DemoData, MakesValidVariedOrdersAndClients)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    const DemoDataResult result = FillDemoData(db, {30, 600, {}, {}, false, 7});
    EXPECT_EQ(result.clients, 30);
    EXPECT_EQ(result.orders, 600);
    EXPECT_GT(result.paymentCodes, 0);

    QSet<QString> kinds, statuses, dateForms, currencies;
    // The loop reads by position: accounts are columns 5 and 6, models 7 and 9.
    Statement q = db.Prepare("SELECT id_vrste, id_statusa, typeof(datum), datum, valuta, rn_pl,"
                             " rn_pr, mod_1, poz_1, mod_2, poz_2 FROM nalozi");
    int rows = 0;
    while (q.Next()) {
        ++rows;
        kinds << q.Text(0);
        statuses << q.Text(1);
        const QString type = q.Text(2);
        // SQLite reports both number forms as real, so a value below the limit is counted apart as
        // "days".
        dateForms << (type == "real" && q.Real(3) < 1721059.5 ? QStringLiteral("days") : type);
        currencies << q.Text(4);
        EXPECT_TRUE(NormalizeAccount(q.Text(5)).ok) << q.Text(5).toStdString();
        // Kind 2 has no recipient account and no credit model or reference.
        if (q.Integer(0) == 2) {
            EXPECT_TRUE(q.IsNull(6) && q.IsNull(9) && q.IsNull(10));
        } else {
            EXPECT_TRUE(NormalizeAccount(q.Text(6)).ok) << q.Text(6).toStdString();
        }
        // Each reference stands one column after its model; only model 97 has check digits to
        // verify.
        for (int model : {7, 9}) {
            if (q.Integer(model) == 97) {
                EXPECT_TRUE(IsValidModel97(RemoveReferenceSeparators(q.Text(model + 1))))
                    << q.Text(model + 1).toStdString();
            }
        }
    }
    EXPECT_EQ(rows, 600);
    EXPECT_EQ(kinds, QSet<QString>({"1", "2", "3"}));
    EXPECT_EQ(statuses, QSet<QString>({"1", "2", "3"}));
    EXPECT_EQ(dateForms, QSet<QString>({"real", "days", "text", "null"}));
    EXPECT_TRUE(currencies.contains("EUR"));

    Statement clients = db.Prepare("SELECT br_rn FROM komitenti");
    int clientCount = 0;
    while (clients.Next()) {
        ++clientCount;
        EXPECT_TRUE(NormalizeAccount(clients.Text(0)).ok);
    }
    EXPECT_EQ(clientCount, 30);

    // The payment codes are added only once.
    EXPECT_EQ(FillDemoData(db, {0, 10, 3, 2, true, 8}).paymentCodes, 0);
    // The first call left 600 orders, so id>600 picks out the ten just added, all of kind 3 and
    // status 2.
    Statement one = db.Prepare("SELECT count(*) FROM nalozi WHERE id_vrste=3 AND id_statusa=2"
                               " AND typeof(datum)='real' AND id>600");
    ASSERT_TRUE(one.Next());
    EXPECT_EQ(one.Integer(0), 10);
    EXPECT_THROW(FillDemoData(db, {-1, 0, {}, {}, false, 1}), ZornikError);
}

} // namespace
