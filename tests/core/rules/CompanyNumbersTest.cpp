/*
 * Checks the validation of two company numbers, the PIB with its control digit and the eight-digit
 * registry number. Each message function returns empty text when there is nothing to report.
 */
#include "core/rules/CompanyNumbers.h"

#include <gtest/gtest.h>

TEST(CompanyNumbers, PibControlDigitAndForm)
{
    // An empty PIB is not valid and still gives no message, so the two functions must not be
    // swapped for one another. 100002878 is the valid 100002887 with its last two digits
    // exchanged, an error that the length check alone would miss.
    const struct {
        const char* pib;
        bool valid;
        const char* message;
    } cases[] = {
        {"104052135", true, ""},
        {"100002887", true, ""},
        {"101134702", true, ""},
        {"", false, ""}, // no PIB is no fault
        {"104052136", false, "Kontrolna cifra PIB-a nije ispravna. Proverite ceo PIB."},
        {"100002878", false, "Kontrolna cifra PIB-a nije ispravna. Proverite ceo PIB."},
        {"10405213", false, "PIB mora imati tačno 9 cifara."},
        {"1040521350", false, "PIB mora imati tačno 9 cifara."},
        {"RS104052135", false, "PIB mora imati tačno 9 cifara."},
        {"10405213A", false, "PIB mora imati tačno 9 cifara."},
        {"١٠٤٠٥٢١٣٥", false, "PIB mora imati tačno 9 cifara."}, // digits of another script
    };
    for (const auto& c : cases) {
        const QString pib = QString::fromUtf8(c.pib);
        EXPECT_EQ(IsValidPib(pib), c.valid) << c.pib;
        EXPECT_EQ(PibMessage(pib), QString::fromUtf8(c.message)) << c.pib;
    }
}

TEST(CompanyNumbers, RegistryNumberHasEightDigits)
{
    for (const char* number : {"", "07012345", "20000000"})
        EXPECT_EQ(RegistryNumberMessage(QString::fromUtf8(number)), QString()) << number;
    // The last entry has eight characters but only seven digits: a leading space is not trimmed
    // away.
    for (const char* number : {"7012345", "070123456", "0701234x", " 7012345"})
        EXPECT_EQ(RegistryNumberMessage(QString::fromUtf8(number)),
                  QString::fromUtf8("Matični broj mora imati tačno 8 cifara."))
            << number;
}
