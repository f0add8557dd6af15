/*
 * Pins down fixed-point money arithmetic with tables of raw values and expected results. Raw
 * amounts count ten-thousandths of a unit and cents count hundredths, so one cent is 100 raw and
 * 12.345 is raw 123450. Refusals are mostly compared by their full message through ErrorOf, so a
 * changed wording fails here as well. The formatting test replaces the process-wide default locale
 * for a while and must put it back for the tests after it.
 */
#include "core/rules/Money.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// The message of the ZornikError that call throws, or "no error".
template <typename Call> QString ErrorOf(Call call)
{
    try {
        call();
    } catch (const ZornikError& error) {
        return error.message();
    }
    // Reached when the call returns normally; the text differs from the expected messages, so a
    // missing refusal fails the comparison.
    return QStringLiteral("no error");
}

const QString kRangeMessage = QStringLiteral("Ukupan iznos prelazi dozvoljeni opseg.");

TEST(Money, AmountToCentsRoundsHalvesAwayFromZero)
{
    // Raw 123450 is 1234.5 cents and becomes 1235, while 123449 stays at 1234; the negative rows
    // mirror this, so a half moves away from zero on both sides.
    const struct {
        qint64 raw;
        qint64 cents;
    } cases[] = {
        {123450, 1235},
        {123449, 1234},
        {-123450, -1235},
        {-123449, -1234},
        {50, 1},
        {49, 0},
        {-50, -1},
        {-49, 0},
        {0, 0},
        {100, 1},
        {-100, -1},
        {kMax, 92233720368547758},
        {kMin, -92233720368547758},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountToCents(Money::FromRaw(c.raw)).Count(), c.cents) << c.raw;
}

TEST(Money, RoundAmountBringsToWholeHundredths)
{
    const struct {
        qint64 raw;
        qint64 rounded;
    } cases[] = {
        {101250, 101300},
        {101249, 101200},
        {-101250, -101300},
        {123400, 123400},
        // The extremes of the type round without leaving it.
        {kMax, 9223372036854775800},
        {kMin, -9223372036854775800},
        {9223372036854775750, 9223372036854775800},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundAmount(Money::FromRaw(c.raw)).Raw(), c.rounded) << c.raw;
}

TEST(Money, CentsToAmountRangeLimits)
{
    EXPECT_EQ(CentsToAmount(Cents(1234)).Raw(), 123400);
    // The largest whole cent count that fits: times 100 it is 9223372036854775800, only 7 below
    // kMax, so one cent more cannot be represented.
    EXPECT_EQ(CentsToAmount(Cents(92233720368547758)).Raw(), 9223372036854775800);
    EXPECT_EQ(CentsToAmount(Cents(-92233720368547758)).Raw(), -9223372036854775800);
    for (const qint64 cents : {92233720368547759LL, -92233720368547759LL, kMax, kMin}) {
        EXPECT_EQ(ErrorOf([&] { CentsToAmount(Cents(cents)); }), kRangeMessage) << cents;
        // ErrorOf accepts any ZornikError, so the narrower type is checked apart from the message.
        EXPECT_THROW(CentsToAmount(Cents(cents)), MoneyRangeError);
    }
}

TEST(Money, AddCentsGuardsOverflowAndKeepsTheSum)
{
    Cents sum(10);
    AddCents(sum, Cents(-25));
    EXPECT_EQ(sum.Count(), -15);

    // Overflow needs operands of the same sign: kMax with kMin gives -1 and fits, while -1 with
    // kMin passes the lower end.
    const struct {
        qint64 sum;
        qint64 addend;
        bool fits;
    } cases[] = {
        {kMax - 1, 1, true}, {kMax, 1, false},   {kMax, 0, true},    {kMin + 1, -1, true},
        {kMin, -1, false},   {kMin, kMax, true}, {kMax, kMin, true}, {-1, kMin, false},
    };
    for (const auto& c : cases) {
        Cents s(c.sum);
        if (c.fits) {
            AddCents(s, Cents(c.addend));
            EXPECT_EQ(s.Count(), c.sum + c.addend);
        } else {
            EXPECT_EQ(ErrorOf([&] { AddCents(s, Cents(c.addend)); }), kRangeMessage);
            // The guard must act before the sum is written, so that a refused addition leaves the
            // earlier total usable.
            EXPECT_EQ(s.Count(), c.sum) << "left unchanged";
        }
    }
}

TEST(Money, FormatAmountUsesTheSystemSeparators)
{
    // Both texts round to cents first: raw 9999950 is 999.995 and carries into 1.000,00, raw 49
    // falls to 0,00 and raw -50 becomes -0,01.
    const struct {
        qint64 raw;
        const char* serbian;
        const char* export_;
    } cases[] = {
        {12345675000, "1.234.567,50", "1234567.50"},
        {0, "0,00", "0.00"},
        {49, "0,00", "0.00"},
        {-50, "-0,01", "-0.01"},
        {123450, "12,35", "12.35"},
        {9999950, "1.000,00", "1000.00"},
        {1000000, "100,00", "100.00"},
        {-12345000, "-1.234,50", "-1234.50"},
        {9223372036854775807, "922.337.203.685.477,58", "922337203685477.58"},
        {kMin, "-922.337.203.685.477,58", "-922337203685477.58"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAmount(Money::FromRaw(c.raw)), QString::fromUtf8(c.serbian)) << c.raw;
        EXPECT_EQ(FormatAmountForExport(Money::FromRaw(c.raw)), QString::fromUtf8(c.export_));
    }

    // A default-constructed QLocale copies the current default, here the one the table above
    // relied on, so it must be taken before setDefault.
    const QLocale serbian;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatAmount(Money::FromRaw(12345675000)), "1,234,567.50");
    EXPECT_EQ(FormatAmountForExport(Money::FromRaw(12345675000)), "1234567.50");
    QLocale::setDefault(serbian);
}

TEST(Money, FromDoubleAndBack)
{
    const struct {
        double units;
        qint64 raw;
    } cases[] = {
        {1234.5, 12345000},       {0.1, 1000}, {0.0, 0}, {-12.345, -123450}, {1234.56789, 12345679},
        {-1234.56789, -12345679},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::FromDouble(c.units).Raw(), c.raw) << c.units;
    EXPECT_EQ(RoundAmount(Money::FromDouble(999999999999.99)), kMaxOrderAmount);

    // A rounded amount survives the trip through a REAL column.
    for (const qint64 raw : {1ll, 10ll, 12345678ll, 99999999999999ll, 999999999999999ll}) {
        // Here raw counts cents. The last one is 9999999999999.99, where neighbouring doubles lie
        // about 0.002 apart: too coarse for four decimals but enough for two, so RoundAmount
        // recovers the amount.
        const Money amount = Money::FromRaw(raw * 100);
        EXPECT_EQ(RoundAmount(Money::FromDouble(amount.ToDouble())), amount) << raw;
    }

    // 1e15 units would need raw 1e19, beyond the 64-bit limit of about 9.22e18; NaN and the
    // infinities have no raw value at all.
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), 1e15, -1e15})
        EXPECT_THROW(Money::FromDouble(bad), MoneyRangeError) << bad;
}

// A number is judged by the shortest decimal text that reads back to it, as a spreadsheet shows
// it: every amount in hundredths up to the limit is exact, however large; more decimals, a
// negative or a larger number are not.
TEST(Money, ExactOrderAmountOfANumber)
{
    // A fixed seed repeats the same amounts on each run, so a failure can be reproduced.
    std::mt19937_64 random(31);
    for (const qint64 top : {100000ll, 100000000000ll, 1000000000000ll, 99999999999999ll}) {
        std::uniform_int_distribution<qint64> cents(0, top);
        for (int i = 0; i < 20000; ++i) {
            const qint64 c = i == 0 ? top : cents(random);
            // c is below 2^53 and so exact as a double; the division then gives the double nearest
            // to the two-decimal amount, the same one its text would read as.
            const double units = static_cast<double>(c) / 100.0;
            const std::optional<Money> amount = ExactOrderAmount(units);
            // Must stop the test on failure, since the next line dereferences the optional.
            ASSERT_TRUE(amount.has_value()) << c;
            EXPECT_EQ(amount->Raw(), c * 100) << c;
            EXPECT_EQ(Money::FromDouble(units).Raw(), c * 100) << c;
        }
    }
    EXPECT_EQ(ExactOrderAmount(9448233339.71)->Raw(), 94482333397100);
    EXPECT_EQ(ExactOrderAmount(1234.5)->Raw(), 12345000);
    EXPECT_EQ(ExactOrderAmount(-0.0)->Raw(), 0);
    // 0.1 + 0.2 reads back as 0.30000000000000004, and 1e12 is one cent above the limit.
    for (const double bad :
         {12.345, 0.1 + 0.2, -5.0, 1e12, 999999999999.995, std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity(), 1e300, 5e-324})
        EXPECT_FALSE(ExactOrderAmount(bad).has_value()) << bad;
}

TEST(Money, ParseAmountText)
{
    const QString kDecimals =
        QString::fromUtf8("Iznos mora imati jednu ili dve cifre iza decimalnog separatora.");
    const QString kGroups = QString::fromUtf8("Grupe hiljada u iznosu nisu ispravne.");
    const QString kCharacters = QString::fromUtf8("Iznos sadrži nedozvoljene znakove.");
    const QString kNegative = QString::fromUtf8("Iznos ne može biti negativan.");
    // Covers well-formed numbers above 999,999,999,999.99, including one with more digits than 64
    // bits can hold.
    const QString kValue =
        QString::fromUtf8("Iznos mora biti nenegativan broj sa najviše dve decimale.");
    const struct {
        const char* text;
        qint64 raw; // used when message is null
        // The message tells which rule refused the text: 1,234 has a lone separator with three
        // digits after it and fails the decimals rule, while 1.234.56 uses one character for both
        // groups and decimals and fails the characters rule.
        const QString* message;
    } cases[] = {
        {"1234", 12340000, nullptr},
        {"1234,5", 12345000, nullptr},
        {"1.234,56", 12345600, nullptr},
        {"1,234.56", 12345600, nullptr},
        {" 1 234,56 ", 12345600, nullptr},
        {"1\u00A0234,56", 12345600, nullptr},
        {"\t1234\r\n", 12340000, nullptr},
        {"12.345.678,90", 123456789000, nullptr},
        {"", 0, nullptr},
        {" \t ", 0, nullptr},
        {"0,1", 1000, nullptr},
        {"1.50", 15000, nullptr},
        {"0", 0, nullptr},
        {"0000012,00", 120000, nullptr},
        {"999.999.999.999,99", 9999999999999900, nullptr},
        {"999999999999.99", 9999999999999900, nullptr},
        {"1,234", 0, &kDecimals},
        {"1,234.567", 0, &kDecimals},
        {"12,", 0, &kDecimals},
        {"1.5a", 0, &kDecimals},
        {"1.23.45,00", 0, &kGroups},
        {"1.2345,67", 0, &kGroups},
        {"1234.567,00", 0, &kGroups},
        {".123,45", 0, &kGroups},
        {"1..234,00", 0, &kGroups},
        {"1,234,5.00", 0, &kGroups},
        {"-5", 0, &kNegative},
        {"-1.500,50", 0, &kNegative},
        {"+5", 0, &kCharacters},
        {"12 EUR", 0, &kCharacters},
        {",5", 0, &kCharacters},
        {"1.234.56", 0, &kCharacters},
        {"1\u202F234", 0, &kCharacters},
        {"1.000.000.000.000,00", 0, &kValue},
        {"1000000000000", 0, &kValue},
        {"99999999999999999999999", 0, &kValue},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        if (c.message == nullptr)
            EXPECT_EQ(ParseAmountText(text).Raw(), c.raw) << c.text;
        else
            EXPECT_EQ(ErrorOf([&] { ParseAmountText(text); }), *c.message) << c.text;
    }
}

TEST(Money, ParseWholeNumberText)
{
    const QString label = QString::fromUtf8("Model zaduženja");
    const QString message = QString::fromUtf8("Model zaduženja mora biti ceo broj od 0 do 99.");
    const struct {
        const char* text;
        // Accepted values start at 0, so -1 is free to mark a refusal. Blank text counts as 0 and
        // a leading plus is allowed, unlike in amounts.
        int value; // -1: refused
    } cases[] = {
        {"97", 97},  {"99", 99},  {"0", 0},    {"", 0},
        {" \t ", 0}, {" 07 ", 7}, {"+5", 5},   {"-0", 0},
        {"100", -1}, {"-1", -1},  {"9 7", -1}, {"1.0", -1},
        {"abc", -1}, {"-", -1},   {"+", -1},   {"99999999999999999999999", -1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        if (c.value >= 0)
            EXPECT_EQ(ParseWholeNumberText(text, label, 99), c.value) << c.text;
        else
            EXPECT_EQ(ErrorOf([&] { ParseWholeNumberText(text, label, 99); }), message) << c.text;
    }
    EXPECT_EQ(ParseWholeNumberText("11000", QString::fromUtf8("Poštanski broj"), 999999), 11000);
    const QString code = QString::fromUtf8("Šifra plaćanja");
    // The message carries the label and the limit passed in, so 1000 against 999 is refused with
    // this range.
    EXPECT_EQ(ErrorOf([&] { ParseWholeNumberText("1000", code, 999); }),
              QString::fromUtf8("Šifra plaćanja mora biti ceo broj od 0 do 999."));
}

} // namespace
