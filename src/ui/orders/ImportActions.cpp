#include "ui/orders/ImportActions.h"

#include "core/ZornikError.h"
#include "core/data/AppData.h"
#include "core/data/BackupSteps.h"
#include "core/data/Database.h"
#include "core/data/Options.h"
#include "core/exchange/ExcelImport.h"
#include "ui/app/OptionsTab.h"
#include "ui/app/Tucitavanje.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/OrderMenus.h"
#include "ui/orders/OrdersTab.h"
#include "ui/registers/ClientsTab.h"

#include <QPushButton>

namespace {

const QString kCaption = QStringLiteral("Excel uvoz");

} // namespace

ImportActions::ImportActions(OrdersTab& orders, ClientsTab& clients, OptionsTab& optionsTab,
                             Database& db, const Options& options, const AppData& appData,
                             UserDialogs& dialogs, Tucitavanje& wait)
    : QObject(&orders), orders_(orders), clients_(clients), optionsTab_(optionsTab), db_(db),
      options_(options), appData_(appData), dialogs_(dialogs), wait_(wait)
{
    orders.SetHandler(QLatin1String(OrdersMenu::UvozExcel), [this] { UvozNalogaClick(); });
    if (auto* button = clients.findChild<QPushButton*>(QStringLiteral("UvozKomitenata"))) {
        button->setEnabled(true);
        connect(button, &QPushButton::clicked, this, &ImportActions::UvozKomitenataClick);
    }
}

void ImportActions::UvozNalogaClick()
{
    if (orders_.KindIndex() < 0)
        return;
    const int kind = static_cast<int>(orders_.KindId());
    Run(
        [this, kind](const QString& file) {
            return ExcelImport::ImportOrdersFromExcel(db_, file, options_.BlankoNalog,
                                                      options_.AutoKorekcijaRN, kind);
        },
        [this] {
            orders_.LoadOrders();
            orders_.UpdateTotals();
        });
}

void ImportActions::UvozKomitenataClick()
{
    Run(
        [this](const QString& file) {
            return ExcelImport::ImportClientsFromExcel(db_, file, options_.AutoKorekcijaRN);
        },
        [this] { clients_.Refresh(); });
}

void ImportActions::Run(const std::function<int(const QString&)>& import,
                        const std::function<void()>& reload)
{
    const auto file =
        dialogs_.OpenFile(kCaption, QString(), QStringLiteral("Excel (*.xls *.xlsx)"));
    if (!file)
        return;
    int count = -1;
    bool backupMade = false;
    try {
        Tucitavanje::Scope wait(wait_);
        optionsTab_.ShowBackupInfo(BackupBeforeImport(appData_, db_.Path()));
        backupMade = true;
        count = import(*file);
        reload();
    } catch (const ZornikError& error) {
        if (count >= 0)
            dialogs_.Message(UserDialogs::Icon::Warning, kCaption,
                             QStringLiteral("Podaci su uvezeni, ali lista nije osvežena: ") +
                                 error.message());
        else
            dialogs_.Message(UserDialogs::Icon::Error, kCaption,
                             error.message() + QStringLiteral("\r\n") +
                                 ExcelImport::NotImportedLine(error, backupMade));
        return;
    }
    dialogs_.Message(UserDialogs::Icon::Information, kCaption,
                     QStringLiteral("Uspešno uvezenih redova: %1").arg(count));
}
