// zornik-cli qr-read: the fields of the codes a file holds, or new orders made from them.
#include "TestSupport.h"
#include "core/orders/OrderRow.h"
#include "core/registers/Clients.h"
#include "render/IpsQrPicture.h"
#include "render/QrCodeReader.h"

#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

const QString kBill =
    QString::fromUtf8("K:PR|V:01|C:1|R:160000000001234595|N:Đorđe Žikić\nKneza Miloša 5\nBeograd"
                      "|I:RSD1234,50|P:Petar Petrović|SF:289|S:Uplata za jun|RO:972012345");
const QString kShop =
    QString::fromUtf8("K:PT|V:01|C:1|R:845000000040484987|N:Prodavnica|I:RSD10,00|SF:189|M:5411");

QString Picture(const QTemporaryDir& dir, const QString& name, const QString& payload)
{
    const QString path = dir.filePath(name);
    DrawIpsQr(payload).save(path, "PNG");
    return path;
}

qint64 OrderCount(const QString& dbPath)
{
    Database db;
    db.Open(dbPath);
    Statement query = db.Prepare(QStringLiteral("select count(*) from nalozi"));
    query.Next();
    return query.Integer(0);
}

TEST(QrReadCli, PrintsTheFieldsOfEveryCodeOneALine)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    QTemporaryDir dir;
    const test::CliResult one =
        test::RunCli({"qr-read", Picture(dir, QStringLiteral("racun.png"), kBill)});
    EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(one.out, QString::fromUtf8("K: PR\nV: 01\nC: 1\nR: 160000000001234595\n"
                                         "N: Đorđe Žikić\n   Kneza Miloša 5\n   Beograd\n"
                                         "I: RSD1234,50\nP: Petar Petrović\nSF: 289\n"
                                         "S: Uplata za jun\nRO: 972012345\n"));

    const QString pdf = dir.filePath(QStringLiteral("dva.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter painter(&writer);
        painter.drawImage(QRectF(200, 200, 400, 400), DrawIpsQr(kShop));
        painter.drawImage(QRectF(200, 1400, 400, 400), DrawIpsQr(kShop));
    }
    // The same code twice is offered once.
    const test::CliResult twice = test::RunCli({"qr-read", pdf});
    EXPECT_EQ(twice.exitCode, 0) << twice.err.toStdString();
    EXPECT_EQ(twice.out, QString::fromUtf8("K: PT\nV: 01\nC: 1\nR: 845000000040484987\n"
                                           "N: Prodavnica\nI: RSD10,00\nSF: 189\nM: 5411\n"));
}

TEST(QrReadCli, StoresOrdersWithTheOwnFirmAsPayerOrRefusesAndStoresNothing)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    QTemporaryDir dir;
    const QString db = test::NewDatabase(dir);
    const QString bill = Picture(dir, QStringLiteral("racun.png"), kBill);

    // No client yet: the payer stays as the code names it.
    test::CliResult stored = test::RunCli({"--db", db, "qr-read", bill, "--kind", "1"});
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    const qint64 firstId = stored.out.trimmed().toLongLong();
    {
        Database database;
        database.Open(db);
        const std::optional<OrderRow> order = FindOrderRow(database, firstId);
        ASSERT_TRUE(order);
        EXPECT_EQ(order->id_vrste, 1);
        EXPECT_EQ(order->id_statusa, 1);
        EXPECT_EQ(order->rn_pr, "160000000001234595");
        EXPECT_EQ(order->primalac,
                  QString::fromUtf8("Đorđe Žikić\r\nKneza Miloša 5\r\nBeograd\r\n"));
        EXPECT_EQ(order->platilac, QString::fromUtf8("Petar Petrović\r\n\r\n\r\n"));
        EXPECT_EQ(order->iznos.toDouble(), 1234.5);
        EXPECT_EQ(order->sif_pl.toLongLong(), 289);
        EXPECT_EQ(order->mod_2.toLongLong(), 97);
        EXPECT_EQ(order->poz_2, "2012345");
        EXPECT_EQ(order->opis, QString::fromUtf8("Uplata za jun\r\n\r\n\r\n"));

        Client firm;
        firm.naziv = QStringLiteral("Moja firma d.o.o.");
        firm.adresa = QStringLiteral("Glavna 1");
        firm.mesto = QStringLiteral("Novi Sad");
        firm.accounts.Add(QStringLiteral("205-1-85"));
        Clients::Insert(database, firm);
    }

    // With a client, the first client pays; a payment slip keeps the recipient's account first.
    stored = test::RunCli({"--db", db, "qr-read", bill, "--kind", "2"});
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    {
        Database database;
        database.Open(db);
        const std::optional<OrderRow> order =
            FindOrderRow(database, stored.out.trimmed().toLongLong());
        ASSERT_TRUE(order);
        EXPECT_EQ(order->id_vrste, 2);
        EXPECT_EQ(order->platilac,
                  QString::fromUtf8("Moja firma d.o.o.\r\nGlavna 1\r\nNovi Sad\r\n"));
        EXPECT_EQ(order->rn_pl, "160000000001234595");
        EXPECT_EQ(order->poz_1, "2012345");
    }

    const qint64 before = OrderCount(db);
    const QString damaged = dir.filePath(QStringLiteral("ostecena.jpg"));
    test::WriteFile(damaged, "\xFF\xD8\xFF\xE0 not a jpeg");
    const QString link = Picture(dir, QStringLiteral("link.png"), QStringLiteral("https://nbs.rs"));
    const struct {
        QStringList args;
        int exitCode;
        const char* err;
    } refusals[] = {
        {{"qr-read", damaged, "--kind", "1"},
         1,
         "Datoteka „ostecena.jpg“ nije ispravna slika (PNG, JPEG) ni PDF.\n"},
        {{"qr-read", link, "--kind", "1"}, 1, "QR kod nije NBS IPS QR kod.\n"},
        {{"qr-read", bill, "--kind", "4"}, 2, nullptr},
        {{"qr-read"}, 2, nullptr},
    };
    for (const auto& c : refusals) {
        const test::CliResult result = test::RunCli(QStringList{"--db", db} + c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        if (c.err) {
            EXPECT_EQ(result.err, QString::fromUtf8(c.err));
        }
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_EQ(OrderCount(db), before);
}

} // namespace
