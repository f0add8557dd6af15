#pragma once
// "Izvoz u E-Nalog": the ten bank formats of the order list's menu. Warns of suspected duplicates
// among the selected orders, asks for the file, runs the export of the selected orders and shows
// its outcome; exported orders then move to the status chosen in the options ("Status naloga
// nakon exporta u e-banking:") when that is not the first.
#include "core/data/AppData.h"

#include <QObject>

class Database;
class OrdersTab;
class UserDialogs;
struct Options;

class ExportActions : public QObject {
    Q_OBJECT
public:
    ExportActions(OrdersTab& tab, Database& db, Options& options, UserDialogs& dialogs,
                  AppData appData);

    void ExportTo(int format);

private:
    OrdersTab& tab_;
    Database& db_;
    Options& options_;
    UserDialogs& dialogs_;
    AppData appData_;
};
