/*
 * Runs the account and amount commands through RunCli and compares exit codes, output and error
 * text. A result goes to the output with code 0, a refused value gives only a message with code 1,
 * and a wrong number of arguments gives code 2. The table inputs are passed as one argument each,
 * so the spaces in them belong to the value.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(RulesCli, Account)
{
    const QString form = QString::fromUtf8(
        "Račun mora imati oblik 3 cifre banke, 1 do 13 cifara partije i 2 kontrolne cifre.\n");
    // Comes only after the form is accepted: 160-12345-96 has the right shape but the wrong last
    // two digits.
    const QString control = QString::fromUtf8(
        "Kontrolni broj tekućeg računa nije ispravan. Proverite ceo broj računa.\n");
    // Both output forms pad the middle part to 13 digits: 160-12345-95 gives 3 + 13 + 2 = 18
    // digits, first bare and then with dashes.
    const QString valid = QStringLiteral("160000000001234595\n160-0000000012345-95\n");
    // Bare digits are split from both ends, so 1601234595 is 160, 12345 and 95, while 16012 leaves
    // nothing for the middle and is refused.
    const struct {
        const char* input;
        int exitCode;
        QString out;
        QString err;
    } cases[] = {
        {"160-12345-95", 0, valid, ""},
        {"1601234595", 0, valid, ""},
        {"160000000001234595", 0, valid, ""},
        {" 160 - 12345 - 95 ", 0, valid, ""},
        {"205-1-85", 0, "205000000000000185\n205-0000000000001-85\n", ""},
        {"160-56-05", 0, "160000000000005605\n160-0000000000056-05\n", ""},
        {"160-12345-96", 1, "", control},
        {"160-12345-9", 1, "", form},
        {"160-12345-095", 1, "", form},
        {"160 12345 95", 1, "", form},
        {"16012", 1, "", form},
        {"1600000000012345950", 1, "", form},
        {"160-12A45-95", 1, "", form},
        {"160-12345-95-", 1, "", form},
        {"160-12345-5", 1, "", form},
    };
    for (const auto& c : cases) {
        const test::CliResult result = test::RunCli({"account", QString::fromUtf8(c.input)});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.input;
        EXPECT_EQ(result.out, c.out) << c.input;
        EXPECT_EQ(result.err, c.err) << c.input;
    }
}

TEST(RulesCli, Amount)
{
    const struct {
        const char* input;
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {"1234", 0, "1234.00\n", ""},
        {"1234,5", 0, "1234.50\n", ""},
        {"1.234,56", 0, "1234.56\n", ""},
        {"1,234.56", 0, "1234.56\n", ""},
        {" 1 234,56 ", 0, "1234.56\n", ""},
        {"1\u00A0234,56", 0, "1234.56\n", ""},
        {"12.345.678,90", 0, "12345678.90\n", ""},
        {"", 0, "0.00\n", ""},
        {"0,1", 0, "0.10\n", ""},
        {"999.999.999.999,99", 0, "999999999999.99\n", ""},
        {"1,234", 1, "", "Iznos mora imati jednu ili dve cifre iza decimalnog separatora.\n"},
        {"1,234.567", 1, "", "Iznos mora imati jednu ili dve cifre iza decimalnog separatora.\n"},
        {"1.23.45,00", 1, "", "Grupe hiljada u iznosu nisu ispravne.\n"},
        {"1.2345,67", 1, "", "Grupe hiljada u iznosu nisu ispravne.\n"},
        {"-5", 1, "", "Iznos ne može biti negativan.\n"},
        {"-1.500,50", 1, "", "Iznos ne može biti negativan.\n"},
        {"12 EUR", 1, "", "Iznos sadrži nedozvoljene znakove.\n"},
        {"1.000.000.000.000,00", 1, "",
         "Iznos mora biti nenegativan broj sa najviše dve decimale.\n"},
    };
    for (const auto& c : cases) {
        const test::CliResult result = test::RunCli({"amount", QString::fromUtf8(c.input)});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.input;
        // The amount is printed with a point and two decimals however it was typed: 1.234,56 comes
        // out as 1234.56 and empty text as 0.00.
        EXPECT_EQ(result.out, QString::fromUtf8(c.out)) << c.input;
        EXPECT_EQ(result.err, QString::fromUtf8(c.err)) << c.input;
    }
}

TEST(RulesCli, WrongUsage)
{
    EXPECT_EQ(test::RunCli({"account"}).exitCode, 2);
    EXPECT_EQ(test::RunCli({"amount", "1", "2"}).exitCode, 2);
}

} // namespace
