/*
 * Takes a payment code and its description and closes as accepted once they have been read and,
 * where a save function is set, saved. OkClick runs these steps in order, and a ZornikError from
 * either one shows its message and leaves the dialog open with the typed texts intact.
 */
#include "ui/registers/PaymentCodeDialog.h"

#include "ui/app/WidgetHelpers.h"

#include "core/ZornikError.h"
#include "ui/app/UserDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

PaymentCodeDialog::PaymentCodeDialog(const QString& caption, const QString& codeText,
                                     const QString& description, UserDialogs& dialogs,
                                     QWidget* parent)
    : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("AddSifPl"));
    setWindowTitle(caption);
    codeEdit_ = new QLineEdit(codeText);
    codeEdit_->setObjectName(QStringLiteral("sifra"));
    descriptionEdit_ = new QLineEdit(description);
    descriptionEdit_->setObjectName(QStringLiteral("opis"));
    descriptionEdit_->setMinimumWidth(320);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Šifra:"), codeEdit_);
    form->addRow(QStringLiteral("Opis:"), descriptionEdit_);
    auto* ok = new QPushButton(QStringLiteral("U redu"));
    ok->setObjectName(QStringLiteral("OK"));
    auto* close = new QPushButton(QStringLiteral("Zatvori"));
    close->setObjectName(QStringLiteral("Zatvori"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    form->addRow(buttons);
    EnterMovesFocus({codeEdit_, descriptionEdit_});
    connect(ok, &QPushButton::clicked, this, &PaymentCodeDialog::OkClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns the text as it stands in the box, not the value read from it by OkClick.
QString PaymentCodeDialog::CodeText() const
{
    return codeEdit_->text();
}

void PaymentCodeDialog::OkClick()
{
    // ReadDialogInput receives the address of field to report which input was wrong: 0 sends the
    // focus to the code, another value to the description.
    int field = 0;
    try {
        result_ =
            PaymentCodes::ReadDialogInput(codeEdit_->text(), descriptionEdit_->text(), &field);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Warning, windowTitle(), error.message());
        (field == 0 ? codeEdit_ : descriptionEdit_)->setFocus();
        return;
    }
    // save_ may be empty, in which case the dialog is accepted with result_ filled and nothing is
    // saved here.
    if (save_) {
        try {
            // Saving before accept lets the user correct the code and press OK again after a
            // failure; the code is selected so that typing replaces it.
            save_(result_);
        } catch (const ZornikError& error) {
            dialogs_.Message(UserDialogs::Icon::Error, windowTitle(), error.message());
            codeEdit_->setFocus();
            codeEdit_->selectAll();
            return;
        }
    }
    accept();
}
