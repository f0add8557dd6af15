/*
 * Checks how account numbers and payment references are validated. NormalizeAccount turns typed
 * text into 18 digits, and FormatAccount takes the same input and returns those digits grouped
 * with dashes. A refused account comes back with ok false, no account text and one of two
 * messages, depending on whether its form or its control number is wrong. References go through
 * RemoveReferenceSeparators before IsValidModel97, while ExportModelReferenceMessage takes the raw
 * fields and returns empty text when they can be exported.
 */
#include "core/rules/AccountRules.h"

#include <gtest/gtest.h>

namespace {

// Used when the text cannot be split into the three parts; the control number is a separate
// message.
const QString kForm = QString::fromUtf8(
    "Račun mora imati oblik 3 cifre banke, 1 do 13 cifara partije i 2 kontrolne cifre.");
const QString kControl =
    QString::fromUtf8("Kontrolni broj tekućeg računa nije ispravan. Proverite ceo broj računa.");

TEST(AccountRules, ValidAccounts)
{
    // Without dashes the first 3 digits are the bank, the last 2 the control number, and the rest
    // is padded with zeros to 13: 205185 becomes 205, 0000000000001, 85. Whitespace around the
    // parts is ignored.
    const struct {
        const char* input;
        const char* canonical;
    } cases[] = {
        {"160-12345-95", "160000000001234595"},
        {"1601234595", "160000000001234595"},
        {"160000000001234595", "160000000001234595"},
        {" 160 - 12345 - 95 ", "160000000001234595"},
        {"\t160-12345-95\r\n", "160000000001234595"},
        {"205-1-85", "205000000000000185"},
        {"205185", "205000000000000185"},
        // A control value below 10 is checked when typed with two digits.
        {"160-56-05", "160000000000005605"},
        {"160-1234567890123-12", "160123456789012312"},
    };
    for (const auto& c : cases) {
        const AccountResult normal = NormalizeAccount(c.input);
        EXPECT_TRUE(normal.ok) << c.input;
        EXPECT_EQ(normal.account, c.canonical) << c.input;
        EXPECT_TRUE(normal.message.isEmpty());
        const QString canonical = QString::fromLatin1(c.canonical);
        const AccountResult display = FormatAccount(c.input);
        EXPECT_TRUE(display.ok);
        // The expected text is built from the canonical digits: 3 + 13 + 2 digits and two dashes
        // make 20 characters.
        EXPECT_EQ(display.account,
                  canonical.left(3) + '-' + canonical.mid(3, 13) + '-' + canonical.mid(16));
        EXPECT_EQ(display.account.size(), 20);
    }
    EXPECT_EQ(FormatAccount("160-12345-95").account, "160-0000000012345-95");
}

TEST(AccountRules, RefusedAccounts)
{
    // 160000000001234595 leaves 1 modulo 97, so ending in 94 or 96 leaves 0 or 2 and fails the
    // control check. The other rows fail on form: spaces alone do not separate parts, the control
    // number needs exactly two digits, the middle part may not be empty, and full-width digits do
    // not count as digits.
    const struct {
        const char* input;
        const QString& message;
    } cases[] = {
        {"160-12345-96", kControl},
        {"160-12345-94", kControl},
        {"160000000001234596", kControl},
        {"160-12345-9", kForm},
        {"160-12345-095", kForm},
        {"160 12345 95", kForm},
        {"16012", kForm},
        {"1600000000012345950", kForm},
        {"160-12A45-95", kForm},
        {"160-12345-95-", kForm},
        {"160--12345-95", kForm},
        {"160-12345", kForm},
        {"160-56-5", kForm},
        {"16-12345-95", kForm},
        {"160-12345678901234-95", kForm},
        {"160--95", kForm},
        {"", kForm},
        {"   ", kForm},
        {"１６０-12345-95", kForm},
        {"abc-defgh-ij", kForm},
    };
    for (const auto& c : cases) {
        const QString input = QString::fromUtf8(c.input);
        // Both functions must refuse the same input with the same message.
        for (const AccountResult& result : {NormalizeAccount(input), FormatAccount(input)}) {
            EXPECT_FALSE(result.ok) << c.input;
            EXPECT_TRUE(result.account.isEmpty()) << c.input;
            EXPECT_EQ(result.message, c.message) << c.input;
        }
    }
}

TEST(AccountRules, Model97Check)
{
    EXPECT_EQ(RemoveReferenceSeparators("20-12345"), "2012345");
    EXPECT_EQ(RemoveReferenceSeparators("21 12-345"), "2112345");
    // The first two digits are the control number and are moved behind the rest: 20-12345 becomes
    // 1234520, which leaves 1 modulo 97. With 21 in front it leaves 2.
    EXPECT_TRUE(IsValidModel97(RemoveReferenceSeparators("20-12345")));
    EXPECT_FALSE(IsValidModel97(RemoveReferenceSeparators("21 12345")));
    // 12345678901234567890 followed by 89 leaves 1 mod 97: long references work digit by digit.
    EXPECT_TRUE(IsValidModel97("8912345678901234567890"));
    EXPECT_FALSE(IsValidModel97("8812345678901234567890"));
    // A control number with nothing after it is not a reference.
    EXPECT_FALSE(IsValidModel97("20"));
    EXPECT_FALSE(IsValidModel97(""));
    // The check does not strip separators itself, so the caller has to do it first.
    EXPECT_FALSE(IsValidModel97("20-12345"));
}

TEST(AccountRules, ExportModelAndReferenceMessages)
{
    // The rows also fix the order of the checks. The model comes before the reference, so "123"
    // with an empty reference reports the model. Under model 97 length is checked before content:
    // "1a" is reported as too short, "12a4" as not numeric, and "1-2" counts as two digits. An
    // empty or zero model allows an empty reference, and a model other than 97 accepts letters in
    // it.
    const struct {
        const char* model;
        const char* reference;
        ReferenceSide side;
        const char* message;
    } cases[] = {
        {"", "12345", ReferenceSide::Payer, ""},
        {"0", "", ReferenceSide::Payer, ""},
        {"00", "", ReferenceSide::Recipient, ""},
        {"5", "abc", ReferenceSide::Payer, ""},
        {" 97 ", " 20-12345 ", ReferenceSide::Recipient, ""},
        {"97", "20 123 45", ReferenceSide::Payer, ""},
        {"5", "", ReferenceSide::Payer, "Poziv na broj platioca nije popunjen."},
        {"5", " \t", ReferenceSide::Recipient, "Poziv na broj primaoca nije popunjen."},
        {"123", "", ReferenceSide::Payer, "Model platioca mora imati 1 do 2 cifara."},
        {"9a", "1", ReferenceSide::Recipient, "Model primaoca mora sadržati samo cifre."},
        {"-1", "1", ReferenceSide::Payer, "Model platioca mora sadržati samo cifre."},
        {"97", "21 12345", ReferenceSide::Payer,
         "Poziv na broj platioca po modelu 97 nema ispravan kontrolni broj."},
        {"97", "1a", ReferenceSide::Payer,
         "Poziv na broj platioca po modelu 97 mora imati 3 do 23 cifara."},
        {"97", "1-2", ReferenceSide::Recipient,
         "Poziv na broj primaoca po modelu 97 mora imati 3 do 23 cifara."},
        {"97", "123456789012345678901234", ReferenceSide::Payer,
         "Poziv na broj platioca po modelu 97 mora imati 3 do 23 cifara."},
        {"97", "12a4", ReferenceSide::Recipient,
         "Poziv na broj primaoca po modelu 97 mora sadržati samo cifre."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportModelReferenceMessage(c.model, c.reference, c.side),
                  QString::fromUtf8(c.message))
            << c.model << " / " << c.reference;
    }
    // 23 digits is the longest reference the export takes.
    EXPECT_EQ(ExportModelReferenceMessage("97", "05-123456789012345678901", ReferenceSide::Payer),
              "");
}

} // namespace
