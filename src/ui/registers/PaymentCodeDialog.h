#pragma once
// The payment-code dialog: a code and its description, checked and saved on OK. A refused code
// (one that exists already) keeps the dialog open with what was typed.
#include "core/registers/PaymentCodes.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class UserDialogs;

class PaymentCodeDialog : public QDialog {
    Q_OBJECT
public:
    PaymentCodeDialog(const QString& caption, const QString& codeText, const QString& description,
                      UserDialogs& dialogs, QWidget* parent = nullptr);

    // Saves the checked input on OK; a ZornikError it raises is shown and the dialog stays.
    void SetSave(std::function<void(const PaymentCode&)> save) { save_ = std::move(save); }
    // The checked input; valid after the dialog was accepted.
    const PaymentCode& Result() const { return result_; }
    QString CodeText() const;
    void OkClick();

private:
    UserDialogs& dialogs_;
    PaymentCode result_;
    std::function<void(const PaymentCode&)> save_;
    QLineEdit* codeEdit_;
    QLineEdit* descriptionEdit_;
};
