#pragma once
// "Izvoz podataka u Excel (*.xls)" of the three popup menus: the orders the list's filter shows
// into an Excel 97-2003 workbook; and "Izvoz u datoteku (*.dat) - (koverte)": the payers or
// recipients of the selected orders (or of the whole list) into Bralik app's envelope file.
#include "core/data/AppData.h"

#include <QObject>

class Database;
class OrdersTab;
class WaitWindow;
class UserDialogs;
struct Options;

class ExchangeActions : public QObject {
    Q_OBJECT
public:
    ExchangeActions(OrdersTab& tab, Database& db, Options& options, UserDialogs& dialogs,
                    WaitWindow& wait, AppData appData);

    void ExportToExcelClick();
    void EnvelopesClick(bool wholeList);

private:
    OrdersTab& tab_;
    Database& db_;
    Options& options_;
    UserDialogs& dialogs_;
    WaitWindow& wait_;
    AppData appData_;
};
