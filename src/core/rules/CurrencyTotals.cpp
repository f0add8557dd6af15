/*
 * Collects amounts into one entry per currency key and prints the entries in the order they were
 * created. Add rounds to cents and sums there; ToText converts the sums back to Money for
 * formatting.
 */
#include "core/rules/CurrencyTotals.h"

#include "core/rules/TextRules.h"

#include <QStringList>

namespace {

// The currency as a totals key: outer blanks and control characters removed, a-z upper-cased.
QString CurrencyKey(const QString& currency)
{
    QString key = TextRules::TrimControls(currency);
    if (key.isEmpty())
        return QStringLiteral("(bez valute)");
    // "eur" and "EUR" share one entry; letters outside a-z keep their case.
    for (QChar& ch : key) {
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    }
    return key;
}

} // namespace

// Each amount is rounded before it is added, so two rows of 1.005 make 2.02, not 2.01.
void CurrencyTotals::Add(const QString& currency, bool selected, Money amount)
{
    const QString key = CurrencyKey(currency);
    auto entry = std::find_if(entries_.begin(), entries_.end(),
                              [&key](const Entry& e) { return e.key == key; });
    if (entry == entries_.end()) {
        entries_.append(Entry{key, Cents(), Cents()});
        // Appending may move the list's storage, so the iterator is taken anew.
        entry = entries_.end() - 1;
    }
    // Both sums are computed first, so a failure leaves the entry as it was.
    const Cents cents = AmountToCents(amount);
    Cents total = entry->total;
    Cents selectedSum = entry->selected;
    AddCents(total, cents);
    if (selected)
        AddCents(selectedSum, cents);
    entry->total = total;
    entry->selected = selectedSum;
}

QString CurrencyTotals::ToText() const
{
    if (entries_.isEmpty())
        return QStringLiteral("0,00");
    QStringList parts;
    for (const Entry& entry : entries_) {
        parts << entry.key + QStringLiteral(": ") + FormatAmount(CentsToAmount(entry.selected)) +
                     QStringLiteral(" / ") + FormatAmount(CentsToAmount(entry.total));
    }
    return parts.join(QStringLiteral("; "));
}
