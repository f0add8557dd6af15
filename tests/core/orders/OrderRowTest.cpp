/*
 * Reads two orders back through FindOrderRow and compares each field with what SQL stored: one
 * order has its columns filled, the other is mostly NULL. Together they fix which fields keep NULL
 * apart from a value and which turn it into an empty text or false.
 */
#include "core/orders/OrderRow.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(OrderRow, ReadsEveryColumnWithItsStoredValue)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    // C++ resolves the escapes before SQL sees them, so the texts hold real CR LF pairs. The
    // second INSERT leaves out id_statusa, obrisan and id_sablona, which must then read as 1,
    // false and 0.
    db.ExecuteScript(QString::fromUtf8(
        "INSERT INTO nalozi (id_vrste, platilac, primalac, sif_pl, opis, valuta, iznos, mod_1,"
        " poz_1, rn_pl, mod_2, poz_2, rn_pr, mesto, datum, d_valute, hitno, id_statusa, obrisan,"
        " id_sablona) VALUES (1, 'Žika\r\nUlica 1\r\nNiš\r\n', 'Ћирилица д.о.о.\r\n', 289,"
        " 'Svrha\r\n', 'RSD', 1234.5, 0, '', '160-12345-95', 97, '20-12345', '205-1-85', 'Niš',"
        " 2460000.5, '2024-05-31', 1, 2, 1, 4);"
        "INSERT INTO nalozi (id_vrste, platilac, primalac, sif_pl, opis, valuta, iznos, mod_1,"
        " poz_1, rn_pl, mod_2, poz_2, rn_pr, mesto, datum, d_valute, hitno) VALUES (2, NULL,"
        " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 45000, NULL,"
        " NULL);"));

    const std::optional<OrderRow> full = FindOrderRow(db, 1);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->id, 1);
    EXPECT_EQ(full->id_vrste, 1);
    EXPECT_EQ(full->platilac, QString::fromUtf8("Žika\r\nUlica 1\r\nNiš\r\n"));
    EXPECT_EQ(full->primalac, QString::fromUtf8("Ћирилица д.о.о.\r\n"));
    EXPECT_EQ(full->sif_pl, QVariant(qlonglong(289)));
    EXPECT_EQ(full->opis, "Svrha\r\n");
    EXPECT_EQ(full->valuta, "RSD");
    EXPECT_EQ(full->iznos, QVariant(1234.5));
    EXPECT_EQ(full->mod_1, QVariant(qlonglong(0)));
    EXPECT_EQ(full->poz_1, "");
    EXPECT_EQ(full->rn_pl, "160-12345-95");
    EXPECT_EQ(full->mod_2, QVariant(qlonglong(97)));
    EXPECT_EQ(full->poz_2, "20-12345");
    EXPECT_EQ(full->rn_pr, "205-1-85");
    EXPECT_EQ(full->mesto, QString::fromUtf8("Niš"));
    // Stored as the Julian day 2460000.5, while the value date is an ISO text and the second order
    // has the day count 45000. All three must read as midnight of their day.
    EXPECT_EQ(full->datum, QDateTime(QDate(2023, 2, 25), QTime(0, 0)));
    EXPECT_EQ(full->d_valute, QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
    EXPECT_TRUE(full->hitno);
    EXPECT_EQ(full->id_statusa, 2);
    // The deletion mark does not hide an order from this lookup, so a caller that cares has to
    // test obrisan.
    EXPECT_TRUE(full->obrisan);
    EXPECT_EQ(full->id_sablona, 4);

    const std::optional<OrderRow> sparse = FindOrderRow(db, 2);
    ASSERT_TRUE(sparse.has_value());
    // Code, amount and models stay null, which keeps a missing model apart from model 0. A NULL
    // payer, in contrast, reads as an empty text.
    EXPECT_TRUE(sparse->sif_pl.isNull());
    EXPECT_TRUE(sparse->iznos.isNull());
    EXPECT_TRUE(sparse->mod_1.isNull());
    EXPECT_TRUE(sparse->mod_2.isNull());
    EXPECT_EQ(sparse->platilac, "");
    EXPECT_EQ(sparse->datum, QDateTime(QDate(2023, 3, 15), QTime(0, 0)));
    EXPECT_FALSE(sparse->d_valute.has_value());
    EXPECT_FALSE(sparse->hitno);
    EXPECT_EQ(sparse->id_statusa, 1);
    EXPECT_FALSE(sparse->obrisan);
    EXPECT_EQ(sparse->id_sablona, 0);

    // An unknown id gives an empty optional and no exception.
    EXPECT_FALSE(FindOrderRow(db, 3).has_value());
}

} // namespace
