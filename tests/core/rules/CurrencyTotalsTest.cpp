/*
 * Checks the running totals that are kept per currency, one sum for selected rows and one for all
 * rows. Add normalizes the currency text to find its entry, rounds the amount to hundredths and
 * adds it; ToText prints the entries as selected / total.
 */
#include "core/rules/CurrencyTotals.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Raw money values count ten-thousandths, so one hundredth is 100 raw units.
Money Units(qint64 hundredths)
{
    return Money::FromRaw(hundredths * 100);
}

TEST(CurrencyTotals, EmptyListGivesFixedZero)
{
    EXPECT_EQ(CurrencyTotals().ToText(), "0,00");
}

TEST(CurrencyTotals, SumsPerCurrencyInOrderOfFirstAppearance)
{
    CurrencyTotals totals;
    // " rsd" with its tab joins the entry RSD: 1.000,00 + 10.840,50 + 500,00 give 12.340,50, of
    // which 1.500,00 is selected.
    totals.Add("RSD", true, Units(100000));
    totals.Add("eur", false, Units(10000));
    totals.Add(" rsd\t", false, Units(1084050));
    totals.Add("RSD", true, Units(50000));
    EXPECT_EQ(totals.ToText(), "RSD: 1.500,00 / 12.340,50; EUR: 0,00 / 100,00");
    ASSERT_EQ(totals.Entries().size(), 2);
    EXPECT_EQ(totals.Entries()[0].selected, Cents(150000));
    EXPECT_EQ(totals.Entries()[0].total, Cents(1234050));
}

TEST(CurrencyTotals, CurrencyKeys)
{
    CurrencyTotals totals;
    totals.Add("", true, Units(1));
    totals.Add(" \t", false, Units(2));
    totals.Add("Eur", false, Units(3));
    // Only a-z are upper-cased; other letters are kept as typed.
    totals.Add(QString::fromUtf8("dinč"), false, Units(4));
    EXPECT_EQ(totals.ToText(),
              QString::fromUtf8("(bez valute): 0,01 / 0,03; EUR: 0,00 / 0,03; DINč: 0,00 / 0,04"));
}

TEST(CurrencyTotals, RowsAreRoundedBeforeTheyAreAdded)
{
    CurrencyTotals totals;
    // Three rows of 0,0050 each count one para, not 0,015 rounded once.
    for (int i = 0; i < 3; ++i)
        totals.Add("RSD", true, Money::FromRaw(50));
    // Each 0,0050 rounds up to 0,01; rounding the sum 0,0150 once would give 0,02.
    EXPECT_EQ(totals.ToText(), "RSD: 0,03 / 0,03");
}

TEST(CurrencyTotals, OverflowLeavesTheEntryUnchanged)
{
    const Money largest = Money::FromRaw(std::numeric_limits<qint64>::max());
    CurrencyTotals totals;
    totals.Add("EUR", true, Units(5));
    // The total stays small while the selected sum grows until it overflows.
    bool failed = false;
    // The limit of 200 only ends the loop if the error never comes.
    for (int i = 0; i < 200 && !failed; ++i) {
        // EUR is entry 0, so RSD is entry 1 and does not exist on the first pass.
        const CurrencyTotals::Entry before =
            totals.Entries().size() > 1 ? totals.Entries()[1] : CurrencyTotals::Entry{};
        try {
            // The overflow has to come from this call: the next one brings the total back, so a
            // failure there would leave it different from before.
            totals.Add("RSD", true, largest);
            totals.Add("RSD", false, Money::FromRaw(-largest.Raw()));
        } catch (const MoneyRangeError& error) {
            failed = true;
            EXPECT_EQ(error.message(), "Ukupan iznos prelazi dozvoljeni opseg.");
            EXPECT_EQ(totals.Entries()[1].selected, before.selected);
            EXPECT_EQ(totals.Entries()[1].total, before.total);
        }
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(totals.Entries()[0].total, Cents(5)) << "entries added before stay";
    // A sum that no longer fits a money value cannot be shown.
    EXPECT_THROW(totals.ToText(), MoneyRangeError);
}

} // namespace
