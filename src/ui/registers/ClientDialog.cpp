/*
 * Edits one client on a working copy: the constructor fills the fields from the given client and
 * copies its accounts, and the account buttons change that copy and rebuild the combo box from it.
 * OkClick checks the name and the two numbers and closes the dialog as accepted once they pass.
 * Nothing is stored here; the caller runs the dialog, looks at whether it was accepted and then
 * takes the edited client from Result.
 */
#include "ui/registers/ClientDialog.h"

#include "core/rules/CompanyNumbers.h"
#include "ui/app/WidgetHelpers.h"

#include "ui/app/UserDialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// The dialog keeps a reference to dialogs, so that object must outlive it. The id and the accounts
// are copied from client, while the other values live in the line edits from here on.
ClientDialog::ClientDialog(const QString& caption, const Client& client, UserDialogs& dialogs,
                           QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), id_(client.id), accounts_(client.accounts)
{
    setObjectName(QStringLiteral("AddFirme"));
    setWindowTitle(caption);
    name_ = new QLineEdit(client.naziv);
    address_ = new QLineEdit(client.adresa);
    place_ = new QLineEdit(client.mesto);
    pib_ = new QLineEdit(client.pib);
    registryNumber_ = new QLineEdit(client.mb);
    accountCombo_ = new QComboBox;
    name_->setObjectName(QStringLiteral("naziv"));
    address_->setObjectName(QStringLiteral("adresa"));
    place_->setObjectName(QStringLiteral("mesto"));
    pib_->setObjectName(QStringLiteral("pib"));
    registryNumber_->setObjectName(QStringLiteral("mb"));
    // The length limits hold for typed and pasted text alike, and spaces count towards them until
    // OkClick trims the field.
    pib_->setMaxLength(9);
    registryNumber_->setMaxLength(8);
    accountCombo_->setObjectName(QStringLiteral("br_racuna"));
    accountCombo_->setMinimumWidth(220);

    auto* add = new QToolButton;
    add->setObjectName(QStringLiteral("DodajRacun"));
    add->setText(QStringLiteral("+"));
    add->setToolTip(QStringLiteral("Dodaj račun"));
    auto* correct = new QToolButton;
    correct->setObjectName(QStringLiteral("KorigujRacun"));
    correct->setText(QStringLiteral("✎"));
    correct->setToolTip(QStringLiteral("Koriguj tekući račun"));
    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("ObrisiRacun"));
    remove->setText(QStringLiteral("−"));
    remove->setToolTip(QStringLiteral("Obriši tekući račun"));

    auto* nameLabel = new QLabel(QStringLiteral("Naziv: <span style=\"color:red\">*</span>"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name_, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Adresa:")), 1, 0);
    grid->addWidget(address_, 1, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Mesto:")), 2, 0);
    grid->addWidget(place_, 2, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Br.računa:")), 3, 0);
    grid->addWidget(accountCombo_, 3, 1);
    grid->addWidget(add, 3, 2);
    grid->addWidget(correct, 3, 3);
    grid->addWidget(remove, 3, 4);
    // E-invoices name their buyer and supplier by these numbers.
    grid->addWidget(new QLabel(QStringLiteral("PIB:")), 4, 0);
    grid->addWidget(pib_, 4, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Matični broj:")), 5, 0);
    grid->addWidget(registryNumber_, 5, 1);
    auto* ok = new QPushButton(QStringLiteral("U redu"));
    ok->setObjectName(QStringLiteral("OK"));
    auto* close = new QPushButton(QStringLiteral("Zatvori"));
    close->setObjectName(QStringLiteral("Zatvori"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    grid->addLayout(buttons, 6, 0, 1, 5);

    EnterMovesFocus({name_, address_, place_, pib_, registryNumber_});
    connect(add, &QToolButton::clicked, this, &ClientDialog::AddAccountClick);
    connect(correct, &QToolButton::clicked, this, &ClientDialog::CorrectAccountClick);
    connect(remove, &QToolButton::clicked, this, &ClientDialog::DeleteAccountClick);
    connect(ok, &QPushButton::clicked, this, &ClientDialog::OkClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
    // refill in ShowAccounts never writes back into accounts_ through this handler.
    connect(accountCombo_, &QComboBox::activated, this,
            [this](int index) { accounts_.current = index; });
    ShowAccounts();
}

// Must follow each change to accounts_, as the combo box holds its own copy of the texts.
void ClientDialog::ShowAccounts()
{
    accountCombo_->clear();
    accountCombo_->addItems(accounts_.accounts);
    // Filling an empty combo box makes its first item current, so the index has to be set after
    // addItems. A current of -1 leaves the box with nothing chosen.
    accountCombo_->setCurrentIndex(accounts_.current);
}

void ClientDialog::AddAccountClick()
{
    const auto account =
        dialogs_.Prompt(QStringLiteral("Upit"), QStringLiteral("Unesite broj tekućeg računa:"), {});
    // Without an answer from the prompt the accounts and the box stay as they were.
    if (!account)
        return;
    accounts_.Add(*account);
    ShowAccounts();
}

void ClientDialog::CorrectAccountClick()
{
    // A negative current means that no account is chosen, so there is nothing to correct and the
    // prompt is not shown.
    if (accounts_.current < 0)
        return;
    const auto account =
        dialogs_.Prompt(QStringLiteral("Upit"), QStringLiteral("Korekcija tekućeg računa:"),
                        accounts_.CurrentAccount());
    if (!account)
        return;
    accounts_.CorrectCurrent(*account);
    ShowAccounts();
}

void ClientDialog::DeleteAccountClick()
{
    if (accounts_.current < 0)
        return;
    if (!dialogs_.Ask(UserDialogs::QuestionKind::WarningNoOk, QStringLiteral("Provera"),
                      QStringLiteral("Sigurno želite izbrisati selektovanu stavku?")))
        return;
    accounts_.RemoveCurrent();
    ShowAccounts();
}

// The checks run in a fixed order, name, PIB, registry number, and the first that fails shows its
// message, takes the focus to its field and keeps the dialog open.
void ClientDialog::OkClick()
{
    if (name_->text().isEmpty()) {
        dialogs_.Message(UserDialogs::Icon::Warning, windowTitle(),
                         QStringLiteral("Niste uneli naziv!"));
        name_->setFocus();
        return;
    }
    for (QLineEdit* field : {pib_, registryNumber_}) {
        // The trimmed text is put back into the field, so the check below and the user both see
        // the value that Result will return.
        field->setText(field->text().trimmed());
        // An empty message means that the number passed. Each field has its own check, chosen by
        // comparing the pointer with pib_.
        const QString message =
            field == pib_ ? PibMessage(field->text()) : RegistryNumberMessage(field->text());
        if (!message.isEmpty()) {
            dialogs_.Message(UserDialogs::Icon::Warning, windowTitle(), message);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    accept();
}

// Reads the widgets as they are at the time of the call, so it also works when OkClick has not
// run, which is why the two numbers are trimmed here again. The values are given by position and
// must keep the member order of Client.
Client ClientDialog::Result() const
{
    return {id_,
            name_->text(),
            address_->text(),
            place_->text(),
            accounts_,
            pib_->text().trimmed(),
            registryNumber_->text().trimmed()};
}
