// zornik-cli qr-read: the fields of the codes a file holds, or new orders made from them.
#include "TestSupport.h"
#include "core/orders/OrderRow.h"
#include "core/registers/Clients.h"
#include "render/IpsQrPicture.h"
#include "render/QrCodeReader.h"
#include "support/HostilePdf.h"

#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

// The assertions on stored orders are worked out from this payload: RO:972012345 splits into model
// 97 and reference 2012345, I:RSD1234,50 becomes 1234.5, and the line feeds in N separate three
// lines of the recipient. Change a field here and those expectations change with it.
const QString kBill =
    QString::fromUtf8("K:PR|V:01|C:1|R:160000000001234595|N:Đorđe Žikić\nKneza Miloša 5\nBeograd"
                      "|I:RSD1234,50|P:Petar Petrović|SF:289|S:Uplata za jun|RO:972012345");
// Has no payer, purpose or reference field, so its printed form is just the eight fields listed.
const QString kShop =
    QString::fromUtf8("K:PT|V:01|C:1|R:845000000040484987|N:Prodavnica|I:RSD10,00|SF:189|M:5411");

// Returns the path of a picture inside dir, so the directory must outlive each run that reads it.
QString Picture(const QTemporaryDir& dir, const QString& name, const QString& payload)
{
    const QString path = dir.filePath(name);
    // The format is given outright, so the file is a PNG whatever ending the name has.
    DrawIpsQr(payload).save(path, "PNG");
    return path;
}

// Counts through a connection of its own. Equal counts before and after a refused run show that it
// left no order behind.
qint64 OrderCount(const QString& dbPath)
{
    Database db;
    db.Open(dbPath);
    Statement query = db.Prepare(QStringLiteral("select count(*) from nalozi"));
    // A count without grouping yields exactly one row, even for an empty table, so a single step
    // is enough.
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
    // The fields come in the order of the payload. The further lines of N are indented by three
    // spaces, the width of "N: ", so they line up under the first.
    EXPECT_EQ(one.out, QString::fromUtf8("K: PR\nV: 01\nC: 1\nR: 160000000001234595\n"
                                         "N: Đorđe Žikić\n   Kneza Miloša 5\n   Beograd\n"
                                         "I: RSD1234,50\nP: Petar Petrović\nSF: 289\n"
                                         "S: Uplata za jun\nRO: 972012345\n"));

    const QString pdf = dir.filePath(QStringLiteral("dva.pdf"));
    {
        // The block ends the painter first and then the writer, which completes the PDF before the
        // command reads it.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter painter(&writer);
        // At 300 dots per inch a side of 400 is about 34 mm. The codes span 200 to 600 and 1400 to
        // 1800 down the page, leaving a wide blank band between them.
        painter.drawImage(QRectF(200, 200, 400, 400), DrawIpsQr(kShop));
        painter.drawImage(QRectF(200, 1400, 400, 400), DrawIpsQr(kShop));
    }
    // The same code twice is offered once.
    const test::CliResult twice = test::RunCli({"qr-read", pdf});
    EXPECT_EQ(twice.exitCode, 0) << twice.err.toStdString();
    EXPECT_EQ(twice.out, QString::fromUtf8("K: PT\nV: 01\nC: 1\nR: 845000000040484987\n"
                                           "N: Prodavnica\nI: RSD10,00\nSF: 189\nM: 5411\n"));
}

// The steps share one database and depend on their order: a run without a client, a run after one
// is inserted, then the refusals, which must leave both stored orders as the only ones added.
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
    // With --kind the output is the id of the new order. Any other text would make the conversion
    // return 0.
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
        // A one-line name is filled up to three lines, each ending in CR LF; the purpose below is
        // stored the same way.
        EXPECT_EQ(order->platilac, QString::fromUtf8("Petar Petrović\r\n\r\n\r\n"));
        EXPECT_EQ(order->iznos.toDouble(), 1234.5);
        EXPECT_EQ(order->sif_pl.toLongLong(), 289);
        // The first two digits of RO go into the model and the rest into the reference. For kind 1
        // these are mod_2 and poz_2, beside the account in rn_pr.
        EXPECT_EQ(order->mod_2.toLongLong(), 97);
        EXPECT_EQ(order->poz_2, "2012345");
        EXPECT_EQ(order->opis, QString::fromUtf8("Uplata za jun\r\n\r\n\r\n"));

        // Inserted only after the first order is checked, since from here on this firm replaces
        // the payer named in the code.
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
        // The same account and reference as in the first order, now in rn_pl and poz_1 because the
        // kind is 2.
        EXPECT_EQ(order->rn_pl, "160000000001234595");
        EXPECT_EQ(order->poz_1, "2012345");
    }

    const qint64 before = OrderCount(db);
    const QString damaged = dir.filePath(QStringLiteral("ostecena.jpg"));
    // The four leading bytes are how a JPEG begins, so the file passes for one at first sight but
    // holds no image. The space after \xE0 also ends the hex escape.
    test::WriteFile(damaged, "\xFF\xD8\xFF\xE0 not a jpeg");
    // A readable QR code with foreign content, so the refusal concerns the payload and not the
    // picture.
    const QString link = Picture(dir, QStringLiteral("link.png"), QStringLiteral("https://nbs.rs"));
    // Exit code 1 stands for a file or code that is refused, 2 for wrong arguments: a kind of 4,
    // or no file at all. A null err leaves the message unchecked.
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

// Three codes on one picture, two of them refused: the fields of the one read, and each refused
// code with its reason; with --kind nothing is stored and every code left out is named. A
// document of 60 pages names the pages it does not read.
TEST(QrReadCli, NamesEveryCodeAndPageLeftOutAndStoresAllOrNone)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    QTemporaryDir dir;
    const QString db = test::NewDatabase(dir);
    // Laid out like a valid payment code except for the currency, so the amount field is what gets
    // it refused.
    const QString euro =
        QString::fromUtf8("K:PR|V:01|C:1|R:160000000001234595|N:Prodavnica|I:EUR10,00|SF:189");
    const QString picture = dir.filePath(QStringLiteral("tri-koda.png"));
    {
        const QImage codes[] = {DrawIpsQr(kShop), DrawIpsQr(euro),
                                DrawIpsQr(QStringLiteral("https://nbs.rs"))};
        // Room for three codes and four gaps of 100: before, between and after them. The size
        // follows the first code, which has the longest payload; a longer one placed later might
        // not fit.
        QImage sheet(codes[0].width() * 3 + 400, codes[0].height() + 200, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        int left = 100;
        for (const QImage& code : codes) {
            painter.drawImage(left, 100, code);
            left += code.width() + 100;
        }
        // Painting must be finished before the image is saved.
        painter.end();
        ASSERT_TRUE(sheet.save(picture, "PNG"));
    }
    const QString euroRefusal =
        QString::fromUtf8("NBS IPS QR, polje I: NBS IPS QR podržava samo dinarske naloge (RSD).");
    const QString linkRefusal = QString::fromUtf8("QR kod nije NBS IPS QR kod.");

    const test::CliResult shown = test::RunCli({"--db", db, "qr-read", picture});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("K: PT\n"))) << shown.out.toStdString();
    QStringList errLines = shown.err.trimmed().split('\n');
    ASSERT_EQ(errLines.size(), 2) << shown.err.toStdString();
    // The order in which codes are found is not relied on. Either refusal may come first, and the
    // last comparison demands that exactly one line is the euro one: two alike would give equal
    // values and fail.
    errLines.sort();
    EXPECT_TRUE(errLines[0].startsWith(QStringLiteral("QR kod "))) << errLines[0].toStdString();
    EXPECT_TRUE(errLines[0].endsWith(euroRefusal) || errLines[0].endsWith(linkRefusal));
    EXPECT_TRUE(errLines[1].endsWith(euroRefusal) || errLines[1].endsWith(linkRefusal));
    EXPECT_NE(errLines[0].endsWith(euroRefusal), errLines[1].endsWith(euroRefusal));

    const qint64 before = OrderCount(db);
    const test::CliResult stored = test::RunCli({"--db", db, "qr-read", picture, "--kind", "1"});
    EXPECT_EQ(stored.exitCode, 1);
    EXPECT_TRUE(stored.out.isEmpty());
    EXPECT_TRUE(stored.err.contains(euroRefusal)) << stored.err.toStdString();
    EXPECT_TRUE(stored.err.contains(linkRefusal)) << stored.err.toStdString();
    EXPECT_TRUE(stored.err.endsWith(QString::fromUtf8(
        "Nijedan nalog nije upisan: kodovi jedne datoteke upisuju se svi ili nijedan.\n")));
    EXPECT_EQ(OrderCount(db), before);

    // One entry per page, all blank but the first. Its code could be stored by itself, so the
    // refusal comes from the ten unread pages alone, 51 to 60.
    QList<QByteArray> pages(60, QByteArray());
    pages[0] = hostile_pdf::QrSquares(DrawIpsQr(kShop));
    const QString sixty = dir.filePath(QStringLiteral("60-strana.pdf"));
    test::WriteFile(sixty, hostile_pdf::Build(pages));
    const test::CliResult longDocument =
        test::RunCli({"--db", db, "qr-read", sixty, "--kind", "2"});
    EXPECT_EQ(longDocument.exitCode, 1);
    EXPECT_EQ(longDocument.err,
              QString::fromUtf8("Strane 51–60: nisu pročitane, čita se najviše 50 strana.\n"
                                "Nijedan nalog nije upisan: kodovi jedne datoteke upisuju se "
                                "svi ili nijedan.\n"));
    EXPECT_EQ(OrderCount(db), before);
}

// The command line has no fonts: an SVG with text, under any name, is refused with the message
// instead of aborting.
TEST(QrReadCli, RefusesAnSvgWithTextWithAMessage)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    QTemporaryDir dir;
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" "
                           "height=\"100\"><text x=\"10\" y=\"50\">Račun broj 17</text></svg>";
    // The second name claims a PNG but holds the same SVG, so the ending must not decide the
    // outcome. The message names the file without its directory.
    for (const char* name : {"racun.svg", "racun.png"}) {
        const QString path = dir.filePath(QLatin1String(name));
        test::WriteFile(path, svg);
        const test::CliResult result = test::RunCli({"qr-read", path});
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_EQ(result.err,
                  QString::fromUtf8("Datoteka „%1“ nije ispravna slika (PNG, JPEG) ni PDF.\n")
                      .arg(QLatin1String(name)));
    }
}

} // namespace
