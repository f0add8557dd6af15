/*
 * Runs the two Excel imports, orders and clients, through one shared sequence. Each click handler
 * gives Run a target, a function that performs the import and one that refreshes its own tab. Run
 * asks for the file, lets ChooseSheet settle the sheet and the hidden rows, then makes the backup,
 * imports, reloads and reports. The questions come before the backup, so cancelling any of them
 * leaves the data untouched. The variables filled along the way tell the error handler how far the
 * run got.
 */
#include "ui/orders/ImportActions.h"

#include "core/ZornikError.h"
#include "core/data/AppData.h"
#include "core/data/BackupSteps.h"
#include "core/data/Database.h"
#include "core/data/Options.h"
#include "core/exchange/ExcelImport.h"
#include "core/exchange/SheetCells.h"
#include "ui/app/OptionsTab.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/OrderMenus.h"
#include "ui/orders/OrdersTab.h"
#include "ui/registers/ClientsTab.h"

#include <QPushButton>

namespace {

const QString kCaption = QStringLiteral("Excel uvoz");

} // namespace

ImportActions::ImportActions(OrdersTab& orders, ClientsTab& clients, OptionsTab& optionsTab,
                             Database& db, const Options& options, const AppData& appData,
                             UserDialogs& dialogs, WaitWindow& wait)
    : QObject(&orders), orders_(orders), clients_(clients), optionsTab_(optionsTab), db_(db),
      options_(options), appData_(appData), dialogs_(dialogs), wait_(wait)
{
    orders.SetHandler(OrderMenuEntry::ExcelImport, [this] { ImportOrdersClick(); });
    // The button is looked up by object name. Without a match only the clients import stays
    // unconnected; the menu entry above works regardless.
    if (auto* button = clients.findChild<QPushButton*>(QStringLiteral("UvozKomitenata"))) {
        button->setEnabled(true);
        connect(button, &QPushButton::clicked, this, &ImportActions::ImportClientsClick);
    }
}

void ImportActions::ImportOrdersClick()
{
    if (orders_.KindIndex() < 0)
        return;
    // Read before the file dialog opens and captured by value, so the import uses the kind that
    // was selected at the click.
    const int kind = static_cast<int>(orders_.KindId());
    Run(
        ExcelImport::Target::Orders,
        [this, kind](const QString& file, const ExcelImport::ImportSheet& sheet) {
            return ExcelImport::ImportOrders(db_, file, options_.BlankoNalog,
                                             options_.AutoKorekcijaRN, kind, sheet);
        },
        [this] {
            orders_.LoadOrders();
            orders_.UpdateTotals();
        });
}

void ImportActions::ImportClientsClick()
{
    Run(
        ExcelImport::Target::Clients,
        [this](const QString& file, const ExcelImport::ImportSheet& sheet) {
            return ExcelImport::ImportClients(db_, file, options_.AutoKorekcijaRN, sheet);
        },
        [this] { clients_.Refresh(); });
}

std::optional<ExcelImport::ImportSheet> ImportActions::ChooseSheet(const QString& file,
                                                                   ExcelImport::Target target)
{
    ExcelImport::ImportSheet choice;
    const QList<SheetInfo> sheets = SheetCells::Sheets(file);
    QList<int> withData;
    QStringList names;
    for (qsizetype i = 0; i < sheets.size(); ++i)
        if (sheets[i].hasData) {
            // Workbook positions, parallel to names. The answer counts only the listed sheets:
            // with data in sheets 0 and 2, picking entry 1 means sheet 2.
            withData.append(static_cast<int>(i));
            names.append(sheets[i].name);
        }
    if (withData.size() > 1) {
        const std::optional<int> picked = dialogs_.ChooseItem(
            kCaption, QStringLiteral("Podatke ima više listova radne sveske. Koji list da uvezem?"),
            names);
        if (!picked)
            return std::nullopt;
        choice.sheet = withData.value(*picked, withData.first());
    }
    // With at most one sheet holding data nothing was asked and choice.sheet is still unset; the
    // hidden rows are then counted on the default sheet.
    const int sheet = choice.sheet.value_or(SheetCells::DefaultSheet(sheets));
    const int hidden = ExcelImport::HiddenRowCount(file, target, sheet);
    if (hidden > 0)
        choice.skipHidden = !dialogs_.Question(
            kCaption, QStringLiteral("List „%1“ ima skrivenih redova (sakrivenih ručno ili "
                                     "filterom): %2.\r\nDa li da uvezem i njih? Ako odgovorite "
                                     "Ne, skriveni redovi se izostavljaju.")
                          .arg(sheets[sheet].name)
                          .arg(hidden));
    return choice;
}

void ImportActions::Run(ExcelImport::Target target, const Import& import,
                        const std::function<void()>& reload)
{
    const auto file =
        dialogs_.OpenFile(kCaption, QString(), QStringLiteral("Excel (*.xls *.xlsx)"));
    if (!file)
        return;
    // -1 means the import has not returned; 0 is a finished import that brought in no rows.
    int count = -1;
    bool backupMade = false;
    ExcelImport::ImportSummary summary;
    // Declared outside the try block because the handler needs it: still empty there, it means the
    // fault arose while the sheets were being examined.
    std::optional<ExcelImport::ImportSheet> sheet;
    try {
        sheet = ChooseSheet(*file, target);
        if (!sheet)
            return;
        WaitWindow::Scope wait(wait_);
        // A failed backup throws past the import, so no row is written without one.
        optionsTab_.ShowBackupInfo(BackupBeforeImport(appData_, db_.Path()));
        backupMade = true;
        summary = import(*file, *sheet);
        count = summary.count;
        reload();
    } catch (const ZornikError& error) {
        // A count of 0 or more means only the reload failed, so the user must not be told to
        // import again. Otherwise the flag for NotImportedLine is true for a fault in ChooseSheet
        // (no sheet yet) or in the import (backup made), and false when the backup step itself
        // failed.
        if (count >= 0)
            dialogs_.Message(UserDialogs::Icon::Warning, kCaption,
                             QStringLiteral("Podaci su uvezeni, ali lista nije osvežena: ") +
                                 error.message());
        else
            dialogs_.Message(UserDialogs::Icon::Error, kCaption,
                             error.message() + QStringLiteral("\r\n") +
                                 // a fault found before the backup is the workbook's
                                 ExcelImport::NotImportedLine(error, backupMade || !sheet));
        return;
    }
    QString text = QStringLiteral("Uspešno uvezenih redova: %1").arg(count);
    if (sheet->skipHidden && summary.hiddenRows > 0)
        text += QStringLiteral("\r\nIzostavljeno skrivenih redova: %1.").arg(summary.hiddenRows);
    dialogs_.Message(UserDialogs::Icon::Information, kCaption, text);
}
