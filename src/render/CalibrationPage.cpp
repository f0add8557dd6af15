/*
 * Builds a one-page test print from a millimetre grid, an emptied slip template and a line naming
 * the settings. PrepareCalibrationPage reads the template, applies the settings, empties it and
 * sends blank orders through PrepareReport, so the slips land where real ones would. It then puts
 * the grid before the objects of the first page and the description after them. Positions are in
 * report units from the paper's top-left corner.
 */
#include "render/CalibrationPage.h"

#include "core/print/PaperSizes.h"
#include "render/TextFit.h"

#include <QDir>
#include <QLocale>

namespace {

// A report unit is 1/96 inch, so a millimetre is about 3.78 units.
constexpr double kUnitsPerMm = 96.0 / 25.4;
// The height reckoned for one slip when counting how many fit the page, about 91 mm.
constexpr double kSlipHeight = 344;

// The millimetre number sets only the colour and weight: 20 gives a 0.6 line, 25 a 0.4 line and 23
// a 0.25 line. Tens are tested first because they are multiples of 5 too.
PlacedObject Line(double x1, double y1, double x2, double y2, int mm)
{
    ReportObject line;
    line.kind = ReportObjectKind::Line;
    line.left = x1;
    line.top = y1;
    line.width = x2 - x1;
    line.height = y2 - y1;
    // Every centimetre dark, every half centimetre medium, every millimetre light.
    line.color = mm % 10 == 0  ? QStringLiteral("#606060")
                 : mm % 5 == 0 ? QStringLiteral("#a0a0a0")
                               : QStringLiteral("#d8d8d8");
    line.lineWidth = mm % 10 == 0 ? 0.6 : mm % 5 == 0 ? 0.4 : 0.25;
    return {line, {}, {}, 0};
}

// Fits its text here because these objects join the page after PrepareReport has fitted the
// template's own. The order id is 0, as no order owns them.
PlacedObject Text(const QRectF& box, const QString& text, const QString& align)
{
    ReportObject object;
    object.kind = ReportObjectKind::Text;
    object.left = box.left();
    object.top = box.top();
    object.width = box.width();
    object.height = box.height();
    object.size = 7;
    object.align = align;
    object.color = QStringLiteral("#404040");
    const FittedText fitted = FitText(object, text, kSmallestTextSize);
    object.size = fitted.size;
    return {object, fitted.text, {}, 0};
}

// The grid with the millimetres written every centimetre along the top and the left, 5 mm in
// from the edges, where printers still print.
QList<PlacedObject> Grid(const QSizeF& page)
{
    QList<PlacedObject> grid;
    const int columns = static_cast<int>(page.width() / kUnitsPerMm);
    const int rows = static_cast<int>(page.height() / kUnitsPerMm);
    for (int mm = 0; mm <= columns; ++mm)
        grid << Line(mm * kUnitsPerMm, 0, mm * kUnitsPerMm, page.height(), mm);
    for (int mm = 0; mm <= rows; ++mm)
        grid << Line(0, mm * kUnitsPerMm, page.width(), mm * kUnitsPerMm, mm);
    const double edge = 5 * kUnitsPerMm;
    for (int mm = 10; mm <= columns; mm += 10)
        grid << Text(QRectF(mm * kUnitsPerMm + 1, edge, 9 * kUnitsPerMm, 12), QString::number(mm),
                     QStringLiteral("left"));
    for (int mm = 10; mm <= rows; mm += 10)
        grid << Text(QRectF(edge, mm * kUnitsPerMm + 1, 9 * kUnitsPerMm, 12), QString::number(mm),
                     QStringLiteral("left"));
    return grid;
}

QString Description(const LaserSettings& settings)
{
    // The factor is written as 3.78 with the locale's decimal sign, for turning a distance read
    // off the grid into an offset: 2 mm is about 7.6 units.
    const QLocale locale;
    return QStringLiteral("Probna strana – papir: %1, %2; %3; pomeraj Left %4, Top %5 "
                          "(1 mm = %6 jedinica pomeraja)")
        .arg(PaperSizes::NameOfCode(settings.paperCode).trimmed(),
             settings.portrait ? QStringLiteral("vertikalno") : QStringLiteral("horizontalno"),
             settings.severalPerPage ? QStringLiteral("više naloga na stranici")
                                     : QStringLiteral("1 nalog na stranici"))
        .arg(settings.marginLeft)
        .arg(settings.marginTop)
        .arg(locale.toString(kUnitsPerMm, 'f', 2));
}

// The template as an empty form: frames, lines and labels stay, the orders' fields go, and the
// place of the QR code is shown as a frame.
void EmptyTheForm(ReportTemplate& report)
{
    for (ReportBand& band : report.pages.first().bands)
        for (ReportObject& object : band.objects) {
            // One field clears the whole text, fixed words beside it included.
            if (object.kind == ReportObjectKind::Text &&
                object.text.contains(u"[Upit.", Qt::CaseInsensitive))
                object.text.clear();
            // Becomes a text because DrawObject skips a picture without an image, while a text
            // gets its frame and label.
            if (object.kind == ReportObjectKind::Picture && object.name == u"IpsQrPicture") {
                object.kind = ReportObjectKind::Text;
                object.frame = true;
                object.text = QStringLiteral("QR");
                object.align = QStringLiteral("center");
                object.valign = QStringLiteral("center");
            }
        }
}

} // namespace

PreparedReport PrepareCalibrationPage(const QString& folder, int kind,
                                      const LaserSettings& settings)
{
    const QSizeF page = PaperUnits(settings.paperCode, settings.portrait);
    ReportTemplate report = ReadReportTemplate(QDir(folder).filePath(LaserTemplateName(kind)));
    ApplyLaserSettings(report, settings, kind, page.height());
    EmptyTheForm(report);

    const ReportPage& first = report.pages.first();
    // With no margins, A4 upright is about 1122 units high, and 1122 / 344 gives 3 slips. A page
    // lower than one slip still gets one.
    const int slips =
        settings.severalPerPage
            ? qMax(1, static_cast<int>((page.height() - first.marginTop - first.marginBottom) /
                                       kSlipHeight))
            : 1;
    OrderRow blank;
    blank.id_vrste = kind;
    PreparedReport prepared = PrepareReport({{kind, report}}, false, QList<OrderRow>(slips, blank));
    // Slips that ran over to a second page are dropped. The template map is not empty, so
    // PrepareReport has returned at least one page.
    prepared.pages = prepared.pages.mid(0, 1);
    QList<PlacedObject>& objects = prepared.pages.first().objects;
    // The grid goes first so that the slips are drawn over it.
    objects = Grid(page) + objects;
    objects << Text(QRectF(10 * kUnitsPerMm, page.height() - 10 * kUnitsPerMm,
                           page.width() - 20 * kUnitsPerMm, 14),
                    Description(settings), QStringLiteral("center"));
    return prepared;
}
