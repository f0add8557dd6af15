/*
 * Lays orders out on pages and draws those pages on any paint device. PrepareLaserReport loads one
 * template for each kind among the orders; PrepareReport stacks their bands down the page, starts
 * new pages and gathers the warnings. The result holds absolute positions, fitted texts and
 * finished pictures, so drawing needs neither templates nor orders. A device must get its page
 * from SetupDevicePage before DrawPreparedReport starts painting on it, as WriteReportPdf does.
 */
#include "render/LaserReport.h"

#include "core/ZornikError.h"
#include "core/domain/OrderKindStatus.h"
#include "core/export/SaveLinesAtomically.h"
#include "core/print/IpsQr.h"
#include "core/print/PaperSizes.h"
#include "render/IpsQrPicture.h"
#include "render/TextFit.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr double kUnitsPerInch = 96.0;
// Rounding of sizes given in millimetres or inches must not count as leaving the paper.
constexpr double kPaperTolerance = 0.5;

// A4 is defined as 210 × 297 mm and becomes about 793.7 × 1122.5 units. Landscape swaps the sides
// whatever their proportions, so a size defined wider than high comes out higher than wide.
QSizeF PageUnits(const QPageSize& size, QPageLayout::Orientation orientation)
{
    // From the size as defined: a converted size is rounded to two decimals (11.69 in for A4).
    QSizeF portrait;
    if (size.definitionUnits() == QPageSize::Inch)
        portrait = size.definitionSize() * kUnitsPerInch;
    else if (size.definitionUnits() == QPageSize::Millimeter)
        portrait = size.definitionSize() * (kUnitsPerInch / 25.4);
    else
        portrait = size.size(QPageSize::Point) * (kUnitsPerInch / 72);
    return orientation == QPageLayout::Portrait ? portrait : portrait.transposed();
}

// Any other alignment name, an empty one included, counts as left or top.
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

// A colour name Qt cannot read is drawn black.
QColor ColorOf(const ReportObject& object)
{
    const QColor color(object.color);
    return color.isValid() ? color : QColor(Qt::black);
}

// Expects a painter already scaled to report units; dpi serves only the font size. At 300 dpi an 8
// point text is set at 8 × 96 / 300 = 2.56 points, which the painter's scale of 300 / 96 brings
// back to 8.
void DrawObject(QPainter& painter, const PlacedObject& placed, double dpi)
{
    const ReportObject& o = placed.object;
    const QRectF frame(o.left, o.top, o.width, o.height);
    switch (o.kind) {
    case ReportObjectKind::Line: {
        painter.setPen(
            QPen(ColorOf(o), o.lineWidth, o.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap));
        // Width and height are the way to the other end, so a height of 0 gives a level line and a
        // negative one a line going up.
        painter.drawLine(QPointF(o.left, o.top), QPointF(o.left + o.width, o.top + o.height));
        break;
    }
    case ReportObjectKind::Picture: {
        // This is the case for the QR place when the code is switched off and the object has no
        // PNG of its own.
        if (placed.picture.isNull())
            break;
        // Stretched to the frame with the picture's own proportions, centred.
        const QSizeF size = QSizeF(placed.picture.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        // A square code in a frame of 100 × 80 becomes 80 × 80 and starts 10 units in from the
        // left.
        const QRectF target(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.drawImage(target, placed.picture);
        break;
    }
    case ReportObjectKind::Text: {
        if (o.frame) {
            painter.setPen(QPen(ColorOf(o), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
        }
        // Tested after the frame is drawn, so an empty box keeps its border.
        if (placed.text.isEmpty())
            break;
        // The painter is scaled to report units, so the point size is brought back to them.
        painter.setFont(ReportFont(o, o.size * kUnitsPerInch / dpi));
        painter.setPen(ColorOf(o));
        // The text was fitted to its box; no clipping, which some paint engines do not undo.
        painter.drawText(TextArea(o), AlignmentOf(o) | Qt::TextDontClip, placed.text);
        break;
    }
    }
}

// The preview's word on a payer the code could not carry whole; empty when it did.
QString PayerNote(qint64 orderId, const IpsQrPayer& payer)
{
    if (!payer.shortened)
        return {};
    const QString start =
        QString::fromUtf8("Nalog %1: platilac ne staje u NBS IPS QR kod (najviše %2 znakova u "
                          "%3 reda), pa je ")
            .arg(orderId)
            .arg(kIpsQrNameLimit)
            .arg(kIpsQrNameLines);
    // A payer left out altogether also counts as shortened, with an empty text.
    if (payer.text.isEmpty())
        return start + QString::fromUtf8("u kodu izostavljen; na nalogu je odštampan ceo.");
    // The payer's lines are joined with commas to keep the warning on one line.
    return start + QString::fromUtf8("u kodu skraćen na „%1“; na nalogu je odštampan ceo.")
                       .arg(QString(payer.text).replace(QLatin1Char('\n'), QStringLiteral(", ")));
}

// The band's objects at their place on the page, texts filled and fitted, pictures drawn.
QList<PlacedObject> PlaceBand(const ReportPage& page, const ReportBand& band, double top,
                              const OrderRow& row, int kind, bool ipsQr, QStringList& warnings)
{
    QList<PlacedObject> placed;
    for (const ReportObject& object : band.objects) {
        if (!object.visible)
            continue;
        // Works on a copy, so the template stays unchanged for the next order.
        PlacedObject item{object, {}, {}, row.id};
        // Template positions count from the band's corner; the margin and the band's top make them
        // absolute.
        item.object.left += page.marginLeft;
        item.object.top += top;
        if (object.kind == ReportObjectKind::Text) {
            const FittedText fitted =
                FitText(item.object, ExpandReportText(object.text, row), kSmallestTextSize);
            item.text = fitted.text;
            // The fitted size replaces the template's, so drawing has nothing left to measure.
            item.object.size = fitted.size;
            if (fitted.cut)
                warnings << QStringLiteral("Nalog %1: tekst u polju %2 ne staje ni slovima od "
                                           "%3 pt i odsečen je.")
                                .arg(row.id)
                                .arg(object.name)
                                .arg(kSmallestTextSize);
        } else if (object.kind == ReportObjectKind::Picture) {
            if (ipsQr && object.name == u"IpsQrPicture") {
                const IpsQrCode code = IpsQrCodeOfKind(row, kind);
                // Throws when the payload is too long. Neither this function nor PrepareReport
                // catches it, so one such order stops the whole report.
                item.picture = DrawIpsQr(code.payload);
                const QString note = PayerNote(row.id, code.payer);
                // A template may hold the code more than once; the payer note is still given once
                // per order.
                if (!note.isEmpty() && !warnings.contains(note))
                    warnings << note;
            } else if (!object.png.isEmpty())
                item.picture = QImage::fromData(object.png, "PNG");
        }
        placed.append(item);
    }
    return placed;
}

// True when every object but the cut line, which runs across the whole sheet, lies on the paper.
bool OnPaper(const QList<PreparedPage>& pages, const QSizeF& paper)
{
    // The tolerance of half a unit is about 0.13 mm on each side.
    const QRectF sheet =
        QRectF(QPointF(0, 0), paper)
            .adjusted(-kPaperTolerance, -kPaperTolerance, kPaperTolerance, kPaperTolerance);
    for (const PreparedPage& page : pages)
        for (const PlacedObject& placed : page.objects) {
            const ReportObject& o = placed.object;
            if (o.name == u"Line1")
                continue;
            // Normalized because a line may run left or up with a negative width or height, which
            // would swap the corners tested below.
            const QRectF box = QRectF(o.left, o.top, o.width, o.height).normalized();
            if (!sheet.contains(box.topLeft()) || !sheet.contains(box.bottomRight()))
                return false;
        }
    return true;
}

} // namespace

QSizeF PreparedReport::PageSizeUnits() const
{
    return PageUnits(pageSize, orientation);
}

QString OffPaperWarning()
{
    return QStringLiteral("Nalog izlazi van papira: smanjite pomeraj ili izaberite drugi papir.");
}

QPageSize PageSizeOfCode(int paperCode)
{
    const std::optional<PaperSize> size = PaperSizes::SizeOfCode(paperCode);
    if (!size)
        return QPageSize(QPageSize::A4);
    // A standard size keeps its own identity (printers know it by name); any other, a rotated
    // one included, stays exactly as its entry names it.
    return QPageSize(QSizeF(size->width, size->height),
                     size->inches ? QPageSize::Inch : QPageSize::Millimeter,
                     PaperSizes::NameOfCode(paperCode), QPageSize::FuzzyMatch);
}

QSizeF PaperUnits(int paperCode, bool portrait)
{
    return PageUnits(PageSizeOfCode(paperCode),
                     portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

int LaserKindOf(const OrderRow& order)
{
    if (order.id_vrste == StoredValue(OrderKind::Transfer) ||
        order.id_vrste == StoredValue(OrderKind::Slip))
        return static_cast<int>(order.id_vrste);
    throw ZornikError(
        QStringLiteral("Nalog %1 nije nalog za prenos ni nalog za uplatu; ne štampa se po šablonu.")
            .arg(order.id));
}

PreparedReport PrepareLaserReport(const QString& folder, const LaserSettings& settings,
                                  const QList<OrderRow>& orders)
{
    const double pageHeight = PaperUnits(settings.paperCode, settings.portrait).height();
    QMap<int, ReportTemplate> templates;
    for (const OrderRow& row : orders) {
        const int kind = LaserKindOf(row);
        // A template is read once, at the first order of its kind. Without orders the map stays
        // empty and PrepareReport returns no pages.
        if (templates.contains(kind))
            continue;
        ReportTemplate report = ReadReportTemplate(QDir(folder).filePath(LaserTemplateName(kind)));
        ApplyLaserSettings(report, settings, kind, pageHeight);
        templates.insert(kind, report);
    }
    return PrepareReport(templates, settings.ipsQr, orders);
}

// Walks the orders in the given sequence with y as the top of the next band. Orders of different
// kinds can share a page, since only the first template's paper, top and bottom margins steer the
// page breaks.
PreparedReport PrepareReport(const QMap<int, ReportTemplate>& templates, bool ipsQr,
                             const QList<OrderRow>& orders)
{
    PreparedReport prepared;
    if (templates.isEmpty())
        return prepared;
    // Paper and margins are the user's settings, the same in every template of a run.
    const ReportPage& first = templates.first().pages.first();
    // Code 0 leaves the device its own paper, but the layout is still reckoned on the A4 that
    // PageSizeOfCode gives for it.
    prepared.defaultPaper = first.paperCode == 0;
    prepared.pageSize = PageSizeOfCode(first.paperCode);
    prepared.orientation = first.portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    const double bottom = prepared.PageSizeUnits().height() - first.marginBottom;

    PreparedPage current;
    double y = first.marginTop;
    for (const OrderRow& row : orders) {
        auto found = templates.constFind(static_cast<int>(row.id_vrste));
        // An order of a kind without a template takes the one with the lowest key, as QMap is
        // sorted. The kind used for the QR code then follows the template, not the order.
        if (found == templates.constEnd())
            found = templates.constBegin();
        const int kind = found.key();
        const ReportPage& page = found->pages.first();
        for (const ReportBand& band : page.bands) {
            if (!band.masterData)
                continue;
            // A band that does not fit below the previous one starts a new page.
            if (!current.bandTops.isEmpty() && y + band.height > bottom) {
                // With bands of 344 units from 0 and a bottom at 1122, a fourth band would end at
                // 1376 and moves on. The first band of a page is placed even when it is too high,
                // so no blank page is added before it.
                prepared.pages.append(current);
                current = PreparedPage();
                y = first.marginTop;
            }
            // The list of tops also tells whether the page has been used yet.
            current.bandTops.append(y);
            current.objects += PlaceBand(page, band, y, row, kind, ipsQr, prepared.warnings);
            y += band.height;
        }
    }
    // Adds the last page, or one blank page when no band was placed, so a report made from
    // templates has a first page.
    if (!current.bandTops.isEmpty() || prepared.pages.isEmpty())
        prepared.pages.append(current);
    // Put first, ahead of the warnings about single texts and payers.
    if (!OnPaper(prepared.pages, prepared.PageSizeUnits()))
        prepared.warnings.prepend(OffPaperWarning());
    return prepared;
}

void SetupDevicePage(QPagedPaintDevice& device, const PreparedReport& report)
{
    // Starts from the device's own layout, so its paper size survives when the report names none.
    QPageLayout layout = device.pageLayout();
    if (!report.defaultPaper)
        layout.setPageSize(report.pageSize);
    layout.setOrientation(report.orientation);
    // Set before the margins: full page mode puts the origin at the paper's corner and accepts
    // zero margins, where the standard mode holds them to the device's minimum.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(QMarginsF());
    device.setPageLayout(layout);
}

void DrawPreparedPage(QPainter& painter, const PreparedReport& report, int page, double dpi)
{
    // Pages count from 1; a number outside the report draws nothing.
    if (page < 1 || page > report.pages.size())
        return;
    // Pictures last, so a QR code stays whole under a line that crosses it.
    const QList<PlacedObject>& objects = report.pages[page - 1].objects;
    for (const PlacedObject& placed : objects)
        if (placed.object.kind != ReportObjectKind::Picture)
            DrawObject(painter, placed, dpi);
    for (const PlacedObject& placed : objects)
        if (placed.object.kind == ReportObjectKind::Picture)
            DrawObject(painter, placed, dpi);
}

bool DrawPreparedReport(QPagedPaintDevice& device, const PreparedReport& report,
                        const QList<int>& pages)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const double dpiY = device.logicalDpiY();
    // One unit becomes 300 / 96 = 3.125 device dots at 300 dpi. Both directions are scaled apart,
    // as a device may differ in them; fonts follow the vertical one.
    painter.scale(device.logicalDpiX() / kUnitsPerInch, dpiY / kUnitsPerInch);
    bool first = true;
    // Goes through the report's pages, not the chosen list, so a choice of 3, 1, 3 draws page 1
    // and then page 3, and numbers beyond the end are passed over.
    for (int number = 1; number <= report.pages.size(); ++number) {
        if (!pages.isEmpty() && !pages.contains(number))
            continue;
        // The device starts on a fresh page, so a new one is asked for only between two drawn
        // pages; otherwise a blank sheet would come first.
        if (!first)
            device.newPage();
        first = false;
        DrawPreparedPage(painter, report, number, dpiY);
    }
    return painter.end();
}

void WriteReportPdf(const PreparedReport& report, const QString& path, const QList<int>& pages)
{
    // The PDF is built in memory, so a failure while drawing leaves any file at the path as it
    // was.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer before the buffer's bytes are saved.
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Zornik"));
        writer.setCreator(QStringLiteral("ZORNIK APP"));
        writer.setResolution(300);
        // Must come before painting starts, or the first page would keep the writer's default
        // layout.
        SetupDevicePage(writer, report);
        if (!DrawPreparedReport(writer, report, pages))
            throw ZornikError(QStringLiteral("PDF datoteka %1 ne može da se napravi.")
                                  .arg(QDir::toNativeSeparators(path)));
    }
    Export::SaveBytesAtomically(buffer.data(), path);
}
