/*
 * Leads from picked e-invoice files to stored orders. OrdersFromEInvoices asks for the files and
 * hands them to Review, which reads them into proposals, shows these in a modal dialog and reloads
 * the list once the dialog was accepted. The dialog does the storing; here only the tab is brought
 * up to date afterwards.
 */
#include "ui/orders/EInvoiceActions.h"

#include "core/data/Options.h"
#include "core/einvoice/EInvoiceOrders.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/EInvoiceReviewDialog.h"
#include "ui/orders/OrderMenus.h"
#include "ui/orders/OrdersTab.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>

EInvoiceActions::EInvoiceActions(OrdersTab& tab, Database& db, const Options& options,
                                 UserDialogs& dialogs, WaitWindow& wait)
    : QObject(&tab), tab_(tab), db_(db), options_(options), dialogs_(dialogs), wait_(wait)
{
    tab.SetHandler(OrderMenuEntry::OrdersFromEInvoices, [this] { OrdersFromEInvoices(); });
    tab.SetHandler(OrderButton::OrdersFromEInvoices, [this] { OrdersFromEInvoices(); });
    // Ctrl+E works anywhere on the tab, not only while the popup menu is open.
    QAction* entry = tab.MenuAction(OrderMenuEntry::OrdersFromEInvoices);
    entry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tab.addAction(entry);
}

void EInvoiceActions::OrdersFromEInvoices()
{
    const QStringList paths =
        dialogs_.OpenFiles(QStringLiteral("Nalozi iz e-faktura"), lastFolder_,
                           QString::fromUtf8("E-fakture (*.xml *.zip);;Sve datoteke (*)"));
    if (paths.isEmpty())
        return;
    lastFolder_ = QFileInfo(paths.first()).absolutePath();
    Review(paths);
}

void EInvoiceActions::Review(const QStringList& paths)
{
    // Used twice: for the first paths below, and by the dialog when the user adds files or a
    // folder. The settings are built on each call, so a later batch takes the options and the date
    // of that moment.
    const auto read = [this](const QStringList& chosen) {
        const WaitWindow::Scope waiting(wait_);
        const EInvoiceSettings settings{options_.sifPlEFaktura, options_.MojaFirma,
                                        QDate::currentDate()};
        return ProposeOrders(db_, EInvoiceReader::ReadAll(chosen), settings);
    };
    EInvoiceReviewDialog review(read, db_, options_, dialogs_, &tab_);
    review.AddProposals(read(paths));
    // Rejecting the dialog leaves the tab's list and totals untouched.
    if (review.exec() != QDialog::Accepted)
        return;
    // The new orders are transfer orders in preparation: the list shows them when it lists those.
    tab_.LoadOrders();
    tab_.NoteNewOrders();
    tab_.UpdateTotals();
}
