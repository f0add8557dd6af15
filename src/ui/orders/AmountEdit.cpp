#include "ui/orders/AmountEdit.h"

namespace {
// "#,0.00" with the system's separators, unless the reader could not read that text back (a
// locale whose thousands separator is neither "." nor "," nor a blank): then without grouping.
QString DisplayText(Money amount)
{
    const QString grouped = FormatAmount(amount);
    try {
        if (ParseAmountText(grouped) == RoundAmount(amount))
            return grouped;
    } catch (const ZornikError&) {
    }
    return FormatAmountForExport(amount);
}
} // namespace

AmountEdit::AmountEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &AmountEdit::ShowReadAmount);
}

Money AmountEdit::Amount() const
{
    const QString typed = text().trimmed();
    if (typed.startsWith(QLatin1Char('-')))
        return Money::FromRaw(-ParseAmountText(typed.mid(1)).Raw());
    return ParseAmountText(typed);
}

void AmountEdit::SetAmount(Money amount)
{
    setText(amount < Money() ? QStringLiteral("-") + DisplayText(Money::FromRaw(-amount.Raw()))
                             : DisplayText(amount));
}

void AmountEdit::ShowReadAmount()
{
    try {
        const Money amount = Amount();
        if (amount >= Money())
            SetAmount(amount);
    } catch (const ZornikError&) {
    }
}
