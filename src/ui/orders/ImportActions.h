#pragma once
// "Uvoz podataka iz Excel-a (.xls, .xlsx)" of the order list's popup menu: orders of the selected
// kind from a workbook; and the clients tab's button "Ubacivanje podataka iz Excel fajla":
// clients from a workbook. Each import first makes the pre-import backup, then brings in all
// rows of the sheet or none.
#include "core/exchange/ExcelImport.h"

#include <QObject>

#include <functional>

class AppData;
class ClientsTab;
class Database;
class OptionsTab;
class OrdersTab;
class WaitWindow;
class UserDialogs;
struct Options;

class ImportActions : public QObject {
    Q_OBJECT
public:
    ImportActions(OrdersTab& orders, ClientsTab& clients, OptionsTab& optionsTab, Database& db,
                  const Options& options, const AppData& appData, UserDialogs& dialogs,
                  WaitWindow& wait);

    void ImportOrdersClick();
    void ImportClientsClick();

private:
    using Import =
        std::function<ExcelImport::ImportSummary(const QString&, const ExcelImport::ImportSheet&)>;

    // The common steps: the file, which of its sheets (asked when several visible worksheets
    // hold data) and whether its hidden rows come too (asked when there are any); then backup,
    // import, reload, message.
    void Run(ExcelImport::Target target, const Import& import, const std::function<void()>& reload);
    // The sheet and the hidden rows as the user chooses them; none when the user cancels.
    std::optional<ExcelImport::ImportSheet> ChooseSheet(const QString& file,
                                                        ExcelImport::Target target);

    OrdersTab& orders_;
    ClientsTab& clients_;
    OptionsTab& optionsTab_;
    Database& db_;
    const Options& options_;
    const AppData& appData_;
    UserDialogs& dialogs_;
    WaitWindow& wait_;
};
