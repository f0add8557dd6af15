#pragma once
// The per-currency sums of the order list's status line: for each currency, in order of first
// appearance, the sum of the selected rows and the sum of all rows, in cents.
#include "core/rules/Cents.h"
#include "core/rules/Money.h"

#include <QList>
#include <QString>

class CurrencyTotals {
public:
    struct Entry {
        QString key; // trimmed, upper-cased currency; "(bez valute)" when empty
        Cents selected;
        Cents total;
    };

    // Adds one row. Throws MoneyRangeError when a sum would overflow; the entry is then unchanged.
    void Add(const QString& currency, bool selected, Money amount);
    // "RSD: 1.500,00 / 12.340,50; EUR: 0,00 / 100,00" (display separators); "0,00" when empty.
    // Throws MoneyRangeError when a sum is beyond the money range.
    QString ToText() const;

    const QList<Entry>& Entries() const { return entries_; }

private:
    QList<Entry> entries_;
};
