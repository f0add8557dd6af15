#pragma once
// The print run of the orders tab (the print button and "Štampaj selektovane virmane"): warns of
// suspected duplicates among the selected orders, asks for the number of copies, reads the selected
// orders afresh and prints each with the layout of its own kind: on the matrix printer one raw job
// per slip copy, then the status chosen for printed orders; on a laser printer transfer orders and
// payment slips through the report templates and the preview window, kind 3 as one text page per
// copy. Every slip or page leaves its trace in "zornik.txt" in the data folder. Also the
// calibration page of the options tab. The jobs go through replaceable senders, so tests see the
// bytes.
#include "core/data/AppData.h"
#include "core/print/PrintRun.h"
#include "render/LaserReport.h"
#include "ui/print/PrintPreviewDialog.h"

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
                 AppData appData);

    void SetSenders(RawSlipSender raw, PageSender page);
    // The program's preview window, shown modally over parent.
    // checkTarget refuses a PDF file that must not be written (the program's own files).
    static std::optional<LaserChoice> ShowPreview(const PreparedReport& report, int copies,
                                                  UserDialogs& dialogs, QWidget* parent,
                                                  PrintPreviewDialog::TargetCheck checkTarget = {});
    void SetLaserPreview(LaserPreview preview) { preview_ = std::move(preview); }
    void SetLaserSender(LaserSender sender) { laser_ = std::move(sender); }
    // The sender the program prints with: the installed printer at that position, through
    // QPrinter and the system's print service.
    static void SendReportToPrinter(const PreparedReport& report, int printer,
                                    const LaserChoice& choice);

    // The entry step of the button and the menu entry.
    void PrintSelected();
    void PrintOrders(int copies);
    // "Probna strana": on a laser printer the calibration page of the kind chosen in the list
    // (the transfer order's for kind 3) in the preview; on the matrix printer the test slip of
    // Xs. No status changes.
    void PrintCalibrationPage();

    QString TraceFile() const;

private:
    MatrixScript Script() const;
    QString TemplateFolder() const;
    void PrintKind3Page(const QList<OrderRow>& orders, int copies);
    // True when the report went to the printer.
    bool PrintLaser(const QList<OrderRow>& orders, int copies);
    void MoveToPrintedStatus(const QList<qint64>& ids, bool announce);
    void RefuseCopies();

    OrdersTab& tab_;
    Database& db_;
    Options& options_;
    UserDialogs& dialogs_;
    AppData appData_;
    RawSlipSender raw_;
    PageSender page_;
    LaserPreview preview_;
    LaserSender laser_;
};
