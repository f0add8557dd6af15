// The laser path of the print run for transfer orders and payment slips: the QR check before
// anything is shown, the preview (scripted, or the real window driven by a timer), the print job
// with the typed pages and copies, and the quiet status change afterwards.
#include "OrdersUiSupport.h"
#include "core/data/ProgramFileGuard.h"
#include "render/PdfPages.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredOrders.h"
#include "support/Tools.h"
#include "ui/app/MainWindow.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrdersTab.h"
#include "ui/print/PrintActions.h"
#include "ui/print/PrintPreviewDialog.h"
#include "ui/print/ReportPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

using ui_test::Find;

// Drives the laser print run through the program's real main window and records what reaches its
// two replaceable ends, the preview and the print job. A test changes options or orders, selects
// rows, queues the answer to the copies prompt and clicks the print button; the click returns when
// the run is over, so the records, dialog messages and database statuses can be compared at once.
// init() puts recording lambdas at both ends, and tests that need the real preview window or
// another sender replace them before the click. A status that did not move shows that the run
// stopped before its last step.
class LaserPrintTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void previewThenPrintMovesTheStatusQuietly();
    void closedPreviewPrintsNothing();
    void refusedQrPayloadStopsBeforeThePreview();
    void missingBandStopsTheRun();
    void rejectedJobKeepsTheStatus();
    void realPreviewWindow();
    void eachOrderTakesTheLayoutOfItsOwnKind();
    void previewShowsWhatThePdfGetsAndSavesItWithoutPrinting();
    void calibrationPageGoesThroughThePreview();
    void longPayerIsShortenedInTheCodeAndTheRunPrints();
    void pdfIsNeverWrittenOverTheOpenDatabase();
    void realPrinterGetsThePages();

private:
    void Select(std::initializer_list<int> rows);
    QString Statuses();
    void ClickPrint() { Find<QPushButton>(*tab_, "BitBtn13")->click(); }

    // The fixture owns the first four objects: init() makes them and cleanup() deletes them. tab_
    // and print_ are looked up inside the window, belong to it, and must not be deleted here.
    QTemporaryDir* program_ = nullptr;
    QTemporaryDir* local_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    MainWindow* window_ = nullptr;
    OrdersTab* tab_ = nullptr;
    PrintActions* print_ = nullptr;
    // What the recording preview returns: a value sends those pages and copies to the printer, and
    // an empty optional stands for a preview closed without printing.
    std::optional<PrintActions::LaserChoice> answer_;
    // Gets one entry per preview call, the page count of its report, so an empty list means that
    // the run stopped before the preview.
    QList<int> previewPages_;
    QStringList previewTitles_;
    QList<int> previewCopies_;
    // Holds the warnings of the prepared report in one flat list, without a mark of which call
    // they came from.
    QStringList previewWarnings_;
    // Grows together with printers_: both get one entry per call of the recording sender, so equal
    // positions describe the same job.
    QList<PrintActions::LaserChoice> printed_;
    QList<int> printers_;
};

// Builds a fresh installation, window and set of orders for the test that follows, so that
// statuses and options changed by one test don't reach the next.
void LaserPrintTest::init()
{
    program_ = new QTemporaryDir;
    local_ = new QTemporaryDir;
    ui_test::Install(*program_, *local_, true);
    dialogs_ = new ScriptedDialogs;
    // The window works on the temporary program directory and gets the scripted dialogs by
    // reference, so both must outlive it.
    window_ = new MainWindow(AppData(program_->path()), *dialogs_);
    QVERIFY(window_->FormCreate());
    // All three orders are of kind 1 and start at status 1. The third is in EUR, which makes the
    // QR check refuse it; the first two are in RSD and pass. Tests rely on these differences and
    // on the ids running from 1 to 3.
    test::InsertStoredOrders(
        window_->Connection(),
        {OrderField::Kind, OrderField::Payer, OrderField::Recipient, OrderField::PaymentCode,
         OrderField::Purpose, OrderField::Currency, OrderField::Amount, OrderField::DebitModel,
         OrderField::DebitReference, OrderField::PayerAccount, OrderField::CreditModel,
         OrderField::CreditReference, OrderField::RecipientAccount, OrderField::Place,
         OrderField::IssueDate, OrderField::ValueDate, OrderField::Urgent},
        {{1, "Čačak Šped\r\n", "Primalac A\r\n", 221, "Opis A\r\n", "RSD", 10, 0, "", "160-1", 0,
          "11", "160-0000000012345-95", "Niš", QVariant(), QVariant(), 0},
         {1, "Petar\r\n", "Primalac B\r\n", 221, "Opis B\r\n", "RSD", 20, 0, "", "160-2", 0, "22",
          "160-0000000012345-95", "Niš", QVariant(), QVariant(), 1},
         {1, "Jovan\r\n", "Primalac C\r\n", 221, "Opis C\r\n", "EUR", 30, 0, "", "160-3", 0, "33",
          "160-0000000012345-95", "", QVariant(), QVariant(), 0}});
    Options& options = window_->CurrentOptions();
    options.PrinterVirTip = 1;
    // The printer is chosen by its position in the system's list. The recording sender must
    // receive this same 2.
    options.PrinterVir = 2;
    options.BrKopijaNaloga = true;
    // With this setting, orders that were printed end at status 2, which the tests read as
    // "2,2,1".
    options.id_onprintstatus = 1;
    options.PapirVel = 9;
    options.PapirOrent = 1;
    options.PapirTip = 0;
    // The QR code is off unless a test turns it on; otherwise the EUR order would stop runs that
    // have nothing to do with the check.
    options.StampajIpsQr = false;
    window_->show();
    Find<QTabWidget>(*window_, "Stranice")->setCurrentIndex(2);
    // The orders here have no date; a new install lists the dated ones.
    Find<QCheckBox>(*window_, "BezDatuma")->setChecked(true);
    tab_ = Find<OrdersTab>(*window_, "TabSheet3");
    // Proves that the list is loaded and shows the undated orders before a test selects rows by
    // position.
    QCOMPARE(tab_->Model().rowCount(), 3);
    print_ = tab_->findChild<PrintActions*>();
    QVERIFY(print_);
    // Differs on purpose from the copies typed at the prompt: with 2 typed there and 4 here, a job
    // of 4 copies shows that the preview's answer is what gets printed.
    answer_ = PrintActions::LaserChoice{QStringLiteral("1"), 4};
    previewPages_.clear();
    previewTitles_.clear();
    previewCopies_.clear();
    previewWarnings_.clear();
    printed_.clear();
    printers_.clear();
    // Stands in for the preview window: it notes the report and answers at once, so the run goes
    // on without a modal window.
    print_->SetLaserPreview([this](const PreparedReport& report, int copies) {
        previewPages_ << static_cast<int>(report.pages.size());
        // Walks through the placed objects of the pages and keeps the text of those named Naslov,
        // which tells which layout a page was made from.
        for (const PreparedPage& page : report.pages)
            for (const PlacedObject& placed : page.objects)
                if (placed.object.name == u"Naslov")
                    previewTitles_ << placed.text;
        previewCopies_ << copies;
        previewWarnings_ << report.warnings;
        return answer_;
    });
    print_->SetLaserSender(
        [this](const PreparedReport&, int printer, const PrintActions::LaserChoice& choice) {
            printers_ << printer;
            printed_ << choice;
        });
}

void LaserPrintTest::cleanup()
{
    // The order matters: the window refers to the dialogs and to files in the temporary
    // directories, and QTemporaryDir removes its directory when it is deleted. So the window goes
    // first and the directories last.
    delete window_;
    delete dialogs_;
    delete local_;
    delete program_;
}

// Takes positions in the list, not order ids. The old selection is dropped first, then the rows
// add up, since the Select flag alone keeps what is already selected.
void LaserPrintTest::Select(std::initializer_list<int> rows)
{
    QItemSelectionModel* selection = tab_->List().selectionModel();
    selection->clearSelection();
    for (const int row : rows)
        selection->select(tab_->Model().index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    tab_->UpdateTotals();
}

// Reads the table itself in id order, so orders that have left the filtered list still count.
// "2,2,1" means that orders 1 and 2 moved and order 3 did not.
QString LaserPrintTest::Statuses()
{
    QStringList values;
    Statement query = window_->Connection().Prepare("SELECT id_statusa FROM nalozi ORDER BY id");
    while (query.Next())
        values << query.Text(0);
    return values.join(',');
}

void LaserPrintTest::previewThenPrintMovesTheStatusQuietly()
{
    // Both selected orders are in RSD, so the run passes the QR check even with the code turned
    // on.
    window_->CurrentOptions().StampajIpsQr = true;
    Select({0, 1});
    dialogs_->Answer(QStringLiteral("2"));
    ClickPrint();
    // One order per page; the copies of the prompt reach the preview.
    QCOMPARE(previewPages_, QList<int>{2});
    QCOMPARE(previewCopies_, QList<int>{2});
    QCOMPARE(printers_, QList<int>{2});
    QCOMPARE(printed_.size(), 1);
    QCOMPARE(printed_[0].pages, QStringLiteral("1"));
    QCOMPARE(printed_[0].copies, 4);
    // Both orders move although the preview chose only page 1: the status follows the selected
    // orders, not the pages sent. With the new status they drop out of the list, which leaves one
    // row.
    QCOMPARE(Statuses(), QStringLiteral("2,2,1"));
    QCOMPARE(tab_->Model().rowCount(), 1);
    QVERIFY(dialogs_->messages.isEmpty());
}

void LaserPrintTest::closedPreviewPrintsNothing()
{
    answer_.reset();
    Select({0});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    // The preview did open, so the missing job comes from its empty answer and not from an earlier
    // stop.
    QCOMPARE(previewPages_.size(), 1);
    QVERIFY(printed_.isEmpty());
    QCOMPARE(Statuses(), QStringLiteral("1,1,1"));
    QCOMPARE(tab_->Model().rowCount(), 3);
    QVERIFY(dialogs_->messages.isEmpty());
}

void LaserPrintTest::refusedQrPayloadStopsBeforeThePreview()
{
    window_->CurrentOptions().StampajIpsQr = true;
    // Row 2 is the EUR order. One refused order stops the whole run, so the two good ones are
    // neither previewed nor printed.
    Select({0, 1, 2});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    QVERIFY(previewPages_.isEmpty() && printed_.isEmpty());
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].icon, UserDialogs::Icon::Warning);
    QCOMPARE(dialogs_->messages[0].caption, QStringLiteral("NBS IPS QR"));
    QCOMPARE(dialogs_->messages[0].text,
             QString::fromUtf8("Nalog broj 3: NBS IPS QR podržava samo dinarske naloge (RSD).\r\n"
                               "Ispravite podatke ili isključite IPS QR u opcijama štampe."));
    QCOMPARE(Statuses(), QStringLiteral("1,1,1"));

    // Without the QR the same orders print.
    window_->CurrentOptions().StampajIpsQr = false;
    // A second run asks for the copies again and so needs its own answer. The selection still
    // holds, because the refused run changed nothing.
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    QCOMPARE(printed_.size(), 1);
}

void LaserPrintTest::missingBandStopsTheRun()
{
    // Overwrites the installed layout with one that is valid XML but names its band Data. The run
    // reads the file when printing, so the change counts although the window is already open, and
    // the search for MasterData1 fails.
    QFile file(program_->filePath("nalog_prenos.lrf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<report><page><band name='Data' type='masterdata'/></page></report>");
    // Closing writes the buffered text to disk before the run reads the file.
    file.close();
    Select({0});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    QVERIFY(previewPages_.isEmpty() && printed_.isEmpty());
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].icon, UserDialogs::Icon::Error);
    QVERIFY(dialogs_->messages[0].text.contains("MasterData1"));
    QCOMPARE(Statuses(), QStringLiteral("1,1,1"));
}

void LaserPrintTest::rejectedJobKeepsTheStatus()
{
    // The preview from init() still agrees to print, so the run gets as far as the sender. Its
    // exception must come back as a message with the same text, and the statuses must stay, since
    // they change only after the sender has returned.
    print_->SetLaserSender([](const PreparedReport&, int, const PrintActions::LaserChoice&) {
        throw ZornikError(QString::fromUtf8("Štampač X nije moguće koristiti."));
    });
    Select({0});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].text, QString::fromUtf8("Štampač X nije moguće koristiti."));
    QCOMPARE(Statuses(), QStringLiteral("1,1,1"));
}

void LaserPrintTest::realPreviewWindow()
{
    // The program's own preview, driven while it runs modally.
    print_->SetLaserPreview([this](const PreparedReport& report, int copies) {
        // ShowPreview() blocks until the window closes, so the steps are queued beforehand. The
        // zero timer fires inside the modal event loop, when the preview is the active modal
        // widget.
        QTimer::singleShot(0, window_, [this] {
            auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
            QVERIFY(preview);
            QCOMPARE(preview->windowTitle(), QString::fromUtf8("Pregled štampe"));
            QCOMPARE(preview->pagesEdit->text(), QStringLiteral("1-2"));
            // The prompt was answered with 5000; the preview cuts that to its upper limit of 1000,
            // and the job gets the cut number.
            QCOMPARE(preview->copiesSpin->value(), 1000);
            QCOMPARE(preview->zoomLabel->text(), QStringLiteral("100%"));
            QCOMPARE(preview->pagesView->PageCount(), 2);
            preview->zoomSlider->setValue(150);
            QCOMPARE(preview->zoomLabel->text(), QStringLiteral("150%"));
            // The zoom moves in steps: 160 lies between two of them and falls back to 150.
            preview->zoomSlider->setValue(160);
            QCOMPARE(preview->zoomSlider->value(), 150);
            // A reversed range is refused with a message and the window stays open, so the same
            // preview can go on to the next case.
            preview->pagesEdit->setText(QStringLiteral("2-1"));
            preview->printButton->click();
            QVERIFY(preview->isVisible());
            QCOMPARE(dialogs_->messages.size(), 1);
            // This range is well formed but lies wholly outside the two pages, which gives a
            // message of its own with the page count.
            preview->pagesEdit->setText(QStringLiteral("5-9"));
            preview->printButton->click();
            QVERIFY(preview->isVisible());
            QCOMPARE(dialogs_->messages.size(), 2);
            QCOMPARE(
                dialogs_->messages[1].text,
                QString::fromUtf8("Zadate stranice ne postoje u pregledu (ukupno strana: 2)."));
            // A valid page closes the preview at last; without this the click on the print button
            // would not return.
            preview->pagesEdit->setText(QStringLiteral("2"));
            preview->printButton->click();
        });
        return PrintActions::ShowPreview(report, copies, *dialogs_, window_);
    });
    Select({0, 1});
    dialogs_->Answer(QStringLiteral("5000"));
    ClickPrint();
    QCOMPARE(printed_.size(), 1);
    QCOMPARE(printed_[0].pages, QStringLiteral("2"));
    QCOMPARE(printed_[0].copies, 1000);
    QCOMPARE(Statuses(), QStringLiteral("2,2,1"));
}

void LaserPrintTest::eachOrderTakesTheLayoutOfItsOwnKind()
{
    // Without automatic filtering the kind selector may show another kind than the list holds.
    QList<QStringList> pages;
    // Collects whatever the run would send as lines of text. The list must stay empty, because
    // this run belongs to the laser path.
    print_->SetSenders({}, [&pages](int, const QStringList& lines) { pages << lines; });
    // Only the selector changes; the list keeps its three orders of kind 1. Both titles must
    // therefore come from the orders' own kind and not from the selector.
    Find<QComboBox>(*tab_, "NalogVrste")->setCurrentIndex(2);
    QCOMPARE(tab_->Model().rowCount(), 3);
    Select({0, 1});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    QCOMPARE(previewTitles_, (QStringList{"NALOG ZA PRENOS", "NALOG ZA PRENOS"}));
    QVERIFY(pages.isEmpty());
    QCOMPARE(printed_.size(), 1);
    QCOMPARE(Statuses(), QStringLiteral("2,2,1"));
}

void LaserPrintTest::previewShowsWhatThePdfGetsAndSavesItWithoutPrinting()
{
    // Three slips on an A4 page, their QR codes and a payer name of 69 characters (as long as the
    // QR code allows) that needs a smaller font.
    window_->CurrentOptions().PapirTip = 1;
    window_->CurrentOptions().MariginaTop = 20;
    window_->CurrentOptions().MariginaLeft = 0;
    window_->CurrentOptions().StampajIpsQr = true;
    window_->CurrentOptions().PrikazLinije = true;
    // Order 3 is switched to RSD because all three are selected and the QR check would refuse EUR.
    // The line break at the end of the payer is not among the 69 characters.
    window_->Connection().ExecuteScript(QString::fromUtf8(
        "UPDATE nalozi SET valuta = 'RSD', platilac = 'Preduzeće za proizvodnju i promet "
        "građevinskog materijala Gradnja doo\r\n' WHERE id = 3;"));
    QTemporaryDir out;
    // Given without an extension: the program adds ".pdf", which the message and the comparison
    // below expect.
    const QString pdf = out.filePath("poslati-klijentu");
    QImage shown;
    QString warnings;
    print_->SetLaserPreview([&](const PreparedReport& report, int copies) {
        QTimer::singleShot(0, window_, [&] {
            auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
            QVERIFY(preview);
            QCOMPARE(preview->pagesView->PageCount(), 1);
            warnings =
                preview->warningsLabel->isVisible() ? preview->warningsLabel->text() : QString();
            // The zoom must be set before the image is taken: 200 % of 96 dpi gives the 192 dpi at
            // which the PDF is rasterized.
            preview->zoomSlider->setValue(200);
            shown = preview->pagesView->PageImage(1);
            // Queued only now, because the save dialog opens on the next click and the copies
            // prompt has already used its own answer.
            dialogs_->Answer(pdf);
            preview->savePdfButton->click();
            // Closes the preview without a print choice, so whatever was saved came from the PDF
            // button alone.
            preview->reject();
        });
        return PrintActions::ShowPreview(report, copies, *dialogs_, window_);
    });
    Select({0, 1, 2});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();

    // Saving changes nothing: no print job, no status.
    QVERIFY(printed_.isEmpty());
    QCOMPARE(Statuses(), QStringLiteral("1,1,1"));
    QCOMPARE(warnings, QString());
    QCOMPARE(dialogs_->dialogCaptions.last(), QString::fromUtf8("Sačuvaj PDF"));
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].icon, UserDialogs::Icon::Information);
    QCOMPARE(dialogs_->messages[0].text,
             QString::fromUtf8("PDF je sačuvan: ") + QDir::toNativeSeparators(pdf + ".pdf"));

    // The page of the preview at 200 % against the PDF's page at the same 192 dpi.
    // A4 at 192 dpi, to a pixel.
    QVERIFY(qAbs(shown.width() - 1587) <= 1 && qAbs(shown.height() - 2245) <= 1);
    // The checks above need no outside tool and have already run; only the comparison with the PDF
    // is skipped.
    if (!test::HasTool(QStringLiteral("pdftoppm")))
        QSKIP("pdftoppm is not installed here: the preview is not compared with the PDF");
    const QStringList pngs = pdf_pages::Rasterize(pdf + ".pdf", 192, out.path());
    QCOMPARE(pngs.size(), 1);
    const QImage printed = pdf_pages::Gray(pngs[0]);
    QVERIFY2(qAbs(printed.width() - shown.width()) <= 1 &&
                 qAbs(printed.height() - shown.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(printed.width()).arg(printed.height())));
    // Compared both ways: the first share falls when the PDF lacks something the preview shows,
    // the second when the preview lacks something the PDF has. One direction alone would miss
    // extra ink in the other image.
    const double shownInPdf = pdf_pages::InkCovered(shown, printed, 2);
    const double pdfInShown = pdf_pages::InkCovered(printed, shown, 2);
    QVERIFY2(shownInPdf > 0.99, qPrintable(QString::number(shownInPdf)));
    QVERIFY2(pdfInShown > 0.99, qPrintable(QString::number(pdfInShown)));
    // Reads the codes back from the rasterized PDF page and counts their common beginning: three
    // slips, three codes.
    QCOMPARE(pdf_pages::ReadCodes(pngs[0]).count("K:PR|V:01|C:1|"), 3);
}

void LaserPrintTest::calibrationPageGoesThroughThePreview()
{
    window_->CurrentOptions().PapirVel = 9;
    window_->CurrentOptions().PapirOrent = 1;
    // This shift pushes the slip over the edge of the paper and so brings up the warning below.
    window_->CurrentOptions().MariginaLeft = 40;
    QStringList warnings;
    print_->SetLaserPreview([&](const PreparedReport& report, int copies) {
        previewPages_ << static_cast<int>(report.pages.size());
        previewCopies_ << copies;
        warnings = report.warnings;
        return answer_;
    });
    // The calibration page asks for no number of copies, so no answer is queued. It takes the same
    // preview and sender as the orders.
    Find<QPushButton>(*window_, "ProbnaStrana")->click();
    QCOMPARE(previewPages_, QList<int>{1});
    QCOMPARE(previewCopies_, QList<int>{1});
    QCOMPARE(warnings,
             QStringList{QString::fromUtf8(
                 "Nalog izlazi van papira: smanjite pomeraj ili izaberite drugi papir.")});
    // The warning only informs: the job still goes to the printer, and since no order is printed,
    // no status moves.
    QCOMPARE(printers_, QList<int>{2});
    QCOMPARE(printed_.size(), 1);
    QCOMPARE(Statuses(), QStringLiteral("1,1,1"));
    QVERIFY(dialogs_->messages.isEmpty());
}

// A payer as firms are named (name, street, town: more than the code's 70 characters) no longer
// stops the run: the code carries the lines that fit, the slip the whole payer, and the preview
// says so.
void LaserPrintTest::longPayerIsShortenedInTheCodeAndTheRunPrints()
{
    // char(13) || char(10) puts real line breaks into the payer. Order 1 has lines of 51 and 31
    // characters; together they pass 70, so only the first stays in the code. Order 2 is a single
    // line of 75 characters, so nothing fits and the payer is left out of the code.
    window_->Connection().ExecuteScript(QString::fromUtf8(
        "UPDATE nalozi SET platilac = 'Preduzeće za promet i usluge Šumadija-Promet d.o.o.'"
        " || char(13) || char(10) || 'Bulevar kralja Aleksandra 123/4' || char(13) || char(10)"
        " || '11000 Beograd' || char(13) || char(10) WHERE id = 1;"
        "UPDATE nalozi SET platilac = 'Društvo sa ograničenom odgovornošću za proizvodnju, promet"
        " i usluge Beograd' WHERE id = 2;"));
    window_->CurrentOptions().StampajIpsQr = true;
    Select({0, 1});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    // value(0) gives an empty message when there is none, where an index of 0 would be out of
    // range.
    QVERIFY2(dialogs_->messages.isEmpty(), qPrintable(dialogs_->messages.value(0).text));
    QCOMPARE(printed_.size(), 1);
    // Beside what the preview says of the paper.
    const QStringList notes = {
        QString::fromUtf8("Nalog 1: platilac ne staje u NBS IPS QR kod (najviše 70 znakova u 3 "
                          "reda), pa je u kodu skraćen na „Preduzeće za promet i usluge "
                          "Šumadija-Promet d.o.o.“; na nalogu je odštampan ceo."),
        QString::fromUtf8("Nalog 2: platilac ne staje u NBS IPS QR kod (najviše 70 znakova u 3 "
                          "reda), pa je u kodu izostavljen; na nalogu je odštampan ceo.")};
    for (const QString& note : notes)
        QVERIFY2(previewWarnings_.contains(note), qPrintable(previewWarnings_.join('\n')));
}

namespace {
QByteArray ReadDatabase(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void LaserPrintTest::pdfIsNeverWrittenOverTheOpenDatabase()
{
    const QString database = window_->Connection().Path();
    // The bytes are taken before the run and compared after it. The run must end without printing,
    // because a status change would alter the file too.
    const QByteArray before = ReadDatabase(database);
    bool shown = false;
    // The preview with the check the print run gives it.
    print_->SetLaserPreview([&](const PreparedReport& report, int copies) {
        QTimer::singleShot(0, window_, [&] {
            auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
            QVERIFY(preview);
            shown = true;
            dialogs_->Answer(database);
            preview->savePdfButton->click();
            preview->reject();
        });
        const AppData appData(program_->path());
        // The last argument is called with the path chosen for the PDF and refuses the database.
        // appData and database are captured by reference, which holds because ShowPreview()
        // returns only after the window has closed.
        return PrintActions::ShowPreview(
            report, copies, *dialogs_, window_,
            [&](const QString& path) { RefuseProgramFileAsTarget(appData, database, path); });
    });
    Select({0});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();

    // Shows that the steps in the timer really ran; an untouched database would prove nothing if
    // the save had not been tried.
    QVERIFY(shown);
    QVERIFY(printed_.isEmpty());
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].icon, UserDialogs::Icon::Error);
    QCOMPARE(dialogs_->messages[0].caption, QString::fromUtf8("Sačuvaj PDF"));
    QCOMPARE(dialogs_->messages[0].text,
             QString::fromUtf8("Izabrana datoteka je baza podataka programa (baza): %1. Izaberite "
                               "drugu datoteku.")
                 .arg(QDir::toNativeSeparators(database)));
    QCOMPARE(ReadDatabase(database), before);
}

// The program's own sender to a real queue of the system's print service, named by the caller:
// the Windows test makes one that Wine's spooler hands to a private CUPS, and checks what its
// printer receives. Without such a queue there is nothing to print to.
void LaserPrintTest::realPrinterGetsThePages()
{
    const QString name = qEnvironmentVariable("ZORNIK_TEST_LASER_PRINTER");
    if (name.isEmpty())
        QSKIP("ZORNIK_TEST_LASER_PRINTER names no printer queue");
    const QStringList names = QPrinterInfo::availablePrinterNames();
    QVERIFY2(names.contains(name), qPrintable(names.join(", ")));
    // The option holds a position in the list of printer names, so the name is turned into its
    // index in the same list.
    window_->CurrentOptions().PrinterVir = int(names.indexOf(name));
    // Only the sender is the real one; the preview is still the recording one from init(), so no
    // window waits for a click.
    print_->SetLaserSender(PrintActions::SendReportToPrinter);
    answer_ = PrintActions::LaserChoice{QString(), 1};
    Select({0, 1});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    QVERIFY2(dialogs_->messages.isEmpty(), qPrintable(dialogs_->messages.value(0).text));
    QCOMPARE(previewPages_, QList<int>{2});
    QCOMPARE(Statuses(), QStringLiteral("2,2,1"));
}

// Makes the QApplication that the widgets need and runs the private slots. The .moc file is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(LaserPrintTest)
#include "LaserPrintTest.moc"
