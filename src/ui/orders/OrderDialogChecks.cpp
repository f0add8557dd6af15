// The order form's checks on OK and the order it writes.
#include "ui/orders/OrderDialog.h"

#include "core/ZornikError.h"
#include "core/data/Options.h"
#include "core/orders/DuplicateOrders.h"
#include "core/orders/OrderWrites.h"
#include "core/orders/ThreeLineText.h"
#include "core/rules/AccountRules.h"
#include "core/rules/TextRules.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/AmountEdit.h"
#include "ui/orders/DateField.h"
#include "ui/orders/WholeNumberEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// A field that holds only spaces counts as filled, because the text is not trimmed here.
bool AllEmpty(std::initializer_list<const QLineEdit*> fields)
{
    return std::all_of(fields.begin(), fields.end(),
                       [](const QLineEdit* field) { return field->text().isEmpty(); });
}

// No date stays no date; a given one becomes midnight at the start of that day, so an empty date
// field reaches the order as an empty value.
std::optional<QDateTime> StartOfDay(const std::optional<QDate>& date)
{
    if (!date)
        return std::nullopt;
    return QDateTime(*date, QTime(0, 0));
}

} // namespace

// The focus is set after the message call, so that the user comes back to the field at fault. The
// result is false in every case, which lets a check return the refusal directly; AcceptOrder
// returns nothing and casts it to void.
bool OrderDialog::Refuse(QWidget* field, const QString& message)
{
    dialogs_.Message(UserDialogs::Icon::Warning, QStringLiteral("Greška"), message);
    field->setFocus();
    return false;
}

bool OrderDialog::RefuseAmount(const QString& message)
{
    Refuse(amount_, message);
    amount_->selectAll();
    return false;
}

// Passes without a check when the option is off, the field is hidden in this form, or nothing is
// left after trimming. isVisibleTo(this) asks about the field within the form, so the answer does
// not depend on the form itself being on screen. A good account is written back in its formatted
// form, which is what CollectOrder later reads.
bool OrderDialog::CheckAccount(QLineEdit* field, bool onSave)
{
    if (!options_.AutoKorekcijaRN || !field->isVisibleTo(this) ||
        TextRules::TrimmedControls(field->text()).isEmpty())
        return true;
    const AccountResult result = FormatAccount(field->text());
    if (result.ok) {
        field->setText(result.account);
        return true;
    }
    // While the message is open the focus may leave the field. The flag makes AccountFieldLeft
    // return at once, so the same account is not reported twice.
    checkingAccount_ = true;
    dialogs_.Message(UserDialogs::Icon::Warning, QStringLiteral("Provera tekućeg računa"),
                     labels_[field]->text() + QStringLiteral(": ") + result.message);
    checkingAccount_ = false;
    if (onSave) {
        field->setFocus();
        field->selectAll();
    }
    return false;
}

void OrderDialog::AccountFieldLeft(QWidget* old, QWidget* now)
{
    // Nothing is checked when the focus goes to no widget or to another window. OK is skipped
    // because AcceptOrder runs the same check itself, and Close because the entry is being given
    // up. The null test of now has to come before now->window().
    if ((old != payerAccount_ && old != recipientAccount_) || checkingAccount_ || !now ||
        now->window() != this || now == okButton_ || now == closeButton_)
        return;
    // onSave is false: the user is told about the account but may go on to the next field.
    CheckAccount(static_cast<QLineEdit*>(old), false);
}

void OrderDialog::AcceptOrder()
{
    // With BlankoNalog on, payer and recipient may stay empty, but the purpose is still required.
    // One filled line of the three is enough.
    if (!options_.BlankoNalog && AllEmpty({payerLine1_, payerLine2_, payerLine3_}))
        return void(Refuse(payerLine1_, QStringLiteral("Niste uneli podatke nalogodavca!")));
    if (AllEmpty({purposeLine1_, purposeLine2_, purposeLine3_}))
        return void(Refuse(purposeLine1_, QStringLiteral("Niste naveli svrhu uplate!")));
    if (!options_.BlankoNalog && AllEmpty({recipientLine1_, recipientLine2_, recipientLine3_}))
        return void(Refuse(recipientLine1_, QStringLiteral("Niste uneli podatke primaoca!")));
    Money amount;
    try {
        amount = amount_->Amount();
    } catch (const ZornikError& error) {
        // A text the reader cannot read exactly is refused, never guessed at.
        return void(RefuseAmount(error.message()));
    }
    if (amount < Money())
        return void(RefuseAmount(QStringLiteral("Iznos mora biti veći od nule!")));
    if (payerAccount_->text().isEmpty())
        return void(Refuse(payerAccount_, QStringLiteral("Niste naveli račun nalogodavca!")));
    // An empty model counts as 0 and needs no reference. With 97 in the model field, an empty
    // reference is refused.
    if (debitModel_->Value().value_or(0) > 0 && debitReference_->text().isEmpty())
        return void(
            Refuse(debitReference_, QStringLiteral("Morate navesti poziv na broj zaduženja!")));
    // A field that this form hides cannot be filled in by the user, so it is not demanded.
    if (recipientAccount_->isVisibleTo(this) && recipientAccount_->text().isEmpty())
        return void(Refuse(recipientAccount_, QStringLiteral("Niste naveli račun primaoca!")));
    if (creditModel_->Value().value_or(0) > 0 && creditReference_->isVisibleTo(this) &&
        creditReference_->text().isEmpty())
        return void(
            Refuse(creditReference_, QStringLiteral("Morate navesti poziv na broj odobrenja!")));
    // The payer's account goes first, and a failure there skips the recipient's, so one message
    // appears at a time. Both run before CollectOrder, because they may rewrite the field texts.
    if (!CheckAccount(payerAccount_, true) || !CheckAccount(recipientAccount_, true))
        return;
    if (!date_->IsValidOrEmpty())
        return void(Refuse(date_, QStringLiteral("Datum nije ispravan.")));
    if (!valueDate_->IsValidOrEmpty())
        return void(Refuse(valueDate_, QStringLiteral("Datum valute nije ispravan.")));

    OrderRow order = CollectOrder(amount);
    // The search for duplicates and the write share one handler: if either throws a ZornikError,
    // the message appears, saved_ keeps its old content and the form stays open.
    try {
        if (options_.UpozorenjeDupli && !ConfirmDuplicates(order))
            return;
        // A proposal is stored by its caller.
        if (writeOnOk_ && isNew_)
            order.id = InsertOrder(db_, order);
        else if (writeOnOk_)
            UpdateOrder(db_, order);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Greška"), error.message());
        return;
    }
    // Set only after the write succeeded, and before accept(), so that SavedOrder() is already
    // right when the form reports that it has closed.
    saved_ = order;
    accept();
}

// With 13 orders found, the box lists the first 10 and ends with a line that counts the other 3.
bool OrderDialog::ConfirmDuplicates(const OrderRow& order)
{
    const std::vector<DuplicateOrder> found = FindDuplicatesOf(db_, order, QDate::currentDate());
    if (found.empty())
        return true;
    // The box stays readable: further orders are only counted.
    const std::size_t shown = 10;
    QStringList lines;
    for (std::size_t i = 0; i < found.size() && i < shown; ++i)
        lines << DuplicateOrderText(found[i]);
    if (found.size() > shown)
        lines << QStringLiteral("… i još %1 naloga.").arg(found.size() - shown);
    // arg() fills the lowest marker first, so the days must come before the lines. As the order
    // texts go in last, a percent sign in them is not taken for a marker.
    return dialogs_.WarningQuestion(
        QStringLiteral("Mogući dupli nalog"),
        QStringLiteral("Već postoji nalog sa istim računom primaoca, iznosom i pozivom na broj, "
                       "sa datumom u razmaku do %1 dana:\r\n%2\r\n\r\nIpak snimiti?")
            .arg(kDuplicateDays)
            .arg(lines.join(QStringLiteral("\r\n"))));
}

// Starts from a copy of saved_, so that what the form has no field for, such as the id that tells
// UpdateOrder which order to change, is carried over. The amount comes in already read, so the
// amount field is not parsed a second time.
OrderRow OrderDialog::CollectOrder(Money amount) const
{
    OrderRow order = saved_;
    order.platilac =
        ThreeLineText::Join(payerLine1_->text(), payerLine2_->text(), payerLine3_->text());
    order.opis =
        ThreeLineText::Join(purposeLine1_->text(), purposeLine2_->text(), purposeLine3_->text());
    order.primalac = ThreeLineText::Join(recipientLine1_->text(), recipientLine2_->text(),
                                         recipientLine3_->text());
    // An empty payment code is stored as a null value, whereas an empty model below becomes 0.
    order.sif_pl = paymentCode_->Value() ? QVariant(*paymentCode_->Value()) : QVariant();
    order.valuta = currency_->text();
    order.iznos = amount.ToDouble();
    order.mod_1 = debitModel_->Value().value_or(0);
    order.poz_1 = debitReference_->text();
    order.rn_pl = payerAccount_->text();
    order.mod_2 = creditModel_->Value().value_or(0);
    order.poz_2 = creditReference_->text();
    order.rn_pr = recipientAccount_->text();
    order.mesto = place_->text();
    order.datum = StartOfDay(date_->Date());
    order.d_valute = StartOfDay(valueDate_->Date());
    order.hitno = urgent_->isChecked();
    return order;
}
