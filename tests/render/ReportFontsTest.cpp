// The slips' "Arial" is the font the program carries, whatever fonts the machine has: the same
// letter widths (Arial's) give the same fit, lines and cut warnings everywhere.
#include "render/ReportFonts.h"
#include "render/TextFit.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

TEST(ReportFonts, ArialIsDrawnWithTheCarriedFaceAndArialsWidths)
{
    // Carried inside the program, so a machine without the font draws the same.
    for (const char* face :
         {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"})
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(face))) << face;
    EXPECT_EQ(ReportFontFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(ReportFontFamily(QStringLiteral("arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(ReportFontFamily(QStringLiteral("Lucida Console")), QStringLiteral("Lucida Console"));

    for (const bool bold : {false, true}) {
        ReportObject object;
        object.bold = bold;
        QFont font = ReportFont(object, 10);
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans")) << bold;
        EXPECT_EQ(QFontInfo(font).bold(), bold);
        // One em of 2,048 pixels: the advances are the font's own units, Arial's.
        font.setPixelSize(2048);
        const QFontMetricsF metrics(font);
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("W")), 1933.0);
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("i")), bold ? 569.0 : 455.0);
    }
}

} // namespace
