#pragma once
// The popup menu of the list of deleted orders: "Vrati naloge" brings the selected orders back
// to the status they had, "Trajno obriši" removes them from the database after a warning that
// names their number. Both take the orders out of the list at once.
#include <QObject>

class Database;
class OrdersTab;
class UserDialogs;

class DeletedOrdersActions : public QObject {
    Q_OBJECT
public:
    DeletedOrdersActions(OrdersTab& tab, Database& db, UserDialogs& dialogs);

    void RestoreOrdersClick();
    void DeletePermanentlyClick();

private:
    OrdersTab& tab_;
    Database& db_;
    UserDialogs& dialogs_;
};
