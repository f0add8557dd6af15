// Where the NBS IPS QR codes land: both kinds, one and several slips per page, on A4, DL and
// Letter. The PDF pages are rasterised with and without the codes; where the two differ is where
// each code landed, which must lie inside its own slip, above the cut line, and clear of every box,
// line and label. Each slip cut out of the page at its cut line decodes to its own order.
#include "PdfPages.h"
#include "TestSupport.h"
#include "core/print/IpsQr.h"
#include "render/IpsQrPicture.h"
#include "render/LaserReport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 200;
constexpr double kSlipHeight = 344;
constexpr double kCutLine = 343;

OrderRow Order(qint64 id, int kind, const char* recipient)
{
    OrderRow row;
    row.id = id;
    row.id_vrste = kind;
    row.platilac =
        QString::fromUtf8("Petar Petrović\r\nBulevar oslobođenja 12\r\n21000 Novi Sad\r\n");
    row.primalac = QString::fromUtf8(recipient);
    row.opis = QString::fromUtf8("Račun za mart 2026.\r\n");
    row.sif_pl = qlonglong(kind == 1 ? 221 : 189);
    row.valuta = QStringLiteral("RSD");
    row.iznos = 12345.67 * id;
    const QString account = QStringLiteral("160-0000000012345-95");
    const QString reference = QStringLiteral("89-1234-5678");
    (kind == 1 ? row.rn_pr : row.rn_pl) = account;
    (kind == 1 ? row.mod_2 : row.mod_1) = qlonglong(97);
    (kind == 1 ? row.poz_2 : row.poz_1) = reference;
    (kind == 1 ? row.rn_pl : row.rn_pr) = QStringLiteral("205-0000000000123-45");
    row.mesto = QStringLiteral("Novi Sad");
    return row;
}

QList<OrderRow> Orders(int kind)
{
    // A short recipient, and one of three long lines that needs a larger symbol.
    return {Order(kind * 10 + 1, kind, "JKP Vodovod\r\nKragujevac\r\n"),
            Order(kind * 10 + 2, kind,
                  "JKP Vodovod i kanalizacija Beograd\r\nKneza Miloša 27\r\n11000 Beograd\r\n"),
            Order(kind * 10 + 3, kind, "EPS Snabdevanje d.o.o.\r\nBeograd\r\n")};
}

QString PayloadOf(const OrderRow& row)
{
    return row.id_vrste == 1 ? IpsQrPayloadTransfer(row) : IpsQrPayloadSlip(row);
}

// The area an object covers on the page; empty for a text that draws nothing.
QRectF Covered(const PlacedObject& placed)
{
    const ReportObject& o = placed.object;
    if (o.kind == ReportObjectKind::Line) {
        const double half = o.lineWidth / 2;
        return QRectF(QPointF(o.left, o.top), QPointF(o.left + o.width, o.top + o.height))
            .normalized()
            .adjusted(-half, -half, half, half);
    }
    if (o.kind == ReportObjectKind::Text && !o.frame && placed.text.trimmed().isEmpty())
        return QRectF();
    return QRectF(o.left, o.top, o.width, o.height).adjusted(-0.5, -0.5, 0.5, 0.5);
}

// The report without its QR pictures: rasterised like the report itself, the pixels where the
// two pages differ are exactly the codes as they landed on the page.
PreparedReport WithoutCodes(PreparedReport report)
{
    for (PreparedPage& page : report.pages)
        page.objects.removeIf(
            [](const PlacedObject& placed) { return placed.object.name == u"IpsQrPicture"; });
    return report;
}

QByteArray DecodeRegion(const QImage& page, const QRect& region, const QString& path)
{
    page.copy(region).save(path);
    return pdf_pages::ReadCodes(path);
}

void CheckCodes(int kind)
{
    const struct {
        const char* paper;
        int code;
        bool portrait;
    } papers[] = {{"A4", 9, true}, {"DL", 27, false}, {"Letter", 1, true}};
    const double scale = kDpi / 96.0; // pixels per report unit
    for (const auto& paper : papers) {
        for (const bool several : {false, true}) {
            const std::string label = std::string(paper.paper) + (several ? " several" : " one");
            // Three slips where they can share a page, two where each has its own.
            QList<OrderRow> orders = Orders(kind);
            if (!several || !paper.portrait)
                orders.removeFirst();
            LaserSettings settings;
            settings.paperCode = paper.code;
            settings.portrait = paper.portrait;
            settings.severalPerPage = several;
            // Offsets at which the slip stays on each of the papers.
            settings.marginTop = several ? 20 : 30;
            settings.marginLeft = several ? 0 : 20;
            settings.cutLine = true;
            settings.ipsQr = true;
            const PreparedReport report = PrepareLaserReport(test::BinDir(), settings, orders);
            EXPECT_EQ(report.pages.size(), several && paper.portrait ? 1 : orders.size()) << label;
            EXPECT_TRUE(report.warnings.isEmpty())
                << label << report.warnings.join(u'|').toStdString();
            QTemporaryDir dir;
            WriteReportPdf(report, dir.filePath("codes.pdf"));
            WriteReportPdf(WithoutCodes(report), dir.filePath("plain.pdf"));
            const QStringList codes =
                pdf_pages::Rasterize(dir.filePath("codes.pdf"), kDpi, dir.path(), "codes");
            const QStringList plain =
                pdf_pages::Rasterize(dir.filePath("plain.pdf"), kDpi, dir.path(), "plain");
            ASSERT_EQ(codes.size(), report.pages.size()) << label;
            ASSERT_EQ(plain.size(), report.pages.size()) << label;

            QList<qint64> decoded;
            for (int p = 0; p < codes.size(); ++p) {
                const PreparedPage& page = report.pages[p];
                const QImage withCodes = pdf_pages::Gray(codes[p]);
                const QImage without = pdf_pages::Gray(plain[p]);
                ASSERT_EQ(withCodes.size(), without.size()) << label;
                // Each slip's code as it lies in the image, and any code pixel outside every
                // slip (above a slip or across its cut line).
                QList<QRect> found(page.bandTops.size());
                int outside = 0;
                for (int y = 0; y < withCodes.height(); ++y) {
                    const uchar* a = withCodes.constScanLine(y);
                    const uchar* b = without.constScanLine(y);
                    for (int x = 0; x < withCodes.width(); ++x) {
                        if (qAbs(a[x] - b[x]) < 64)
                            continue;
                        const double unitsY = (y + 0.5) / scale;
                        const auto slip = std::find_if(
                            page.bandTops.begin(), page.bandTops.end(), [&](double top) {
                                return top <= unitsY && unitsY < top + kCutLine - 0.5;
                            });
                        if (slip == page.bandTops.end())
                            ++outside;
                        else
                            found[slip - page.bandTops.begin()] |= QRect(x, y, 1, 1);
                    }
                }
                EXPECT_EQ(outside, 0) << label << " page " << p + 1;

                for (int b = 0; b < page.bandTops.size(); ++b) {
                    const double top = page.bandTops[b];
                    ASSERT_FALSE(found[b].isEmpty()) << label << " slip " << b + 1;
                    const QRectF code(QPointF(found[b].left(), found[b].top()) / scale,
                                      QSizeF(found[b].width(), found[b].height()) / scale);
                    // The slip alone, cut out of the page at its cut line, holds its own code.
                    const QRect slip(0, qRound(top * scale), withCodes.width(),
                                     qRound((kCutLine - 0.5) * scale));
                    const QByteArray payload = DecodeRegion(
                        withCodes, slip, dir.filePath(QString("slip%1-%2.pgm").arg(p).arg(b)));
                    const auto order =
                        std::find_if(orders.begin(), orders.end(), [&](const OrderRow& row) {
                            return payload == PayloadOf(row).toUtf8();
                        });
                    ASSERT_NE(order, orders.end()) << label << " " << payload.toStdString();
                    decoded << order->id;
                    const auto picture = std::find_if(
                        page.objects.begin(), page.objects.end(), [&](const PlacedObject& placed) {
                            return placed.orderId == order->id &&
                                   placed.object.name == u"IpsQrPicture";
                        });
                    ASSERT_NE(picture, page.objects.end()) << label;
                    const QRectF frame(picture->object.left, picture->object.top,
                                       picture->object.width, picture->object.height);
                    EXPECT_GE(frame.width(), 82) << label;
                    EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(code)) << label;
                    EXPECT_GE(code.top(), top) << label;
                    // The symbol fills its frame but for the quiet zone of four modules.
                    const int modules = DrawIpsQr(PayloadOf(*order)).width() / 6 - 8;
                    EXPECT_NEAR(code.width(), frame.width() * modules / (modules + 8), 1.5)
                        << label;

                    // Clear of every box, line and label on the page: the code and its frame.
                    for (const PlacedObject& other : page.objects) {
                        if (other.object.kind == ReportObjectKind::Picture)
                            continue;
                        const QRectF covered = Covered(other);
                        EXPECT_FALSE(covered.intersects(code))
                            << label << " code of " << order->id << " meets "
                            << other.object.name.toStdString();
                        EXPECT_FALSE(covered.intersects(frame))
                            << label << " frame of " << order->id << " meets "
                            << other.object.name.toStdString();
                    }
                }
            }
            QList<qint64> expected;
            for (const OrderRow& row : orders)
                expected << row.id;
            std::sort(decoded.begin(), decoded.end());
            EXPECT_EQ(decoded, expected) << label;
        }
    }
}

TEST(QrPlacement, TransferOrderCodesLieInsideTheirSlips)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    SKIP_WITHOUT_TOOL("zbarimg");
    CheckCodes(1);
}

TEST(QrPlacement, PaymentSlipCodesLieInsideTheirSlips)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    SKIP_WITHOUT_TOOL("zbarimg");
    CheckCodes(2);
}

} // namespace
