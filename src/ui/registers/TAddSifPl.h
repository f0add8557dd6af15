#pragma once
// The payment-code dialog: a code and its description, checked on OK.
#include "core/registers/PaymentCodes.h"

#include <QDialog>

class QLineEdit;
class UserDialogs;

class TAddSifPl : public QDialog {
    Q_OBJECT
public:
    TAddSifPl(const QString& caption, const QString& codeText, const QString& description,
              UserDialogs& dialogs, QWidget* parent = nullptr);

    // The checked input; valid after the dialog was accepted.
    const PaymentCode& Result() const { return result_; }
    QString CodeText() const;
    void OkClick();

private:
    UserDialogs& dialogs_;
    PaymentCode result_;
    QLineEdit* sifra;
    QLineEdit* opis;
};
