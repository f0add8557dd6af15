// Amounts as people and other programs write them: a text that reads is a whole number of cents
// within the order limit, and the program's own texts for it read back as the same amount.
#include "FuzzSupport.h"
#include "core/ZornikError.h"
#include "core/rules/Money.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const Money amount = ParseAmountText(text);
        fuzz::Check(amount >= Money() && amount <= kMaxOrderAmount, "amount out of range", text);
        fuzz::Check(amount.Raw() % 100 == 0, "more than two decimals", text);
        const QString exported = FormatAmountForExport(amount);
        fuzz::Check(ParseAmountText(exported) == amount, "export text reads differently",
                    text + QStringLiteral(" -> ") + exported);
        const QString shown = FormatAmount(amount);
        fuzz::Check(ParseAmountText(shown) == amount, "display text reads differently",
                    text + QStringLiteral(" -> ") + shown);
    } catch (const ZornikError&) {
    }
    try {
        const int number = ParseWholeNumberText(text, QStringLiteral("Broj"), 999);
        fuzz::Check(number >= 0 && number <= 999, "whole number out of range", text);
    } catch (const ZornikError&) {
    }
    return 0;
}
