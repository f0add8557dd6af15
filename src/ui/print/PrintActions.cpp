/*
 * Turns the selected orders into print jobs and then moves what went out to the printed status.
 * PrintSelected settles the duplicate warning and the copy count, PrintOrders branches on the
 * printer type, and the paths below it hand finished output to the sender functions held in raw_,
 * page_ and laser_. The senders report trouble by throwing ZornikError, which PrintOrders and
 * PrintCalibrationPage catch and show. Because the status change comes after the sending, a throw
 * on the way leaves the orders where they were.
 */
#include "ui/print/PrintActions.h"

#include "core/ZornikError.h"
#include "core/data/LookupTables.h"
#include "core/data/Options.h"
#include "core/data/ProgramFileGuard.h"
#include "core/domain/OrderKindStatus.h"
#include "core/orders/GroupChange.h"
#include "core/print/IpsQr.h"
#include "core/print/LaserLayout.h"
#include "core/print/MatrixStreams.h"
#include "platform/RawPrinterJob.h"
#include "render/CalibrationPage.h"
#include "render/TextPage.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/OrdersTab.h"
#include "ui/orders/RunDuplicateWarning.h"
#include "ui/print/PrintPreviewDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>

namespace {

const QString kPrintCaption = QStringLiteral("Štampa virmana");
const QString kDocumentName = QString::fromUtf8(kPrintJobName);

// The installed printer at the saved position, in the order the options tab lists them.
QString PrinterAt(int position)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty())
        throw ZornikError(QStringLiteral("Nije instaliran nijedan štampač."));
    // The position was saved earlier and the list is read now, so it can point past the end: with
    // two printers installed only 0 and 1 pass.
    if (position < 0 || position >= names.size())
        throw ZornikError(
            QStringLiteral("Izabrani štampač ne postoji u listi instaliranih štampača. "
                           "Izaberite štampač u opcijama."));
    return names[position];
}

// Default raw sender. The printer is looked up again for each slip, and a refused job becomes a
// ZornikError that carries the reason filled in by SendRawToPrinter.
void SendSlip(const MatrixSlip& slip, const QByteArray& stream)
{
    const QString printer = PrinterAt(slip.printer);
    QString error;
    if (!SendRawToPrinter(printer, kDocumentName, stream, &error))
        throw ZornikError(
            QStringLiteral("Štampač %1 nije prihvatio posao: %2").arg(printer, error));
}

void SendPage(int position, const QStringList& lines)
{
    const QString name = PrinterAt(position);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setDocName(kDocumentName);
    // Raw queues report no page size of their own.
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The check runs left to right, so no page is drawn on an invalid printer; both failures end
    // in the same message.
    if (!printer.isValid() || !PrintTextPage(printer, lines))
        throw ZornikError(QStringLiteral("Štampač %1 nije moguće koristiti.").arg(name));
}

} // namespace

void PrintActions::SendReportToPrinter(const PreparedReport& report, int position,
                                       const LaserChoice& choice)
{
    const QString name = PrinterAt(position);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setDocName(QStringLiteral("Zornik"));
    printer.setCopyCount(choice.copies);
    SetupDevicePage(printer, report);
    // A range that names no page is refused, so that nothing unprinted moves to printed.
    const QList<int> pages = ChoosePages(choice.pages, static_cast<int>(report.pages.size()));
    // ChoosePages has thrown by now if the range was refused, so drawing starts only with an
    // accepted list. The preview checks the range too, but SetLaserPreview can put another preview
    // in its place.
    if (!printer.isValid() || !DrawPreparedReport(printer, report, pages))
        throw ZornikError(QStringLiteral("Štampač %1 nije moguće koristiti.").arg(name));
}

// The tab becomes the QObject parent and deletes this object with itself. The database, options
// and dialogs are kept by reference and must outlive it; options are read at each run, so changes
// to them take effect without a new object.
PrintActions::PrintActions(OrdersTab& tab, Database& db, Options& options, UserDialogs& dialogs,
                           AppData appData)
    : QObject(&tab), tab_(tab), db_(db), options_(options), dialogs_(dialogs),
      appData_(std::move(appData)), raw_(SendSlip), page_(SendPage), laser_(SendReportToPrinter)
{
    // tab_.window() is asked at each call, so the dialog opens over the window that holds the tab
    // at that moment. The check passed along keeps the PDF export from writing over the program's
    // files.
    preview_ = [this](const PreparedReport& report, int copies) {
        return ShowPreview(report, copies, dialogs_, tab_.window(), [this](const QString& path) {
            RefuseProgramFileAsTarget(appData_, db_.Path(), path);
        });
    };
    tab.SetHandler(OrderMenuEntry::PrintSelected, [this] { PrintSelected(); });
    tab.SetHandler(OrderButton::Print, [this] { PrintSelected(); });
}

// Replaces both senders at once, so both must be callable: an empty std::function throws
// std::bad_function_call, which the ZornikError handlers do not catch.
void PrintActions::SetSenders(RawSlipSender raw, PageSender page)
{
    raw_ = std::move(raw);
    page_ = std::move(page);
}

std::optional<PrintActions::LaserChoice>
PrintActions::ShowPreview(const PreparedReport& report, int copies, UserDialogs& dialogs,
                          QWidget* parent, PrintPreviewDialog::TargetCheck checkTarget)
{
    // The dialog keeps a reference to the report, so the report has to live until exec returns.
    PrintPreviewDialog preview(report, copies, dialogs, parent, std::move(checkTarget));
    if (preview.exec() != QDialog::Accepted)
        return std::nullopt;
    // The fields can still be read after exec because the dialog lives on the stack until this
    // method returns.
    return LaserChoice{preview.pagesEdit->text(), preview.copiesSpin->value()};
}

QString PrintActions::TraceFile() const
{
    // The program's own folder is read-only once installed; the data folder is that folder
    // itself when the program runs portable.
    return appData_.DataFolder() + QStringLiteral("zornik.txt");
}

// Finds the folder through the template numbered 1; the report functions get only this folder, not
// single file paths.
QString PrintActions::TemplateFolder() const
{
    return QFileInfo(appData_.ResourceFile(LaserTemplateName(1))).path();
}

MatrixScript PrintActions::Script() const
{
    // Latin is the default; Cyrillic only when it alone is chosen.
    return options_.VrstaPismaMatricniCirilica && !options_.VrstaPismaMatricniLatinica
               ? MatrixScript::Cyrillic
               : MatrixScript::Latin;
}

void PrintActions::PrintSelected()
{
    if (tab_.SelectedIds().isEmpty())
        return;
    if (!ConfirmRunDespiteDuplicates(db_, dialogs_, tab_.SelectedIds(), kPrintCaption))
        return;
    int copies = options_.BrKopija;
    // With this option on, the stored count is only the proposed answer. Cancel or text that is
    // not a number ends the run without a message, while 0 or -1 is a number and goes on to
    // PrintOrders, which decides about it.
    if (options_.BrKopijaNaloga) {
        const std::optional<QString> answer = dialogs_.Prompt(
            QStringLiteral("Provera"), QStringLiteral("Molimo Vas da unesete broj kopija naloga:"),
            QString::number(copies));
        if (!answer)
            return;
        bool ok = false;
        copies = answer->trimmed().toInt(&ok);
        if (!ok)
            return;
    }
    PrintOrders(copies);
}

void PrintActions::PrintOrders(int copies)
{
    // Copied once, so the orders that are read, printed and moved to the new status are the same
    // set.
    const QList<qint64> ids = tab_.SelectedIds();
    try {
        const QList<OrderRow> orders = ReadOrdersForPrint(db_, ids);
        // Type 0 is the matrix printer. It takes orders of all kinds in one run, and all the
        // selected ids change status together, after PrintMatrixOrders has returned.
        if (options_.PrinterVirTip == 0) {
            if (copies < 1) {
                RefuseCopies();
                return;
            }
            PrintMatrixOrders(orders, copies, Script(), options_.PrinterVir, TraceFile(), raw_);
            MoveToPrintedStatus(ids, true);
            return;
        }
        // Each order takes the layout of its own kind, whatever the kind selector shows.
        QList<OrderRow> slips;
        QList<OrderRow> textPage;
        // Only these ids change status after laser printing; the kind 3 orders on the text page
        // keep theirs.
        QList<qint64> slipIds;
        for (const OrderRow& row : orders) {
            if (row.id_vrste == StoredValue(OrderKind::Collection)) {
                textPage << row;
            } else {
                slips << row;
                slipIds << row.id;
            }
        }
        // With slips in the run a count below 1 is let through, because the preview opens with at
        // least 1 and the user sets the final number there. The text page has no preview, so a run
        // of kind 3 alone is refused here.
        if (slips.isEmpty() && copies < 1) {
            RefuseCopies();
            return;
        }
        if (!slips.isEmpty()) {
            // A closed preview or a failed QR check ends the whole run, the text page included.
            if (!PrintLaser(slips, copies))
                return;
            // Done before the text page, so a failure there cannot leave slips that were already
            // sent in their old status.
            MoveToPrintedStatus(slipIds, false);
        }
        if (!textPage.isEmpty())
            PrintKind3Page(textPage, copies);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, kPrintCaption, error.message());
    }
}

void PrintActions::RefuseCopies()
{
    dialogs_.Message(UserDialogs::Icon::Warning, kPrintCaption,
                     QStringLiteral("Broj kopija mora biti najmanje 1. Ništa nije odštampano."));
}

// Sends one job per copy, using the count given to PrintOrders and not the one chosen in the slip
// preview. The trace is written once, before the first job, so it is there even when the printer
// fails.
void PrintActions::PrintKind3Page(const QList<OrderRow>& orders, int copies)
{
    if (copies < 1)
        return;
    const QStringList lines = TextPageLines(orders);
    WriteTraceFile(TraceFile(), lines.join(QStringLiteral("\r\n")).toUtf8());
    for (int copy = 0; copy < copies; ++copy)
        page_(options_.PrinterVir, lines);
}

bool PrintActions::PrintLaser(const QList<OrderRow>& orders, int copies)
{
    const LaserSettings settings = LaserSettingsOf(options_);
    if (settings.ipsQr) {
        for (const OrderRow& row : orders) {
            try {
                // The payload is thrown away: building it is the test. The first order whose data
                // cannot form a code stops the run before the preview opens, and the message names
                // that order.
                LaserKindOf(row) == StoredValue(OrderKind::Transfer) ? IpsQrPayloadTransfer(row)
                                                                     : IpsQrPayloadSlip(row);
            } catch (const IpsQrError& error) {
                dialogs_.Message(UserDialogs::Icon::Warning, QStringLiteral("NBS IPS QR"),
                                 QStringLiteral("Nalog broj %1: %2\r\nIspravite podatke ili "
                                                "isključite IPS QR u opcijama štampe.")
                                     .arg(row.id)
                                     .arg(error.message()));
                return false;
            }
        }
    }
    // A missing or faulty template ends the run here, before anything is shown or printed.
    const PreparedReport report = PrepareLaserReport(TemplateFolder(), settings, orders);
    // The bounds match the preview's copy field: 0 opens as 1 and 5000 as 1000.
    const std::optional<LaserChoice> choice = preview_(report, qBound(1, copies, 1000));
    if (!choice)
        return false;
    // From here on the count and pages typed in the preview apply, no longer the copies argument.
    laser_(report, options_.PrinterVir, *choice);
    return true;
}

void PrintActions::PrintCalibrationPage()
{
    const QString caption = QStringLiteral("Probna strana");
    // An empty kind compares unequal to each kind, so below it gets the matrix slip that is not
    // for Collection, or the transfer page on the laser.
    const std::optional<OrderKind> kind = OrderKindFromStored(tab_.KindId());
    try {
        if (options_.PrinterVirTip == 0) {
            const QByteArray stream = MatrixTestSlipStream(kind == OrderKind::Collection, Script());
            WriteTraceFile(TraceFile(), stream);
            // The default sender reads nothing but the printer from the slip, so the other fields
            // can keep their defaults.
            MatrixSlip slip;
            slip.printer = options_.PrinterVir;
            raw_(slip, stream);
            dialogs_.Message(UserDialogs::Icon::Information, caption,
                             QStringLiteral("Probni nalog je poslat na matrični štampač."));
            return;
        }
        // The laser has slips of the first two kinds only; any other shows a transfer order.
        const OrderKind slipKind = kind == OrderKind::Slip ? OrderKind::Slip : OrderKind::Transfer;
        const PreparedReport report = PrepareCalibrationPage(
            TemplateFolder(), StoredValue(slipKind), LaserSettingsOf(options_));
        const std::optional<LaserChoice> choice = preview_(report, 1);
        if (choice)
            laser_(report, options_.PrinterVir, *choice);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, caption, error.message());
    }
}

void PrintActions::MoveToPrintedStatus(const QList<qint64>& ids, bool announce)
{
    // The option is a position in the list of statuses; preparation moves nothing.
    const int position = options_.id_onprintstatus;
    if (position <= 0)
        return;
    QString name;
    try {
        const QList<LookupRow> statuses = ReadStatuses(db_);
        // The option is an index and not a status id: 2 means the third row read. An index past
        // the end, or one that lands on preparation, changes nothing.
        if (position >= statuses.size() ||
            statuses[position].id == StoredValue(OrderStatus::Preparation))
            return;
        name = statuses[position].naziv;
        SetOrdersStatus(db_, statuses[position].id, ids);
    } catch (const ZornikError& error) {
        // Caught here and not in PrintOrders, because the slips are already printed: the user sees
        // a failed status change, the orders stay in the tab, and a waiting text page still
        // prints.
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Grupna izmena"),
                         error.message());
        return;
    }
    // The rows leave the tab only after the database has accepted the change, and the totals are
    // computed from what remains.
    tab_.RemoveOrders(ids);
    tab_.UpdateTotals();
    if (announce)
        dialogs_.Message(UserDialogs::Icon::Information, QStringLiteral("Info"),
                         QStringLiteral("Nalozi su promenili status u \"%1\"").arg(name));
}
