/*
 * Carries out the menu commands that change many orders at once. The constructor binds each menu
 * entry to a method; the corrections obtain a value and hand column names with values to Apply,
 * which writes them for the selected orders and then updates the shown rows. Status changes take
 * the orders out of the list, while copying and duplicate removal load it again. The selection is
 * not stored here: a correction checks it before asking for input, and Apply reads it anew when
 * writing.
 */
#include "ui/orders/OrderActions.h"

#include "core/ZornikError.h"
#include "core/orders/GroupChange.h"
#include "core/orders/OrderLookups.h"
#include "core/orders/OrderRow.h"
#include "core/registers/Clients.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrdersTab.h"
#include "ui/orders/PurposeCorrectionDialog.h"
#include "ui/orders/ReferenceCorrectionDialog.h"
#include "ui/registers/LookupDialog.h"

#include <algorithm>

namespace {
const QString kGroupChange = QStringLiteral("Grupna izmena");
const QString kCopy = QStringLiteral("Kopiranje naloga");
} // namespace

// The tab is also the QObject parent and deletes this object with itself; the handlers registered
// below hold a bare pointer to it.
OrderActions::OrderActions(OrdersTab& tab, Database& db, UserDialogs& dialogs, WaitWindow& wait)
    : QObject(&tab), tab_(tab), db_(db), dialogs_(dialogs), wait_(wait)
{
    using Entry = OrderMenuEntry;
    // These names go unchanged to ApplyGroupChange. CorrectDates also looks at the first of them
    // to decide which stored date to open with.
    const QString issueDateColumn = QStringLiteral("datum");
    const QString valueDateColumn = QStringLiteral("d_valute");
    tab.SetHandler(Entry::CorrectIssueDate,
                   [this, issueDateColumn] { CorrectDates({issueDateColumn}); });
    tab.SetHandler(Entry::CorrectValueDate,
                   [this, valueDateColumn] { CorrectDates({valueDateColumn}); });
    tab.SetHandler(Entry::CorrectIssueAndValueDate, [this, issueDateColumn, valueDateColumn] {
        CorrectDates({issueDateColumn, valueDateColumn});
    });
    tab.SetHandler(Entry::ClearDates, [this] { ClearDates(); });
    tab.SetHandler(Entry::ChoosePaymentCode, [this] { ChoosePaymentCode(); });
    tab.SetHandler(Entry::ClearPaymentCodes, [this] { ClearPaymentCodes(); });
    tab.SetHandler(Entry::EnterCurrency, [this] { EnterCurrency(); });
    tab.SetHandler(Entry::ClearCurrencies, [this] { ClearCurrencies(); });
    tab.SetHandler(Entry::CorrectAmount, [this] { CorrectAmount(); });
    tab.SetHandler(Entry::CorrectPurpose, [this] { CorrectPurpose(); });
    tab.SetHandler(Entry::CorrectDebitReference, [this] { CorrectReference(true); });
    tab.SetHandler(Entry::CorrectCreditReference, [this] { CorrectReference(false); });
    tab.SetHandler(Entry::StatusAtBank, [this] { ChangeStatus(OrderStatus::InBank); });
    tab.SetHandler(Entry::StatusRealised, [this] { ChangeStatus(OrderStatus::Realized); });
    // A second menu entry for the same change as StatusRealised.
    tab.SetHandler(Entry::RealiseOrders, [this] { ChangeStatus(OrderStatus::Realized); });
    tab.SetHandler(Entry::ReturnToPreparation, [this] { ChangeStatus(OrderStatus::Preparation); });
    tab.SetHandler(Entry::CopyToPreparation, [this] { CopyToPreparation(); });
    tab.SetHandler(Entry::RemoveDuplicates, [this] { RemoveDuplicates(); });
    tab.SetHandler(Entry::WriteClients, [this] { WriteClients(); });
}

// The two lists are parallel: value i goes into column i, so their lengths must match. An invalid
// QVariant stands for an emptied column; ClearDates, for example, passes two columns and two such
// values.
void OrderActions::Apply(const QStringList& columns, const QVariantList& values)
{
    const QList<qint64> ids = tab_.SelectedIds();
    if (ids.isEmpty()) {
        dialogs_.Message(UserDialogs::Icon::Information, kGroupChange,
                         QStringLiteral("Niste izabrali nijedan nalog."));
        return;
    }
    // The error text is carried out of the block so that the wait scope has ended before the
    // message box opens.
    QString failure;
    {
        WaitWindow::Scope wait(wait_);
        try {
            ApplyGroupChange(db_, columns, values, ids);
            // Reached only when the database change has succeeded, so after a failed write the
            // list goes on showing the old values.
            tab_.ShowGroupChange(ids, columns, values);
            tab_.UpdateTotals();
        } catch (const ZornikError& error) {
            failure = error.message();
        }
    }
    if (!failure.isEmpty())
        dialogs_.Message(UserDialogs::Icon::Error, kGroupChange, failure);
}

// Needs at least one column, since columns.first() is read without a check. The one chosen date
// goes into each column given.
void OrderActions::CorrectDates(const QStringList& columns)
{
    const QList<qint64> ids = tab_.SelectedIds();
    if (ids.isEmpty())
        return;
    // The calendar opens on the date being corrected, so that a year is never changed unseen.
    QDate initial = QDate::currentDate();
    // Only the first selected order supplies the starting date. For the combined correction the
    // first column is datum, so its issue date is shown; an order that is not found or has no date
    // leaves today's.
    if (const std::optional<OrderRow> first = FindOrderRow(db_, ids.first())) {
        const auto& stored =
            columns.first() == QLatin1String("d_valute") ? first->d_valute : first->datum;
        if (stored)
            initial = stored->date();
    }
    const auto date = dialogs_.ChooseDate(QStringLiteral("Izbor datuma"), initial);
    if (!date)
        return;
    QVariantList values;
    // One value per column, as Apply requires; the time part is the start of the chosen day.
    for (qsizetype i = 0; i < columns.size(); ++i)
        values.append(date->startOfDay());
    Apply(columns, values);
}

void OrderActions::ClearDates()
{
    // With nothing selected the command ends silently; the check keeps Apply from showing its
    // message. The other corrections do the same.
    if (!tab_.SelectedIds().isEmpty())
        Apply({QStringLiteral("datum"), QStringLiteral("d_valute")}, {QVariant(), QVariant()});
}

void OrderActions::ChoosePaymentCode()
{
    const qint64 kind = tab_.KindId();
    // The choice is offered for transfers and slips only; for other kinds the command does
    // nothing.
    if (tab_.SelectedIds().isEmpty() ||
        (kind != StoredValue(OrderKind::Transfer) && kind != StoredValue(OrderKind::Slip)))
        return;
    LookupDialog lookup(dialogs_, &tab_);
    lookup.setWindowTitle(QStringLiteral("IZBOR ŠIFRE PLAĆANJA"));
    QList<LookupEntry> codes = ReadPaymentCodeEntries(db_, kind);
    // Ascending by code; a stable sort keeps entries with an equal value in the order they were
    // read.
    std::stable_sort(codes.begin(), codes.end(),
                     [](const LookupEntry& a, const LookupEntry& b) { return a.value < b.value; });
    lookup.AddEntries(codes);
    // A value of 0 or below counts as no choice and is not written. Emptying the column is left to
    // ClearPaymentCodes.
    if (lookup.exec() != QDialog::Accepted || lookup.SelectedValue() <= 0)
        return;
    Apply({QStringLiteral("sif_pl")}, {QVariant(static_cast<qlonglong>(lookup.SelectedValue()))});
}

void OrderActions::ClearPaymentCodes()
{
    if (!tab_.SelectedIds().isEmpty())
        Apply({QStringLiteral("sif_pl")}, {QVariant()});
}

void OrderActions::EnterCurrency()
{
    if (tab_.SelectedIds().isEmpty())
        return;
    const auto answer = dialogs_.Prompt(kGroupChange, QStringLiteral("Unesite valutu:"), {});
    if (!answer)
        return;
    QString currency;
    try {
        // Unacceptable input arrives as an exception and ends the command before Apply, so no
        // order is changed and the prompt is not repeated.
        currency = ParseGroupCurrency(*answer);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Warning, kGroupChange, error.message());
        return;
    }
    Apply({QStringLiteral("valuta")}, {currency});
}

void OrderActions::ClearCurrencies()
{
    if (!tab_.SelectedIds().isEmpty())
        Apply({QStringLiteral("valuta")}, {QVariant()});
}

void OrderActions::CorrectAmount()
{
    if (tab_.SelectedIds().isEmpty())
        return;
    const auto answer = dialogs_.Prompt(kGroupChange, QStringLiteral("Unesite iznos:"), {});
    if (!answer)
        return;
    Money amount;
    try {
        // Parsed as Money first, so that bad input is refused here; only the accepted amount is
        // turned into a double for the column.
        amount = ParseGroupAmount(*answer);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Warning, kGroupChange, error.message());
        return;
    }
    Apply({QStringLiteral("iznos")}, {amount.ToDouble()});
}

void OrderActions::CorrectPurpose()
{
    if (tab_.SelectedIds().isEmpty())
        return;
    PurposeCorrectionDialog dialog(dialogs_, &tab_);
    // The text replaces the whole purpose of each selected order; cancelling the dialog writes
    // nothing.
    if (dialog.exec() == QDialog::Accepted)
        Apply({QStringLiteral("opis")}, {dialog.Purpose()});
}

// The flag picks the column pair as well as the caption: mod_1 and poz_1 for the debit side, mod_2
// and poz_2 for the credit side. Model and reference are written together, so neither can be
// corrected alone here.
void OrderActions::CorrectReference(bool debit)
{
    if (tab_.SelectedIds().isEmpty())
        return;
    ReferenceCorrectionDialog dialog(debit ? QStringLiteral("Korekcija zaduženja")
                                           : QStringLiteral("Korekcija odobrenja"),
                                     &tab_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QVariant model(static_cast<qlonglong>(dialog.Model()));
    if (debit)
        Apply({QStringLiteral("mod_1"), QStringLiteral("poz_1")}, {model, dialog.Reference()});
    else
        Apply({QStringLiteral("mod_2"), QStringLiteral("poz_2")}, {model, dialog.Reference()});
}

// Does not go through Apply, because the orders leave the shown list instead of having their rows
// updated.
void OrderActions::ChangeStatus(OrderStatus status)
{
    const QList<qint64> ids = tab_.SelectedIds();
    if (ids.isEmpty()) {
        dialogs_.Message(UserDialogs::Icon::Information, kGroupChange,
                         QStringLiteral("Niste izabrali nijedan nalog."));
        return;
    }
    QString failure;
    {
        WaitWindow::Scope wait(wait_);
        try {
            SetOrdersStatus(db_, StoredValue(status), ids);
            // Follows the database write, so a failed change leaves the orders in the list. The
            // same ids are used for both steps.
            tab_.RemoveOrders(ids);
            tab_.UpdateTotals();
        } catch (const ZornikError& error) {
            failure = error.message();
        }
    }
    if (!failure.isEmpty())
        dialogs_.Message(UserDialogs::Icon::Error, kGroupChange, failure);
}

void OrderActions::CopyToPreparation()
{
    const QList<qint64> ids = tab_.SelectedIds();
    if (ids.isEmpty()) {
        dialogs_.Message(UserDialogs::Icon::Information, kCopy,
                         QStringLiteral("Izaberite naloge za kopiranje."));
        return;
    }
    int copied = 0;
    try {
        // The count reported at the end is the one returned here, not the size of the selection.
        copied = CopyOrdersToPreparation(db_, ids);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, kCopy, error.message());
        return;
    }
    // The copies are new orders whose rows the list does not have, so it is read again rather than
    // patched.
    tab_.LoadOrders();
    tab_.UpdateTotals();
    dialogs_.Message(UserDialogs::Icon::Information, kCopy,
                     QStringLiteral("Uspešno kopirano naloga: %1").arg(copied));
}

void OrderActions::RemoveDuplicates()
{
    // Works on the rows of the shown list, not on the selection. The ids are gathered before the
    // question, so the answer applies to the list the user was looking at.
    QList<qint64> ids;
    const OrderListModel& model = tab_.Model();
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.Row(row).data.id);
    if (ids.isEmpty())
        return;
    if (!dialogs_.WarningQuestion(
            QStringLiteral("Upozorenje"),
            QStringLiteral("Dupli nalozi biće uklonjeni samo iz trenutno prikazane liste. "
                           "Najnoviji nalog iz svake grupe ostaje sačuvan. Nastaviti?")))
        return;
    RemoveDuplicateOrders(db_, ids);
    // Which of the ids were removed is not known here, hence the full reload instead of
    // RemoveOrders.
    tab_.LoadOrders();
    tab_.UpdateTotals();
}

// The selected orders are the source and the clients register the target, so neither the list nor
// the totals are refreshed.
void OrderActions::WriteClients()
{
    const QList<qint64> ids = tab_.SelectedIds();
    if (ids.isEmpty())
        return;
    WaitWindow::Scope wait(wait_);
    Clients::WriteFromOrders(db_, ids);
}
