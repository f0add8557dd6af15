#pragma once
// The print run of the orders tab (the print button and "Štampaj selektovane virmane"): asks for
// the number of copies, reads the selected orders afresh and prints them on the matrix printer
// (one raw job per slip copy, then the status chosen for printed orders) or, for kind 3, as one
// text page per copy on a laser printer. Every slip or page leaves its trace in "zornik.txt" in
// the program's folder. The jobs go through two replaceable senders, so tests see the bytes.
#include "core/print/PrintRun.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
class OrdersTab;
class UserDialogs;
struct Options;

class PrintActions : public QObject {
    Q_OBJECT
public:
    // Sends the kind-3 text page to the printer at that position; throws ZornikError.
    using PageSender = std::function<void(int printer, const QStringList& lines)>;

    PrintActions(OrdersTab& tab, Database& db, Options& options, UserDialogs& dialogs,
                 QString programFolder);

    void SetSenders(RawSlipSender raw, PageSender page);

    // The entry step of the button and the menu entry.
    void BitBtn13Click();
    void PrintOrders(int copies);

    QString TraceFile() const;

private:
    void PrintMatrix(const QList<OrderRow>& orders, int copies);
    void PrintKind3Page(const QList<OrderRow>& orders, int copies);
    void MoveToPrintedStatus(const QList<qint64>& ids);

    OrdersTab& tab_;
    Database& db_;
    Options& options_;
    UserDialogs& dialogs_;
    QString programFolder_;
    RawSlipSender raw_;
    PageSender page_;
};
