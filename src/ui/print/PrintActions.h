#pragma once
// The print run of the orders tab (the print button and "Štampaj selektovane virmane"): asks for
// the number of copies, reads the selected orders afresh and prints them on the matrix printer
// (one raw job per slip copy, then the status chosen for printed orders) or, for kind 3, as one
// text page per copy on a laser printer; transfer orders and payment slips on a laser printer go
// through the report templates and the preview window. Every slip or page leaves its trace in
// "zornik.txt" in the program's folder. The jobs go through two replaceable senders, so tests see
// the bytes.
#include "core/print/PrintRun.h"
#include "render/LaserReport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;
class OrdersTab;
class QWidget;
class UserDialogs;
struct Options;

class PrintActions : public QObject {
    Q_OBJECT
public:
    // Sends the kind-3 text page to the printer at that position; throws ZornikError.
    using PageSender = std::function<void(int printer, const QStringList& lines)>;

    // What the preview's print button asks for: the page range as typed and the copies.
    struct LaserChoice {
        QString pages;
        int copies = 1;
    };
    // Shows the preview modally; no value when it is closed without printing.
    using LaserPreview =
        std::function<std::optional<LaserChoice>(const PreparedReport& report, int copies)>;
    // Prints the prepared report on the printer at that position; throws ZornikError.
    using LaserSender =
        std::function<void(const PreparedReport& report, int printer, const LaserChoice& choice)>;

    PrintActions(OrdersTab& tab, Database& db, Options& options, UserDialogs& dialogs,
                 QString programFolder);

    void SetSenders(RawSlipSender raw, PageSender page);
    // The program's preview window, shown modally over parent.
    static std::optional<LaserChoice> ShowPreview(const PreparedReport& report, int copies,
                                                  UserDialogs& dialogs, QWidget* parent);
    void SetLaserPreview(LaserPreview preview) { preview_ = std::move(preview); }
    void SetLaserSender(LaserSender sender) { laser_ = std::move(sender); }

    // The entry step of the button and the menu entry.
    void BitBtn13Click();
    void PrintOrders(int copies);

    QString TraceFile() const;

private:
    void PrintMatrix(const QList<OrderRow>& orders, int copies);
    void PrintKind3Page(const QList<OrderRow>& orders, int copies);
    // True when the report went to the printer.
    bool PrintLaser(const QList<OrderRow>& orders, int kind, int copies);
    void MoveToPrintedStatus(const QList<qint64>& ids, bool announce);

    OrdersTab& tab_;
    Database& db_;
    Options& options_;
    UserDialogs& dialogs_;
    QString programFolder_;
    RawSlipSender raw_;
    PageSender page_;
    LaserPreview preview_;
    LaserSender laser_;
};
