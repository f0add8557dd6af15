#include "render/QrCodeReader.h"
#include "TestSupport.h"
#include "core/print/IpsQrReader.h"
#include "render/IpsQrPicture.h"
#include "support/HostilePdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTransform>
#include <gtest/gtest.h>
#include <thread>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

const QString kBill = QString::fromUtf8(
    "K:PR|V:01|C:1|R:160000000001234595|N:Đorđe Žikić ČŠĆ\nKneza Miloša 5\nБеоград"
    "|I:RSD1234,50|P:Петар Петровић\nЊегошева 5\nНиш|SF:289|S:Uplata za jun|RO:972012345");
const QString kSecondBill = QString::fromUtf8(
    "K:PR|V:01|C:1|R:845000000040484987|N:JP EPS BEOGRAD\nBALKANSKA 13|I:RSD3596,13|SF:189");

// The texts found, in order; the test fails on any page left out.
QStringList Texts(const QrFileCodes& found)
{
    EXPECT_TRUE(found.skippedPages.isEmpty()) << found.skippedPages.join('\n').toStdString();
    QStringList texts;
    for (const FoundQrCode& code : found.codes)
        texts << code.text;
    return texts;
}

// Runs a program that makes a picture; false when it fails.
bool RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A picture as a phone or a cheap scanner gives it: scaled down with smoothing, turned a
// quarter, grey speckles over it and saved as a lossy JPEG.
QString Photographed(const QImage& picture, const QString& path)
{
    QImage photo = picture.convertToFormat(QImage::Format_RGB32)
                       .scaled(picture.width() * 2 / 3, picture.height() * 2 / 3,
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .transformed(QTransform().rotate(90));
    QRandomGenerator noise(19);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            const int shift = int(noise.bounded(90)) - 45;
            const int gray = std::clamp(qGray(photo.pixel(x, y)) + shift, 0, 255);
            photo.setPixel(x, y, qRgb(gray, gray, gray));
        }
    }
    photo.save(path, "JPEG", 60);
    return path;
}

TEST(QrCodeReader, ReadsPicturesOfOurOwn)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    QTemporaryDir dir;
    const QImage ours = DrawIpsQr(kBill);
    const QString oursPath = dir.filePath(QStringLiteral("ours.png"));
    ASSERT_TRUE(ours.save(oursPath, "PNG"));
    for (const QString& path :
         {oursPath, Photographed(ours, dir.filePath(QStringLiteral("photo-ours.jpg")))})
        EXPECT_EQ(Texts(QrCodeReader::ReadFile(path)), QStringList{kBill}) << path.toStdString();

    // A screenshot on a transparent background, as the clipboard may hold it.
    QImage transparent(ours.size() + QSize(40, 40), QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    {
        QPainter painter(&transparent);
        painter.drawImage(20, 20, ours.createMaskFromColor(qRgb(0, 0, 0), Qt::MaskOutColor));
    }
    EXPECT_EQ(QrCodeReader::ReadImage(transparent), QStringList{kBill});

    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(QrCodeReader::ReadImage(blank).isEmpty());
}

TEST(QrCodeReader, ReadsPicturesOfOtherEncoders)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    SKIP_WITHOUT_TOOL("qrencode");
    SKIP_WITHOUT_TOOL("python3");
    QTemporaryDir dir;
    const QString qrencodePath = dir.filePath(QStringLiteral("qrencode.png"));
    ASSERT_TRUE(RunTool(QStringLiteral("qrencode"), {"-l", "M", "-o", qrencodePath, kBill}));
    // python3-qrcode, saved as a JPEG with a name that says nothing of its format.
    const QString pythonPath = dir.filePath(QStringLiteral("python-qrcode.bin"));
    ASSERT_TRUE(RunTool(QStringLiteral("/usr/bin/python3"),
                        {"-c",
                         "import sys, qrcode; "
                         "qrcode.make(sys.argv[1]).convert('RGB').save(sys.argv[2], 'JPEG')",
                         kBill, pythonPath}));
    for (const QString& path :
         {qrencodePath, pythonPath,
          Photographed(QImage(qrencodePath), dir.filePath(QStringLiteral("photo-qrencode.jpg")))})
        EXPECT_EQ(Texts(QrCodeReader::ReadFile(path)), QStringList{kBill}) << path.toStdString();
}

TEST(QrCodeReader, ReadsEveryCodeOfAPdfDocument)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("racun.pdf"));
    {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        QPainter painter(&pdf);
        painter.drawText(QPointF(100, 100), QStringLiteral("Račun 17/2024"));
        pdf.newPage();
        // Two bills of 3 cm on the second page, beside text.
        painter.drawText(QPointF(100, 100), QStringLiteral("Uplatnice"));
        painter.drawImage(QRectF(300, 400, 354, 354), DrawIpsQr(kBill));
        painter.drawImage(QRectF(1200, 400, 354, 354), DrawIpsQr(kSecondBill));
    }
    const QrFileCodes codes = QrCodeReader::ReadFile(path);
    QStringList found = Texts(codes);
    found.sort();
    QStringList expected{kBill, kSecondBill};
    expected.sort();
    EXPECT_EQ(found, expected);
    for (const FoundQrCode& code : codes.codes)
        EXPECT_EQ(code.page, 2);
    EXPECT_EQ(ReadIpsQrCodes(codes.codes).payloads.size(), 2);
}

TEST(QrCodeReader, RefusesDamagedAndHugeFilesWithAMessage)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("ostecena.png"));
    QByteArray pngBytes;
    {
        QBuffer buffer(&pngBytes);
        buffer.open(QIODevice::WriteOnly);
        DrawIpsQr(kBill).save(&buffer, "PNG");
    }
    test::WriteFile(png, pngBytes.left(40));
    EXPECT_EQ(test::MessageOf([&] { QrCodeReader::ReadFile(png); }),
              QString::fromUtf8("Datoteka „ostecena.png“ nije ispravna slika (PNG, JPEG) ni PDF."));

    const QString text = dir.filePath(QStringLiteral("beleska.png"));
    test::WriteFile(text, "nije slika");
    EXPECT_EQ(test::MessageOf([&] { QrCodeReader::ReadFile(text); }),
              QString::fromUtf8("Datoteka „beleska.png“ nije ispravna slika (PNG, JPEG) ni PDF."));

    const QString pdf = dir.filePath(QStringLiteral("ostecen.pdf"));
    test::WriteFile(pdf, "%PDF-1.7\n1 0 obj << /Type /Catalog >>\ntrailer\n%%EOF\n");
    const QString pdfMessage = test::MessageOf([&] { QrCodeReader::ReadFile(pdf); });
    EXPECT_EQ(pdfMessage, QString::fromUtf8("Datoteka „ostecen.pdf“ nije ispravan PDF."));

    EXPECT_EQ(test::MessageOf([&] { QrCodeReader::ReadFile(dir.filePath("nema.png")); }),
              QString::fromUtf8("Datoteku „nema.png“ nije moguće otvoriti."));

    // 8,000 × 8,000 one-bit pixels: a small file that would be a huge picture.
    const QString huge = dir.filePath(QStringLiteral("ogromna.png"));
    QImage hugePicture(8000, 8000, QImage::Format_Mono);
    hugePicture.fill(1);
    ASSERT_TRUE(hugePicture.save(huge, "PNG"));
    EXPECT_EQ(test::MessageOf([&] { QrCodeReader::ReadFile(huge); }),
              QString::fromUtf8("Slika je prevelika za čitanje QR koda (8000 × 8000 tačaka)."));
}

// Only the formats the program promises are decoded, told by their content: an SVG with text
// (which aborted the command line, where there are no fonts), also under a .png name, and a BMP
// are refused; a PNG under a .jpg name is read.
TEST(QrCodeReader, ReadsOnlyPngJpegAndPdfByTheirContent)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    QTemporaryDir dir;
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                           "width=\"200\" height=\"100\"><text x=\"10\" y=\"50\" "
                           "font-family=\"Arial\">Račun 17</text></svg>\n";
    test::WriteFile(dir.filePath(QStringLiteral("racun.svg")), svg);
    test::WriteFile(dir.filePath(QStringLiteral("slika.png")), svg);
    ASSERT_TRUE(DrawIpsQr(kBill).save(dir.filePath(QStringLiteral("racun.bmp")), "BMP"));
    ASSERT_TRUE(DrawIpsQr(kBill).save(dir.filePath(QStringLiteral("pogresno-ime.jpg")), "PNG"));
    const struct {
        const char* name;
        const char* refusal; // nullptr: the bill is read
    } cases[] = {
        {"racun.svg", "Datoteka „racun.svg“ nije ispravna slika (PNG, JPEG) ni PDF."},
        {"slika.png", "Datoteka „slika.png“ nije ispravna slika (PNG, JPEG) ni PDF."},
        {"racun.bmp", "Datoteka „racun.bmp“ nije ispravna slika (PNG, JPEG) ni PDF."},
        {"pogresno-ime.jpg", nullptr},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        if (c.refusal) {
            EXPECT_EQ(test::MessageOf([&] { QrCodeReader::ReadFile(path); }),
                      QString::fromUtf8(c.refusal));
        } else {
            EXPECT_EQ(Texts(QrCodeReader::ReadFile(path)), QStringList{kBill}) << c.name;
        }
    }
}

// A colour scan of an A4 bill at 600 dpi is 4961 × 7016 pixels, 139 MB decoded: more than Qt
// allows a picture by default, well within the program's own limit.
TEST(QrCodeReader, ReadsA600DpiA4Scan)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sken-600dpi.jpg"));
    {
        QImage scan(4961, 7016, QImage::Format_RGB32);
        scan.fill(qRgb(250, 248, 240));
        QPainter painter(&scan);
        painter.drawImage(QRect(3500, 5200, 900, 900), DrawIpsQr(kBill));
        painter.end();
        ASSERT_TRUE(scan.save(path, "JPEG", 90));
    }
    EXPECT_EQ(Texts(QrCodeReader::ReadFile(path)), QStringList{kBill});
}

// Rendering has a budget: a page that takes too long (a form drawn ten times over eight levels,
// 10^8 fills) is left out and named, the pages after it are still read, and when the document's
// time is used up the rest are named together. Pages past the fiftieth are named too.
TEST(QrCodeReader, PdfPagesLeftOutAreNamedWithTheReason)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    using namespace std::chrono_literals;
    QTemporaryDir dir;
    const QString fanOut = dir.filePath(QStringLiteral("fan-out.pdf"));
    test::WriteFile(fanOut, hostile_pdf::Build({hostile_pdf::FanOutPage(),
                                                hostile_pdf::QrSquares(DrawIpsQr(kBill))}));
    QrFileCodes found = QrCodeReader::ReadFile(fanOut, {300ms, 60s});
    ASSERT_EQ(found.codes.size(), 1);
    EXPECT_EQ(found.codes[0].text, kBill);
    EXPECT_EQ(found.codes[0].page, 2);
    EXPECT_EQ(found.skippedPages,
              QStringList{U("Strana 1: nije pročitana, crtanje strane traje duže od 0,3 s.")});

    const QString fifty = dir.filePath(QStringLiteral("fan-out-50.pdf"));
    test::WriteFile(fifty, hostile_pdf::Build(QList<QByteArray>(50, hostile_pdf::FanOutPage())));
    found = QrCodeReader::ReadFile(fifty, {200ms, 500ms});
    EXPECT_TRUE(found.codes.isEmpty());
    ASSERT_GE(found.skippedPages.size(), 2);
    EXPECT_EQ(found.skippedPages.first(),
              U("Strana 1: nije pročitana, crtanje strane traje duže od 0,2 s."));
    EXPECT_TRUE(found.skippedPages.last().startsWith(U("Strane ")));
    EXPECT_TRUE(found.skippedPages.last().endsWith(
        U("–50: nisu pročitane, vreme za čitanje dokumenta (0,5 s) je isteklo.")))
        << found.skippedPages.last().toStdString();

    QList<QByteArray> pages(60, QByteArray());
    pages[1] = hostile_pdf::QrSquares(DrawIpsQr(kBill));
    pages[54] = hostile_pdf::QrSquares(DrawIpsQr(kSecondBill));
    const QString sixty = dir.filePath(QStringLiteral("60-strana.pdf"));
    test::WriteFile(sixty, hostile_pdf::Build(pages));
    found = QrCodeReader::ReadFile(sixty);
    ASSERT_EQ(found.codes.size(), 1);
    EXPECT_EQ(found.codes[0].text, kBill);
    EXPECT_EQ(found.skippedPages,
              QStringList{U("Strane 51–60: nisu pročitane, čita se najviše 50 strana.")});
}

// A stop request ends the reading of a page that would take minutes.
TEST(QrCodeReader, StopsWhenAsked)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    const QByteArray pdf = hostile_pdf::Build({hostile_pdf::FanOutPage()});
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(QrCodeReader::ReadData(pdf, QStringLiteral("racun.pdf"), {}, stop.get_token()),
                 QrReadCancelled);
    std::stop_source later;
    std::thread asker([&later] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        later.request_stop();
    });
    EXPECT_THROW(QrCodeReader::ReadData(pdf, QStringLiteral("racun.pdf"), {}, later.get_token()),
                 QrReadCancelled);
    asker.join();
}

} // namespace
