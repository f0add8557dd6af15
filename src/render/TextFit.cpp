/*
 * Finds the point size at which a report text fits its box, and cuts the text when no size tried
 * is small enough. FitText walks down from the object's own size, building a Measure for each size
 * and asking Fits about all the lines. ReportFont supplies the enlarged font for measuring, so a
 * change to it moves every result.
 */
#include "render/TextFit.h"

#include "render/ReportFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <algorithm>

namespace {

constexpr double kPaddingX = 3.0;
constexpr double kPaddingY = 1.0;
constexpr double kStep = 0.25;
// Measured eight times larger, so no rounding of the glyphs' advances shows in the result.
constexpr double kScale = 8.0;

// A paint device of 96 dots per inch: one pixel is one report unit.
const QImage& ReferenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return device;
}

class Measure {
public:
    Measure(const ReportObject& object, double size)
        : metrics_(ReportFont(object, size * kScale), &ReferenceDevice())
    {
    }
    double Width(const QString& line) const { return metrics_.horizontalAdvance(line) / kScale; }
    double Height(qsizetype lines) const
    {
        // Line spacing counts only between lines, so three lines take two spacings plus one font
        // height; no lines take no height.
        return lines <= 0 ? 0 : ((lines - 1) * metrics_.lineSpacing() + metrics_.height()) / kScale;
    }

private:
    QFontMetricsF metrics_;
};

bool Fits(const Measure& measure, const QStringList& lines, const QRectF& area)
{
    // The 0.01 unit of slack keeps floating-point noise from rejecting an exact fit.
    if (measure.Height(lines.size()) > area.height() + 0.01)
        return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return measure.Width(line) <= area.width(); });
}

} // namespace

QFont ReportFont(const ReportObject& object, double pointSize)
{
    QFont font(ReportFontFamily(object.font));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(object.bold);
    font.setPointSizeF(pointSize);
    return font;
}

QRectF TextArea(const ReportObject& object)
{
    return QRectF(object.left, object.top, object.width, object.height)
        .adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
}

FittedText FitText(const ReportObject& object, const QString& text, double smallest)
{
    if (text.isEmpty())
        return {text, object.size, false};
    const QRectF area = TextArea(object);
    const QStringList lines = text.split(u'\n');
    // An object set at 5 points with a smallest of 6 gets a floor of 5, so text is never enlarged
    // to reach the limit.
    const double floor = std::min(object.size, smallest);
    for (double size = object.size; size >= floor - 1e-9; size -= kStep) {
        if (Fits(Measure(object, size), lines, area))
            return {text, size, false};
    }
    // At the smallest size: the lines that fit the height, each cut to the width.
    const Measure measure(object, floor);
    QStringList kept;
    for (const QString& line : lines) {
        // Height is asked for the kept lines plus this one, before it is added.
        if (measure.Height(kept.size() + 1) > area.height() + 0.01)
            break;
        QString cut = line;
        while (!cut.isEmpty() && measure.Width(cut) > area.width())
            cut.chop(1);
        kept << cut;
    }
    return {kept.join(u'\n'), floor, true};
}
