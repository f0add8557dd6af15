/*
 * Checks the drawn payment QR code in two ways: an outside decoder, zbarimg, reads the saved PNG
 * back to text, and the pixels themselves are examined for module size, version and error
 * correction level. The pixel checks rely on a fixed layout of 6 pixels per module with a margin
 * of 4 modules on each side. The last test goes the whole way from a stored order through the
 * command line to a picture file that decodes to the printed payload.
 */
#include "render/IpsQrPicture.h"
#include "TestSupport.h"
#include "core/print/IpsQr.h"
#include "support/StoredOrders.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

constexpr int kModule = 6;
constexpr int kQuiet = 4 * kModule;

// What zbarimg reads from a picture file (it ends the text with one newline of its own).
QString Decode(const QString& path)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {"-q", "--raw", "--nodbus", path});
    // A missing program, a timeout or a failed read gives a text that equals none of the payloads,
    // so the comparison fails instead of passing.
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0)
        return QStringLiteral("(not decoded)");
    QString text = QString::fromUtf8(zbar.readAllStandardOutput());
    // Only one newline is removed, so one belonging to the payload would remain.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

bool Dark(const QImage& picture, int moduleX, int moduleY)
{
    // Module coordinates start inside the quiet zone; the module's top-left pixel stands for all
    // of it.
    return picture.pixel(kQuiet + moduleX * kModule, kQuiet + moduleY * kModule) == qRgb(0, 0, 0);
}

// Every pixel is black or white, every 6 × 6 module is of one colour and the quiet zone is white.
void ExpectCleanModules(const QImage& picture)
{
    const int side = picture.width();
    ASSERT_EQ(picture.height(), side);
    ASSERT_EQ(side % kModule, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)) << x << "," << y;
            // Compares each pixel with the top-left one of its module: x = 20 is checked against x
            // = 18.
            ASSERT_EQ(pixel, picture.pixel(x - x % kModule, y - y % kModule)) << x << "," << y;
            const bool quiet = x < kQuiet || y < kQuiet || x >= side - kQuiet || y >= side - kQuiet;
            if (quiet) {
                ASSERT_EQ(pixel, qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    }
}

const QString kPayload = QString::fromUtf8(
    "K:PR|V:01|C:1|R:160000000001234595|N:Đorđe Žikić ČŠĆ\nKneza Miloša 5\nБеоград"
    "|I:RSD1234,50|P:Петар Петровић\nЊегошева 5\nНиш|SF:289|S:Uplata za jun|RO:972012345");

TEST(IpsQrPicture, DecodesToThePayloadWithSerbianLettersAndLineBreaks)
{
    SKIP_WITHOUT_TOOL("zbarimg");
    const QImage picture = DrawIpsQr(kPayload);
    ExpectCleanModules(picture);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qr.png"));
    ASSERT_TRUE(picture.save(path, "PNG"));
    EXPECT_EQ(Decode(path), kPayload);
}

// The size of the picture gives the version (n = 17 + 4 × version), and the format information
// beside the top-left finder gives the error correction level: its first two bits, after the
// fixed XOR mask, are dark then light only for level M.
TEST(IpsQrPicture, LevelMInTheSmallestVersion)
{
    const struct {
        int bytes;
        int version;
    } cases[] = {
        {14, 1}, // level M holds 14 bytes in version 1
        {15, 2},
        {45, 4}, // version 4 would also hold 45 bytes at level Q: the level must stay M
        {331, 13},
    };
    for (const auto& c : cases) {
        // The prefix takes 5 bytes and each x one, so the payload has exactly c.bytes bytes.
        const QString payload = QStringLiteral("K:PR|") + QString(c.bytes - 5, QLatin1Char('x'));
        const QImage picture = DrawIpsQr(payload);
        const int modules = 17 + 4 * c.version;
        // Version 1 has 21 modules; with 4 quiet ones on each side that is 29, or 174 pixels.
        EXPECT_EQ(picture.width(), (modules + 8) * kModule) << c.bytes;
        EXPECT_TRUE(Dark(picture, 0, 8)) << c.bytes;
        EXPECT_FALSE(Dark(picture, 1, 8)) << c.bytes;
    }
}

TEST(IpsQrPicture, PayloadBeyondVersion13IsRefused)
{
    // 5 + 327 = 332 bytes, one more than the 331 that version 13 still takes in the test above.
    const QString payload = QStringLiteral("K:PR|") + QString(327, QLatin1Char('x'));
    try {
        DrawIpsQr(payload);
        ADD_FAILURE() << "a payload of 332 bytes was drawn";
    } catch (const IpsQrError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8("Podaci prelaze 331 UTF-8 bajt za NBS IPS QR. "
                                                     "Skratite naziv, adresu ili svrhu plaćanja."));
    }
}

TEST(IpsQrPicture, CliWritesThePictureOfTheOrder)
{
    SKIP_WITHOUT_TOOL("zbarimg");
    QTemporaryDir dir;
    const QString db = test::NewDatabase(dir);
    {
        // The inner scope destroys this object before the command opens the same file.
        Database database;
        database.Open(db);
        test::InsertStoredOrder(
            database,
            {{OrderField::Kind, 2},
             {OrderField::Payer, QString::fromUtf8("Ђорђе Ђокић\r\nЛесковац\r\n")},
             {OrderField::Recipient, QString::fromUtf8("Opština Žabalj\r\nČerevićka 4\r\n")},
             {OrderField::PaymentCode, 253},
             {OrderField::Purpose, "Porez za 2024.\r\nrata 1\r\n"},
             {OrderField::Currency, "RSD"},
             {OrderField::Amount, 4321.1},
             {OrderField::DebitModel, 97},
             {OrderField::DebitReference, "20-12345"},
             {OrderField::PayerAccount, "205-1-85"},
             {OrderField::CreditModel, QVariant()},
             {OrderField::CreditReference, QVariant()},
             {OrderField::RecipientAccount, QVariant()}});
    }
    const QString png = dir.filePath(QStringLiteral("nalog.png"));
    const test::CliResult result = test::RunCli({"--db", db, "qr", "--id", "1", "--png", png});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // For this order R comes from PayerAccount, padded to 18 digits, and RO joins model 97 to the
    // reference without its dash. Line ends become single newlines in names and a space in the
    // purpose, and trailing ones are dropped.
    const QString payload = QString::fromUtf8(
        "K:PR|V:01|C:1|R:205000000000000185|N:Opština Žabalj\nČerevićka 4|I:RSD4321,10"
        "|P:Ђорђе Ђокић\nЛесковац|SF:253|S:Porez za 2024. rata 1|RO:972012345");
    EXPECT_EQ(result.out, payload + QLatin1Char('\n'));
    EXPECT_EQ(Decode(png), payload);

    // Only one order was inserted, so id 2 is refused, and the refusal must leave no file behind.
    const test::CliResult refused =
        test::RunCli({"--db", db, "qr", "--id", "2", "--png", dir.filePath("ne.png")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("ne.png")));
}

} // namespace
