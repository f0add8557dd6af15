#include "ui/orders/AmountEdit.h"

#include <QKeyEvent>

AmountEdit::AmountEdit(QWidget* parent) : QDoubleSpinBox(parent)
{
    setDecimals(2);
    // Wider than the money range, so that a too large amount is refused with its message.
    setRange(-1e15, 1e15);
    setGroupSeparatorShown(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setKeyboardTracking(false);
}

Money AmountEdit::Amount()
{
    interpretText();
    return Money::FromDouble(value());
}

void AmountEdit::SetAmount(Money amount)
{
    setValue(amount.ToDouble());
}

void AmountEdit::keyPressEvent(QKeyEvent* event)
{
    const QString decimal = locale().decimalPoint();
    if (event->text() == QLatin1String(".") && decimal != QLatin1String(".")) {
        QKeyEvent separator(event->type(), Qt::Key_Comma, event->modifiers(), decimal);
        QDoubleSpinBox::keyPressEvent(&separator);
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}
