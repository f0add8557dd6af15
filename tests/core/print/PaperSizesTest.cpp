/*
 * Checks the list of paper names against the Windows paper codes and the sizes stored for them. A
 * position in the list is turned into a code, and the code then leads to a size and back to the
 * same name. Where a name spells out its measurements, they serve as the expected size.
 */
#include "core/print/PaperSizes.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(PaperSizes, PositionsMapToTheWindowsCodes)
{
    ASSERT_EQ(PaperSizes::Names().size(), 117);
    // Codes 48 and 49 have no entry, so from position 48 on the code is the position plus 2: 48
    // gives 50 and 116 gives 118. Positions outside the list, such as 117 and -1, give 0, as does
    // position 0.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 1},   {9, 9},     {27, 27}, {47, 47},
                                         {48, 50}, {68, 70}, {116, 118}, {117, 0}, {-1, 0}};
    for (const auto& [position, code] : cases)
        EXPECT_EQ(PaperSizes::WindowsCode(position), code) << position;
    EXPECT_EQ(PaperSizes::Names()[9], QStringLiteral("A4 210 x 297 mm"));
    EXPECT_EQ(PaperSizes::Names()[27], QStringLiteral("DL Envelope, 110 x 220 mm"));
    EXPECT_EQ(PaperSizes::Names()[48], QStringLiteral("Letter Extra 9/275 x 12\""));
    EXPECT_EQ(PaperSizes::Names()[68], QStringLiteral("A6 105x148 mm"));
    EXPECT_EQ(PaperSizes::Names()[69], QStringLiteral("DMPAPER_JENV_KAKU2 240X132"));
}

TEST(PaperSizes, EverySizeIsTheOneItsEntryNames)
{
    // "W x H mm" or "W x H in" with whole numbers, decimals or fractions such as 8 1/2.
    static const QRegularExpression named(
        QStringLiteral(R"(([\d.]+(?: \d/\d)?) ?[xX] ?([\d.]+(?: \d/\d)?) ?(mm|in)$)"));
    // "8 1/2" splits at the blank into 8 and 1/2, giving 8.5; a text without a blank is converted
    // as it is.
    const auto number = [](const QString& text) {
        const QStringList parts = text.split(u' ');
        double value = parts[0].toDouble();
        if (parts.size() == 2)
            value += parts[1].section(u'/', 0, 0).toDouble() / parts[1].section(u'/', 1).toDouble();
        return value;
    };
    QStringList otherwise;
    // Starts at 1 because position 0 maps to code 0, which has no size.
    for (int position = 1; position < PaperSizes::Names().size(); ++position) {
        const int code = PaperSizes::WindowsCode(position);
        const QString name = PaperSizes::Names()[position];
        const std::optional<PaperSize> size = PaperSizes::SizeOfCode(code);
        ASSERT_TRUE(size) << name.toStdString();
        EXPECT_EQ(PaperSizes::NameOfCode(code), name);
        const QRegularExpressionMatch match = named.match(name);
        if (!match.hasMatch()) {
            // Names the pattern cannot read are collected and compared below, so a new entry in an
            // unusual form fails the test instead of going unchecked.
            otherwise << name;
            continue;
        }
        EXPECT_DOUBLE_EQ(size->width, number(match.captured(1))) << name.toStdString();
        EXPECT_DOUBLE_EQ(size->height, number(match.captured(2))) << name.toStdString();
        EXPECT_EQ(size->inches, match.captured(3) == u"in") << name.toStdString();
    }
    EXPECT_EQ(otherwise, (QStringList{QStringLiteral("Letter Extra 9/275 x 12\""),
                                      QStringLiteral("DMPAPER_JENV_KAKU2 240X132")}));
    EXPECT_FALSE(PaperSizes::SizeOfCode(0));
    // 48 is one of the codes skipped between positions 47 and 48.
    EXPECT_FALSE(PaperSizes::SizeOfCode(48));
    const PaperSize folio = *PaperSizes::SizeOfCode(14);
    EXPECT_EQ(std::make_tuple(folio.width, folio.height, folio.inches),
              std::make_tuple(8.5, 13.0, true));
    // The names of these two are slips of the pen; the sizes are the real ones.
    const PaperSize letterExtra = *PaperSizes::SizeOfCode(50);
    EXPECT_EQ(std::make_pair(letterExtra.width, letterExtra.height), std::make_pair(9.275, 12.0));
    const PaperSize kaku2 = *PaperSizes::SizeOfCode(71);
    EXPECT_EQ(std::make_pair(kaku2.width, kaku2.height), std::make_pair(240.0, 332.0));
}

} // namespace
