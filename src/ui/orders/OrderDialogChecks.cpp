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

bool AllEmpty(std::initializer_list<const QLineEdit*> fields)
{
    return std::all_of(fields.begin(), fields.end(),
                       [](const QLineEdit* field) { return field->text().isEmpty(); });
}

std::optional<QDateTime> StartOfDay(const std::optional<QDate>& date)
{
    if (!date)
        return std::nullopt;
    return QDateTime(*date, QTime(0, 0));
}

} // namespace

bool OrderDialog::Refuse(QWidget* field, const QString& message)
{
    dialogs_.Message(UserDialogs::Icon::Warning, QStringLiteral("Greška"), message);
    field->setFocus();
    return false;
}

bool OrderDialog::RefuseAmount(const QString& message)
{
    Refuse(iznos, message);
    iznos->selectAll();
    return false;
}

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
    if ((old != rn_1 && old != rn_2) || checkingAccount_ || !now || now->window() != this ||
        now == okButton || now == closeButton)
        return;
    CheckAccount(static_cast<QLineEdit*>(old), false);
}

void OrderDialog::AcceptOrder()
{
    if (!options_.BlankoNalog && AllEmpty({pl1, pl2, pl3}))
        return void(Refuse(pl1, QStringLiteral("Niste uneli podatke nalogodavca!")));
    if (AllEmpty({sv1, sv2, sv3}))
        return void(Refuse(sv1, QStringLiteral("Niste naveli svrhu uplate!")));
    if (!options_.BlankoNalog && AllEmpty({pr1, pr2, pr3}))
        return void(Refuse(pr1, QStringLiteral("Niste uneli podatke primaoca!")));
    Money amount;
    try {
        amount = iznos->Amount();
    } catch (const ZornikError& error) {
        // A text the reader cannot read exactly is refused, never guessed at.
        return void(RefuseAmount(error.message()));
    }
    if (amount < Money())
        return void(RefuseAmount(QStringLiteral("Iznos mora biti veći od nule!")));
    if (rn_1->text().isEmpty())
        return void(Refuse(rn_1, QStringLiteral("Niste naveli račun nalogodavca!")));
    if (mod_1->Value().value_or(0) > 0 && poz_1->text().isEmpty())
        return void(Refuse(poz_1, QStringLiteral("Morate navesti poziv na broj zaduženja!")));
    if (rn_2->isVisibleTo(this) && rn_2->text().isEmpty())
        return void(Refuse(rn_2, QStringLiteral("Niste naveli račun primaoca!")));
    if (mod_2->Value().value_or(0) > 0 && poz_2->isVisibleTo(this) && poz_2->text().isEmpty())
        return void(Refuse(poz_2, QStringLiteral("Morate navesti poziv na broj odobrenja!")));
    if (!CheckAccount(rn_1, true) || !CheckAccount(rn_2, true))
        return;
    if (!datum->IsValidOrEmpty())
        return void(Refuse(datum, QStringLiteral("Datum nije ispravan.")));
    if (!d_valuta->IsValidOrEmpty())
        return void(Refuse(d_valuta, QStringLiteral("Datum valute nije ispravan.")));

    OrderRow order = CollectOrder(amount);
    try {
        if (options_.UpozorenjeDupli && !ConfirmDuplicates(order))
            return;
        if (isNew_)
            order.id = InsertOrder(db_, order);
        else
            UpdateOrder(db_, order);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Greška"), error.message());
        return;
    }
    saved_ = order;
    accept();
}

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
    return dialogs_.WarningQuestion(
        QStringLiteral("Mogući dupli nalog"),
        QStringLiteral("Već postoji nalog sa istim računom primaoca, iznosom i pozivom na broj, "
                       "sa datumom u razmaku do %1 dana:\r\n%2\r\n\r\nIpak snimiti?")
            .arg(kDuplicateDays)
            .arg(lines.join(QStringLiteral("\r\n"))));
}

OrderRow OrderDialog::CollectOrder(Money amount) const
{
    OrderRow order = saved_;
    order.platilac = ThreeLineText::Join(pl1->text(), pl2->text(), pl3->text());
    order.opis = ThreeLineText::Join(sv1->text(), sv2->text(), sv3->text());
    order.primalac = ThreeLineText::Join(pr1->text(), pr2->text(), pr3->text());
    order.sif_pl = sifra->Value() ? QVariant(*sifra->Value()) : QVariant();
    order.valuta = valuta->text();
    order.iznos = amount.ToDouble();
    order.mod_1 = mod_1->Value().value_or(0);
    order.poz_1 = poz_1->text();
    order.rn_pl = rn_1->text();
    order.mod_2 = mod_2->Value().value_or(0);
    order.poz_2 = poz_2->text();
    order.rn_pr = rn_2->text();
    order.mesto = mesto->text();
    order.datum = StartOfDay(datum->Date());
    order.d_valute = StartOfDay(d_valuta->Date());
    order.hitno = hitno->isChecked();
    return order;
}
