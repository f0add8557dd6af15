#include "ui/registers/PaymentCodeDialog.h"

#include "ui/app/WidgetHelpers.h"

#include "core/ZornikError.h"
#include "ui/app/UserDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

PaymentCodeDialog::PaymentCodeDialog(const QString& caption, const QString& codeText, const QString& description,
                     UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("AddSifPl"));
    setWindowTitle(caption);
    sifra = new QLineEdit(codeText);
    sifra->setObjectName(QStringLiteral("sifra"));
    opis = new QLineEdit(description);
    opis->setObjectName(QStringLiteral("opis"));
    opis->setMinimumWidth(320);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Šifra:"), sifra);
    form->addRow(QStringLiteral("Opis:"), opis);
    auto* ok = new QPushButton(QStringLiteral("U redu"));
    ok->setObjectName(QStringLiteral("OK"));
    auto* close = new QPushButton(QStringLiteral("Zatvori"));
    close->setObjectName(QStringLiteral("Zatvori"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    form->addRow(buttons);
    EnterMovesFocus({sifra, opis});
    connect(ok, &QPushButton::clicked, this, &PaymentCodeDialog::OkClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QString PaymentCodeDialog::CodeText() const
{
    return sifra->text();
}

void PaymentCodeDialog::OkClick()
{
    int field = 0;
    try {
        result_ = PaymentCodes::ReadDialogInput(sifra->text(), opis->text(), &field);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Warning, windowTitle(), error.message());
        (field == 0 ? sifra : opis)->setFocus();
        return;
    }
    if (save_) {
        try {
            save_(result_);
        } catch (const ZornikError& error) {
            dialogs_.Message(UserDialogs::Icon::Error, windowTitle(), error.message());
            sifra->setFocus();
            sifra->selectAll();
            return;
        }
    }
    accept();
}
