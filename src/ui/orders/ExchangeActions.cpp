/*
 * Writes orders to files for other programs: the filtered list to an Excel workbook, or the
 * selected orders to an envelope file. Both handlers go the same way: check that there is
 * something to work on, ask for the file, refuse the program's own files as the target, then write
 * inside a wait scope. A ZornikError from the last two steps is shown in a message box.
 */
#include "ui/orders/ExchangeActions.h"

#include "core/ZornikError.h"
#include "core/data/Options.h"
#include "core/data/ProgramFileGuard.h"
#include "core/exchange/EnvelopeFile.h"
#include "core/exchange/OrdersWorkbook.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/OrdersTab.h"

#include <QAction>
#include <QMenu>

namespace {

const QString kSaveTitle = QStringLiteral("Sačuvaj u");

} // namespace

ExchangeActions::ExchangeActions(OrdersTab& tab, Database& db, Options& options,
                                 UserDialogs& dialogs, WaitWindow& wait, AppData appData)
    : QObject(&tab), tab_(tab), db_(db), options_(options), dialogs_(dialogs), wait_(wait),
      appData_(std::move(appData))
{
    // The Excel entries share one handler because it goes by the tab's filter, not by the menu
    // that was used.
    for (const OrderMenuEntry entry :
         {OrderMenuEntry::ExcelExport, OrderMenuEntry::ExcelExportAtBank,
          OrderMenuEntry::ExcelExportRealised})
        tab.SetHandler(entry, [this] { ExportToExcelClick(); });
    tab.SetHandler(OrderMenuEntry::EnvelopesOfSelected, [this] { EnvelopesClick(false); });
    tab.SetHandler(OrderMenuEntry::EnvelopesOfWholeList, [this] { EnvelopesClick(true); });
    // The submenu is looked up by its object name; if it is not found, the status tip is left out.
    if (QMenu* envelopes = tab.PopupMenu(0)->findChild<QMenu*>(QStringLiteral("MenuKoverte")))
        envelopes->menuAction()->setStatusTip(QString::fromUtf8(
            "Ova opcija snima selektovane naloge u .dat fajl i mogu se učitati u programu "
            "Bralik app u listu"));
}

void ExchangeActions::ExportToExcelClick()
{
    if (tab_.KindIndex() < 0 || tab_.StatusIndex() < 0)
        return;
    QString filter = QStringLiteral("Excel file (.xls) (*.xls)");
    const auto file = dialogs_.SaveFile(kSaveTitle, QString(), filter, &filter);
    if (!file)
        return;
    // A failure leaves an existing file as it was: the workbook is written in one step.
    try {
        RefuseProgramFileAsTarget(appData_, db_.Path(), *file);
        // The scope lies inside the try, so it has ended before the catch shows its message.
        WaitWindow::Scope wait(wait_);
        OrdersWorkbook::Save(db_, tab_.Filter(), *file);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Izvoz u Excel"),
                         error.message());
    }
}

void ExchangeActions::EnvelopesClick(bool wholeList)
{
    // The whole list is exported by selecting it first, and this happens before the file dialog,
    // so cancelling there does not undo the selection.
    if (wholeList)
        tab_.SelectAllOrders();
    const QList<qint64> ids = tab_.SelectedIds();
    if (ids.isEmpty())
        return;
    QString filter = QStringLiteral("Data file (.dat) (*.dat)");
    const auto file = dialogs_.SaveFile(kSaveTitle, QString(), filter, &filter);
    if (!file)
        return;
    // PlatilacPrimalac 1 writes the recipients; any other value gives the payers.
    const EnvelopeFile::Party party = options_.PlatilacPrimalac == 1
                                          ? EnvelopeFile::Party::Recipient
                                          : EnvelopeFile::Party::Payer;
    try {
        RefuseProgramFileAsTarget(appData_, db_.Path(), *file);
        WaitWindow::Scope wait(wait_);
        EnvelopeFile::Save(db_, ids, party, *file);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Izvoz za koverte"),
                         error.message());
    }
}
