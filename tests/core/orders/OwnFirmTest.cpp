/*
 * Checks which client OwnFirm picks as the user's own firm and how FillPayer copies it into an
 * order. An empty register gives no firm, which is why the result must be tested before it is
 * dereferenced.
 */
#include "TestSupport.h"
#include "core/orders/OrderLookups.h"
#include "core/registers/Clients.h"

#include <gtest/gtest.h>

namespace {

qint64 AddClient(Database& db, const QString& name, const QString& account)
{
    Client client;
    client.naziv = name;
    client.adresa = QStringLiteral("Glavna 1");
    client.mesto = QStringLiteral("Niš");
    client.accounts.Add(account);
    return Clients::Insert(db, client);
}

TEST(OwnFirm, TheChosenClientOrTheFirstPaysAsThePayerLookupFillsIt)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    EXPECT_FALSE(OwnFirm(db, 0));

    const qint64 first = AddClient(db, QStringLiteral("Prva"), QStringLiteral("160-1-11"));
    const qint64 second = AddClient(db, QStringLiteral("Druga"), QStringLiteral("205-2-22"));
    EXPECT_EQ(OwnFirm(db, second)->id, second);
    // 0 means that none is chosen. First goes by insertion and not by name, since Druga would come
    // before Prva in the alphabet.
    EXPECT_EQ(OwnFirm(db, 0)->id, first);
    // An id that no client has falls back to the first one too.
    EXPECT_EQ(OwnFirm(db, second + 100)->id, first);

    OrderRow transfer;
    transfer.id_vrste = 1;
    FillPayer(transfer, *OwnFirm(db, second));
    EXPECT_EQ(transfer.platilac, QString::fromUtf8("Druga\r\nGlavna 1\r\nNiš\r\n"));
    EXPECT_EQ(transfer.rn_pl, "205-2-22");

    // A payment slip keeps the recipient's account in rn_pl: the payer's is not written there.
    OrderRow slip;
    slip.id_vrste = 2;
    // Filled in beforehand, so that an overwrite by the firm's own account would show.
    slip.rn_pl = QStringLiteral("845000000040484987");
    FillPayer(slip, *OwnFirm(db, first));
    EXPECT_EQ(slip.platilac, QString::fromUtf8("Prva\r\nGlavna 1\r\nNiš\r\n"));
    EXPECT_EQ(slip.rn_pl, "845000000040484987");
}

} // namespace
