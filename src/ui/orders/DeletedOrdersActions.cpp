/*
 * Handles two menu entries that act on the orders selected in the tab: one restores them, the
 * other purges them. Both read the ids first, change the database, and drop the rows from the list
 * and refresh the totals only once that has succeeded. A ZornikError from the database step ends
 * in a message box and leaves the list as it was.
 */
#include "ui/orders/DeletedOrdersActions.h"

#include "core/ZornikError.h"
#include "core/orders/DeletedOrders.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/OrdersTab.h"

namespace {
const QString kRestoreCaption = QStringLiteral("Vraćanje naloga");
const QString kPurgeCaption = QStringLiteral("Trajno brisanje");
const QString kNoneSelected = QStringLiteral("Niste izabrali nijedan nalog.");
} // namespace

// The tab is the QObject parent, so this object is deleted along with the tab whose handlers
// capture it.
DeletedOrdersActions::DeletedOrdersActions(OrdersTab& tab, Database& db, UserDialogs& dialogs)
    : QObject(&tab), tab_(tab), db_(db), dialogs_(dialogs)
{
    tab.SetHandler(OrderMenuEntry::RestoreDeleted, [this] { RestoreOrdersClick(); });
    tab.SetHandler(OrderMenuEntry::DeletePermanently, [this] { DeletePermanentlyClick(); });
}

void DeletedOrdersActions::RestoreOrdersClick()
{
    const QList<qint64> ids = tab_.SelectedIds();
    if (ids.isEmpty()) {
        dialogs_.Message(UserDialogs::Icon::Information, kRestoreCaption, kNoneSelected);
        return;
    }
    int restored = 0;
    try {
        restored = RestoreOrders(db_, ids);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, kRestoreCaption,
                         QStringLiteral("Nalozi nisu vraćeni.\r\n") + error.message());
        return;
    }
    // Uses the ids read before the call, so the rows that go are the ones passed to RestoreOrders.
    tab_.RemoveOrders(ids);
    tab_.UpdateTotals();
    // The number comes from RestoreOrders, not from the size of the selection.
    dialogs_.Message(UserDialogs::Icon::Information, kRestoreCaption,
                     QStringLiteral("Vraćeno naloga: %1").arg(restored));
}

void DeletedOrdersActions::DeletePermanentlyClick()
{
    const QList<qint64> ids = tab_.SelectedIds();
    if (ids.isEmpty()) {
        dialogs_.Message(UserDialogs::Icon::Information, kPurgeCaption, kNoneSelected);
        return;
    }
    // The question comes before the database is changed; a refusal leaves orders and list alone.
    if (!dialogs_.Ask(
            UserDialogs::QuestionKind::IrreversibleWarning, kPurgeCaption,
            QStringLiteral("Izabrani nalozi (%1) biće trajno obrisani iz baze i više se ne mogu "
                           "vratiti. Nastaviti?")
                .arg(ids.size())))
        return;
    try {
        PurgeOrders(db_, ids);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, kPurgeCaption,
                         QStringLiteral("Nalozi nisu obrisani.\r\n") + error.message());
        return;
    }
    tab_.RemoveOrders(ids);
    tab_.UpdateTotals();
}
