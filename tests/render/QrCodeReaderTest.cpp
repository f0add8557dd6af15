#include "render/QrCodeReader.h"
#include "TestSupport.h"
#include "core/print/IpsQrReader.h"
#include "render/IpsQrPicture.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

const QString kBill = QString::fromUtf8(
    "K:PR|V:01|C:1|R:160000000001234595|N:Đorđe Žikić ČŠĆ\nKneza Miloša 5\nБеоград"
    "|I:RSD1234,50|P:Петар Петровић\nЊегошева 5\nНиш|SF:289|S:Uplata za jun|RO:972012345");
const QString kSecondBill = QString::fromUtf8(
    "K:PR|V:01|C:1|R:845000000040484987|N:JP EPS BEOGRAD\nBALKANSKA 13|I:RSD3596,13|SF:189");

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

TEST(QrCodeReader, ReadsPicturesOfOurOwnAndOfOtherEncoders)
{
    if (!QrCodeReader::IsAvailable())
        GTEST_SKIP() << "this build reads no QR codes";
    QTemporaryDir dir;
    const QImage ours = DrawIpsQr(kBill);
    const QString oursPath = dir.filePath(QStringLiteral("ours.png"));
    ASSERT_TRUE(ours.save(oursPath, "PNG"));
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
         {oursPath, qrencodePath, pythonPath,
          Photographed(ours, dir.filePath(QStringLiteral("photo-ours.jpg"))),
          Photographed(QImage(qrencodePath), dir.filePath(QStringLiteral("photo-qrencode.jpg")))}) {
        EXPECT_EQ(QrCodeReader::ReadFile(path), QStringList{kBill}) << path.toStdString();
    }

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
    QStringList found = QrCodeReader::ReadFile(path);
    found.sort();
    QStringList expected{kBill, kSecondBill};
    expected.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(ReadIpsQrPayloads(found).size(), 2);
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

} // namespace
