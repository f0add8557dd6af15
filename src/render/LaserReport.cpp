#include "render/LaserReport.h"

#include "core/ZornikError.h"
#include "core/print/IpsQr.h"
#include "render/IpsQrPicture.h"

#include <QDir>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

constexpr double kUnitsPerInch = 96.0;
constexpr double kPadding = 3.0;

double PageHeightUnits(const QPageSize& size, QPageLayout::Orientation orientation)
{
    const QSizeF inches = size.size(QPageSize::Inch);
    return (orientation == QPageLayout::Portrait ? inches.height() : inches.width()) *
           kUnitsPerInch;
}

Qt::Alignment AlignmentOf(const ReportObject& object)
{
    Qt::Alignment flags = Qt::AlignLeft;
    if (object.align == u"center")
        flags = Qt::AlignHCenter;
    else if (object.align == u"right")
        flags = Qt::AlignRight;
    if (object.valign == u"center")
        flags |= Qt::AlignVCenter;
    else if (object.valign == u"bottom")
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    return flags;
}

void DrawObject(QPainter& painter, const PlacedObject& placed, double dpi)
{
    const ReportObject& o = placed.object;
    const QRectF frame(o.left, o.top, o.width, o.height);
    switch (o.kind) {
    case ReportObjectKind::Line: {
        QPen pen(Qt::black, o.lineWidth, o.dashed ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(o.left, o.top), QPointF(o.left + o.width, o.top + o.height));
        break;
    }
    case ReportObjectKind::Picture: {
        if (placed.picture.isNull())
            break;
        // Stretched to the frame with the picture's own proportions, centred.
        const QSizeF size = QSizeF(placed.picture.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.drawImage(target, placed.picture);
        break;
    }
    case ReportObjectKind::Text: {
        if (o.frame) {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
        }
        QFont font(o.font);
        font.setStyleHint(QFont::SansSerif);
        // The painter is scaled to report units, so the point size is brought back to them.
        font.setPointSizeF(o.size * kUnitsPerInch / dpi);
        font.setBold(o.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(frame.adjusted(kPadding, 1, -kPadding, -1), AlignmentOf(o), placed.text);
        break;
    }
    }
}

} // namespace

QPageSize PageSizeOfCode(int paperCode)
{
    const QPageSize::PageSizeId id = paperCode > 0 ? QPageSize::id(paperCode) : QPageSize::A4;
    return QPageSize(id == QPageSize::Custom ? QPageSize::A4 : id);
}

PreparedReport PrepareLaserReport(const QString& folder, int kind, const LaserSettings& settings,
                                  const QList<OrderRow>& orders)
{
    ReportTemplate report = ReadReportTemplate(QDir(folder).filePath(LaserTemplateName(kind)));
    const QPageLayout::Orientation orientation =
        settings.portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    ApplyLaserSettings(report, settings, kind,
                       PageHeightUnits(PageSizeOfCode(settings.paperCode), orientation));
    return PrepareReport(report, kind, settings.ipsQr, orders);
}

PreparedReport PrepareReport(const ReportTemplate& report, int kind, bool ipsQr,
                             const QList<OrderRow>& orders)
{
    const ReportPage& page = report.pages.first();
    PreparedReport prepared;
    prepared.defaultPaper = page.paperCode == 0;
    prepared.pageSize = PageSizeOfCode(page.paperCode);
    prepared.orientation = page.portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    const double bottom =
        PageHeightUnits(prepared.pageSize, prepared.orientation) - page.marginBottom;

    QList<PlacedObject> current;
    double y = page.marginTop;
    bool empty = true;
    for (const OrderRow& row : orders) {
        for (const ReportBand& band : page.bands) {
            if (!band.masterData)
                continue;
            // A band that does not fit below the previous one starts a new page.
            if (!empty && y + band.height > bottom) {
                prepared.pages.append(current);
                current.clear();
                y = page.marginTop;
            }
            for (const ReportObject& object : band.objects) {
                if (!object.visible)
                    continue;
                PlacedObject placed{object, {}, {}};
                placed.object.left += page.marginLeft;
                placed.object.top += y;
                if (object.kind == ReportObjectKind::Text)
                    placed.text = ExpandReportText(object.text, row);
                else if (object.kind == ReportObjectKind::Picture) {
                    if (ipsQr && object.name == u"IpsQrPicture")
                        placed.picture = DrawIpsQr(kind == 1 ? IpsQrPayloadTransfer(row)
                                                             : IpsQrPayloadSlip(row));
                    else if (!object.png.isEmpty())
                        placed.picture = QImage::fromData(object.png, "PNG");
                }
                current.append(placed);
            }
            y += band.height;
            empty = false;
        }
    }
    if (!current.isEmpty() || prepared.pages.isEmpty())
        prepared.pages.append(current);
    return prepared;
}

void SetupDevicePage(QPagedPaintDevice& device, const PreparedReport& report)
{
    QPageLayout layout = device.pageLayout();
    if (!report.defaultPaper)
        layout.setPageSize(report.pageSize);
    layout.setOrientation(report.orientation);
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(QMarginsF());
    device.setPageLayout(layout);
}

bool DrawPreparedReport(QPagedPaintDevice& device, const PreparedReport& report,
                        const QList<int>& pages)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    painter.scale(dpiX / kUnitsPerInch, dpiY / kUnitsPerInch);
    bool first = true;
    for (int number = 1; number <= report.pages.size(); ++number) {
        if (!pages.isEmpty() && !pages.contains(number))
            continue;
        if (!first)
            device.newPage();
        first = false;
        // Pictures last, so a QR code stays whole under a line that crosses it.
        for (const PlacedObject& placed : report.pages[number - 1])
            if (placed.object.kind != ReportObjectKind::Picture)
                DrawObject(painter, placed, dpiY);
        for (const PlacedObject& placed : report.pages[number - 1])
            if (placed.object.kind == ReportObjectKind::Picture)
                DrawObject(painter, placed, dpiY);
    }
    return painter.end();
}
