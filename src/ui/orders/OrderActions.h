#pragma once
// The operations of the order list's popup menus that change many orders: the corrections,
// status changes, copying into preparation, duplicate removal, and writing the orders' parties
// into the clients register. Each connects itself to its entry in the orders tab; the work is
// done by the core, this class asks for input and shows the result.
#include "core/domain/OrderKindStatus.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

class Database;
class OrdersTab;
class WaitWindow;
class UserDialogs;

class OrderActions : public QObject {
    Q_OBJECT
public:
    OrderActions(OrdersTab& tab, Database& db, UserDialogs& dialogs, WaitWindow& wait);

    // Corrections of the selected orders.
    void CorrectDates(const QStringList& columns);
    void ClearDates();
    void ChoosePaymentCode();
    void ClearPaymentCodes();
    void EnterCurrency();
    void ClearCurrencies();
    void CorrectAmount();
    void CorrectPurpose();
    void CorrectReference(bool debit);
    // Status changes of the selected orders; they leave the list.
    void ChangeStatus(OrderStatus status);
    void CopyToPreparation();
    void RemoveDuplicates();
    void WriteClients();

private:
    // The group change over the selected orders; their rows and the totals follow.
    void Apply(const QStringList& columns, const QVariantList& values);

    OrdersTab& tab_;
    Database& db_;
    UserDialogs& dialogs_;
    WaitWindow& wait_;
};
