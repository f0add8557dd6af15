/*
 * Checks the two numbers by length and digits, and the PIB also by its control digit. The message
 * functions accept an empty text, while IsValidPib refuses it.
 */
#include "core/rules/CompanyNumbers.h"

namespace {

bool AllDigits(const QString& text, qsizetype length)
{
    if (text.size() != length)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

bool IsValidPib(const QString& pib)
{
    if (!AllDigits(pib, 9))
        return false;
    // sum runs from 1 to 10, so product is never 0. For 10000000 product goes 2, 4, 8, 5, 10, 9,
    // 7, 3, and (11 - 3) % 10 gives control digit 8.
    int product = 10;
    for (int i = 0; i < 8; ++i) {
        int sum = (product + pib[i].digitValue()) % 10;
        if (sum == 0)
            sum = 10;
        product = (2 * sum) % 11;
    }
    return (11 - product) % 10 == pib[8].digitValue();
}

QString PibMessage(const QString& pib)
{
    if (pib.isEmpty() || IsValidPib(pib))
        return {};
    if (!AllDigits(pib, 9))
        return QStringLiteral("PIB mora imati tačno 9 cifara.");
    return QString::fromUtf8("Kontrolna cifra PIB-a nije ispravna. Proverite ceo PIB.");
}

QString RegistryNumberMessage(const QString& registryNumber)
{
    if (registryNumber.isEmpty() || AllDigits(registryNumber, 8))
        return {};
    return QString::fromUtf8("Matični broj mora imati tačno 8 cifara.");
}
