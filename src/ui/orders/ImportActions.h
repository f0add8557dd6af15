#pragma once
// "Uvoz podataka iz Excel-a (.xls, .xlsx)" of the order list's popup menu: orders of the selected
// kind from a workbook; and the clients tab's button "Ubacivanje podataka iz Excel fajla":
// clients from a workbook. Each import first makes the pre-import backup, then brings in all
// rows of the sheet or none.
#include <QObject>

#include <functional>

class AppData;
class ClientsTab;
class Database;
class OptionsTab;
class OrdersTab;
class Tucitavanje;
class UserDialogs;
struct Options;

class ImportActions : public QObject {
    Q_OBJECT
public:
    ImportActions(OrdersTab& orders, ClientsTab& clients, OptionsTab& optionsTab, Database& db,
                  const Options& options, const AppData& appData, UserDialogs& dialogs,
                  Tucitavanje& wait);

    void UvozNalogaClick();
    void UvozKomitenataClick();

private:
    // The common steps after the file is chosen: backup, import, reload, message.
    void Run(const std::function<int(const QString&)>& import, const std::function<void()>& reload);

    OrdersTab& orders_;
    ClientsTab& clients_;
    OptionsTab& optionsTab_;
    Database& db_;
    const Options& options_;
    const AppData& appData_;
    UserDialogs& dialogs_;
    Tucitavanje& wait_;
};
