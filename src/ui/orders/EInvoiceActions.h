#pragma once
// "Nalozi iz e-faktura" on the orders tab (button, popup menu, Ctrl+E): received e-invoices (XML
// files, folders, ZIP archives) become transfer orders in preparation after the user reviews
// them; the list then shows the new orders.
#include <QObject>
#include <QStringList>

class Database;
class OrdersTab;
class UserDialogs;
class WaitWindow;
struct Options;

class EInvoiceActions : public QObject {
    Q_OBJECT
public:
    EInvoiceActions(OrdersTab& tab, Database& db, const Options& options, UserDialogs& dialogs,
                    WaitWindow& wait);

    // Asks for the files, then shows the review list.
    void OrdersFromEInvoices();
    // The review list of these files, folders or archives.
    void Review(const QStringList& paths);

private:
    OrdersTab& tab_;
    Database& db_;
    const Options& options_;
    UserDialogs& dialogs_;
    WaitWindow& wait_;
    QString lastFolder_;
};
