// Number cells shown under their number format. The expected texts are what LibreOffice 7.4
// shows for the same cell (its CSV export "as shown"), except where a case says Excel.
#include "core/exchange/CellFormat.h"
#include "core/rules/Money.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    double value;
    const char* code;
    const char* shown;
};

const FormatCase kCases[] = {
    // General and fixed decimals
    {1234.5, "General", "1234.5"},
    {1234567890123.0, "General", "1234567890123"},
    {0.1, "", "0.1"},
    {1234.5, "0", "1235"},
    {1234.5, "0.00", "1234.50"},
    {1234.5, "#,##0.00", "1,234.50"},
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {0.5, "#,##0.00", "0.50"},
    {1234.5, "#,##0", "1,235"},
    {2.675, "0.00", "2.68"}, // rounded on the decimal digits, not on the binary value
    {-1234.5, "#,##0.00", "-1,234.50"},
    {-0.001, "0.00", "0.00"},
    {3.25, "#.##", "3.25"},
    {0.5, "#.##", ".5"},
    {3.0, "#.##", "3."}, // Excel; LibreOffice drops the point
    {3.1, "0.00#", "3.10"},
    {1234567, "#,##0,", "1,235"},
    {1234567, "0.0,,", "1.2"},
    // leading zeros and literals between digits
    {12345, "000000", "012345"},
    {12345, "0000000000", "0000012345"},
    {97, "00", "97"},
    {1234, "00-00", "12-34"},
    // percent and exponent
    {0.256, "0%", "26%"},
    {0.256, "0.0%", "25.6%"},
    {1.5, "0.00%", "150.00%"},
    {1234567, "0.00E+00", "1.23E+06"},
    {0.000123, "0.00E+00", "1.23E-04"},
    {12345, "##0.0E+0", "12.3E+3"},
    // text format, sections, quoted literals, colours and locales
    {123456, "@", "123456"},
    {1234.5, "#,##0.00;[Red]-#,##0.00", "1,234.50"},
    {-5, "0;(0);\"nula\"", "(5)"},
    {0, "0;(0);\"nula\"", "nula"},
    {12.5, "\"Iznos: \"0.00\" RSD\"", "Iznos: 12.50 RSD"},
    {1234.5, "#,##0.00\\ [$RSD-241A]", "1,234.50 RSD"},
    {1234.5, "[Blue]0.0", "1234.5"},
    {1234.5, "[$-241A]#,##0.00", "1,234.50"}, // LibreOffice switches to 1.234,50 here
    {-3, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)", " (3)"},
    // unknown formats: General
    {3.5, "# ?/?", "3.5"},
    {150, "[>100]0.0;0", "150"},
    // dates and times, 1900 system
    {45366, "dd.mm.yyyy", "15.03.2024"},
    {45366, "d.m.yy", "15.3.24"},
    {45366, "yyyy-mm-dd", "2024-03-15"},
    {45366, "m/d/yyyy", "3/15/2024"},
    {45366, "dd.mm.yyyy.", "15.03.2024."},
    {45366, "DD.MM.YYYY", "15.03.2024"},
    {45366, "mm/dd/yy", "03/15/24"},
    {45366, "d-mmm-yy", "15-Mar-24"},
    {45366, "dddd, mmmm d, yyyy", "Friday, March 15, 2024"},
    {45366, "ddd d mmm yyyy", "Fri 15 Mar 2024"},
    {44000, "[$-409]d-mmm-yy;@", "18-Jun-20"},
    {44000, "[$-F800]dddd, mmmm dd, yyyy", "Thursday, June 18, 2020"},
    {45366.75, "d.m.yyyy h:mm", "15.3.2024 18:00"},
    {45366.75, "dd.mm.yyyy hh:mm:ss", "15.03.2024 18:00:00"},
    {45366.5, "yyyy-mm-dd hh:mm", "2024-03-15 12:00"},
    {0.5, "h:mm AM/PM", "12:00 PM"},
    {0.75, "h:mm:ss AM/PM", "6:00:00 PM"},
    {0.25, "hh:mm", "06:00"},
    {0.999999, "h:mm:ss", "23:59:59"}, // clock times are cut, not rounded
    {0.0123, "mm:ss", "17:42"},
    {0.0123, "mm:ss.0", "17:42.7"},
    {1.5, "[h]:mm:ss", "36:00:00"},
    {61, "dd.mm.yyyy", "01.03.1900"},
    // Excel's false 29 February 1900; LibreOffice shows the days before it one day earlier
    {60, "yyyy-mm-dd", "1900-02-29"},
    {59, "dd.mm.yyyy", "28.02.1900"},
    {1, "dd.mm.yyyy", "01.01.1900"},
    {-1, "dd.mm.yyyy", "-1"},
};

TEST(CellFormat, ShowsNumbersAsTheSpreadsheetsDo)
{
    for (const FormatCase& c : kCases)
        EXPECT_EQ(CellFormat::DisplayText(c.value, QString::fromUtf8(c.code), false),
                  QString::fromUtf8(c.shown))
            << c.value << " under " << c.code;
}

TEST(CellFormat, Dates1904CountFromTheFirstOfJanuary1904)
{
    EXPECT_EQ(CellFormat::DisplayText(0, QStringLiteral("dd.mm.yyyy"), true), "01.01.1904");
    EXPECT_EQ(CellFormat::DisplayText(43904, QStringLiteral("dd.mm.yyyy"), true), "15.03.2024");
    EXPECT_EQ(CellFormat::DisplayText(43904.25, QStringLiteral("ddd hh:mm"), true), "Fri 06:00");
}

TEST(CellFormat, BuiltinFormats)
{
    const struct {
        int id;
        double value;
        const char* shown;
    } cases[] = {
        {0, 1234.5, "1234.5"},
        {1, 1234.5, "1235"},
        {2, 1234.5, "1234.50"},
        {3, 1234567, "1,234,567"},
        {4, 1234.5, "1,234.50"},
        {9, 0.5, "50%"},
        {10, 0.125, "12.50%"},
        {14, 45366, "15.3.2024."},
        {15, 45366, "15-Mar-24"},
        {20, 0.75, "18:00"},
        {22, 45366.75, "15.3.2024. 18:00"},
        {49, 97, "97"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellFormat::DisplayText(c.value, CellFormat::BuiltinCode(c.id), false),
                  QString::fromUtf8(c.shown))
            << "format " << c.id;
    for (int id : {14, 15, 18, 20, 22, 45, 46, 47})
        EXPECT_TRUE(CellFormat::IsDateFormat(CellFormat::BuiltinCode(id))) << id;
    for (int id : {0, 1, 4, 9, 11, 39, 44, 49})
        EXPECT_FALSE(CellFormat::IsDateFormat(CellFormat::BuiltinCode(id))) << id;
    EXPECT_TRUE(CellFormat::IsDateFormat(QStringLiteral("[$-241A]DD.MM.YYYY")));
    EXPECT_FALSE(CellFormat::IsDateFormat(QStringLiteral("\"dan \"0")));
    EXPECT_FALSE(CellFormat::IsDateFormat(QString()));
    EXPECT_TRUE(CellFormat::BuiltinCode(30).isEmpty());
    EXPECT_TRUE(CellFormat::BuiltinCode(50).isEmpty());
}

// The separators a format shows are the ones the amount reader takes: an amount shown with its
// two decimals reads back as the same amount, and a grouped whole number is refused rather than
// read as a smaller amount.
TEST(CellFormat, AmountTextsReadBackAsTheSameAmount)
{
    const double values[] = {0, 0.5, 12.34, 1234.5, 1234567.89, 999999999999.99};
    const QString codes[] = {QString(), QStringLiteral("0.00"), CellFormat::BuiltinCode(4),
                             CellFormat::BuiltinCode(39),
                             QStringLiteral("#,##0.00;[Red]-#,##0.00")};
    for (double value : values)
        for (const QString& code : codes)
            EXPECT_EQ(ParseAmountText(CellFormat::DisplayText(value, code, false)),
                      Money::FromDouble(value))
                << value << " under " << code.toStdString();
    for (double value : {1234.0, 1234567.0})
        EXPECT_THROW(
            ParseAmountText(CellFormat::DisplayText(value, CellFormat::BuiltinCode(3), false)),
            ZornikError);
}

} // namespace
