#pragma once
// The amount field: a right-aligned text field that shows an amount "#,0.00" with the system's
// separators and reads what was typed with the program's one amount reader, so that the field
// accepts exactly the texts the rest of the program accepts ("1.500,50", "1500.50", "0,5").
#include "core/rules/Money.h"

#include <QLineEdit>

class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);

    // The typed amount. A leading "-" gives a negative amount, so that the form can refuse it
    // with its own message. Throws ZornikError with the reader's message for any other text
    // the reader refuses.
    Money Amount() const;
    void SetAmount(Money amount);

private:
    // Shows what was read once the field is left; a refused or negative text stays as typed.
    void ShowReadAmount();
};
