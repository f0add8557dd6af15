/*
 * Checks how a stored text of an order is split into exactly three lines, joined again and
 * shortened to one line for the list.
 */
#include "core/orders/ThreeLineText.h"

#include <gtest/gtest.h>

namespace {

TEST(ThreeLineText, SplitsAtEveryBreakPadsAndDropsExtraLines)
{
    // CR LF, a lone LF and a lone CR each end one line, so "a\r\rc\n" has an empty second line.
    // Spaces around a line are kept.
    const struct {
        const char* stored;
        const char* lines[3];
    } cases[] = {
        {"", {"", "", ""}},
        {"Firma", {"Firma", "", ""}},
        {"Firma\r\n", {"Firma", "", ""}},
        {"Firma\r\n\r\n\r\n", {"Firma", "", ""}},
        {"\r\n\r\n\r\n", {"", "", ""}},
        {"a\r\n\r\nc\r\n", {"a", "", "c"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\rc\n", {"a", "", "c"}},
        {"1\r\n2\r\n3\r\n4\r\n", {"1", "2", "3"}},
        {" Ćirić \r\n Ulica 1", {" Ćirić ", " Ulica 1", ""}},
    };
    for (const auto& c : cases) {
        const ThreeLineText::Lines lines = ThreeLineText::Split(QString::fromUtf8(c.stored));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lines[i], QString::fromUtf8(c.lines[i])) << c.stored << " line " << i;
    }
}

TEST(ThreeLineText, JoinsEveryLineWithCrLfAndSummarises)
{
    // Each line gets its own CR LF, the last one too, so even three empty lines store three
    // breaks.
    EXPECT_EQ(ThreeLineText::Join("Firma", "", ""), "Firma\r\n\r\n\r\n");
    EXPECT_EQ(ThreeLineText::Join("", "", ""), "\r\n\r\n\r\n");
    const QString stored = ThreeLineText::Join("A", "B", "C");
    EXPECT_EQ(ThreeLineText::Join(ThreeLineText::Split(stored)), stored);
    EXPECT_EQ(ThreeLineText::Summary(QStringLiteral("Firma\r\n")), "Firma - , ");
    // The fourth line is dropped here as well.
    EXPECT_EQ(ThreeLineText::Summary(QString::fromUtf8("Mika\r\nUlica 1\r\n11000 Beograd\r\nx")),
              "Mika - Ulica 1, 11000 Beograd");
}

} // namespace
