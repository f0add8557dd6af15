#pragma once
// The amount field: a decimal number with two decimals, shown "#,0.00" right-aligned. The "."
// key types the decimal separator, as the numeric keypad does.
#include "core/rules/Money.h"

#include <QDoubleSpinBox>

class AmountEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);

    // The typed value as money: units × 10000 rounded. Throws EMoneyRange beyond the money range.
    Money Amount();
    void SetAmount(Money amount);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
