// The print run through the whole main window with scripted dialogs and recording senders: the
// copies prompt, the matrix jobs in order, the trace file, the status change after printing, and
// the kind-3 text page on a laser printer.
#include "core/print/PrintRun.h"
#include "OrdersUiSupport.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredOrders.h"
#include "ui/app/MainWindow.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrdersTab.h"
#include "ui/print/PrintActions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>

using ui_test::Find;

// A test picks rows with Select, queues its answers in dialogs_, presses print and then compares
// the recorded jobs and pages, the messages shown and the statuses in the database. The answers
// must be queued before the click, because the whole run, dialogs included, is over when the click
// returns. init builds a new window and new folders for each test, so no orders or options carry
// over.
class PrintRunTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void matrixCopiesInOrderThenStatusChange();
    void cancelledOrWrongCopiesPrintNothing();
    void fewerThanOneCopyPrintsNothingAndKeepsTheStatus();
    void firstStatusKeepsTheRows();
    void refusedJobStopsTheRun();
    void unwritableTraceFileStopsTheRun();
    void laserKind3PrintsOnePagePerCopy();
    void laserTransferOrdersNeedTheirTemplate();
    void nothingSelectedDoesNothing();
    void duplicateOfARealisedOrderIsAskedAbout();
    void matrixTestSlipFromTheOptionsTab();

private:
    void Select(std::initializer_list<int> rows);
    QString Statuses();
    // Builds its AppData from the same program folder as the window in init, so that both name the
    // same data folder. Needs program_, so it can be called only after init has created it.
    QString TraceFile() const { return AppData(program_->path()).DataFolder() + "zornik.txt"; }
    void ClickPrint() { Find<QPushButton>(*tab_, "BitBtn13")->click(); }

    // These four objects belong to the test: init creates them and cleanup deletes them.
    QTemporaryDir* program_ = nullptr;
    QTemporaryDir* local_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    MainWindow* window_ = nullptr;
    // tab_ and print_ are children found inside the window; they go with it and must not be
    // deleted here.
    OrdersTab* tab_ = nullptr;
    PrintActions* print_ = nullptr;
    // The matrix sender fills jobs_ and the text page sender fills pages_. Both add to printers_,
    // so its length is the number of jobs and pages sent together.
    QList<QByteArray> jobs_;
    QList<QStringList> pages_;
    QList<int> printers_;
};

void PrintRunTest::init()
{
    program_ = new QTemporaryDir;
    local_ = new QTemporaryDir;
    // The template and LOCALAPPDATA must be in place before the window is built, since FormCreate
    // sets up the database from them.
    ui_test::Install(*program_, *local_);
    dialogs_ = new ScriptedDialogs;
    window_ = new MainWindow(AppData(program_->path()), *dialogs_);
    QVERIFY(window_->FormCreate());
    // The tests count on these orders having the ids 1 to 5 in this order: 1 to 3 are of kind 1, 4
    // and 5 of kind 3. Row 0 of the kind 1 list is thus order 1, and row 0 of the kind 3 list is
    // order 4.
    test::InsertStoredOrders(
        window_->Connection(),
        {OrderField::Kind, OrderField::Payer, OrderField::Recipient, OrderField::PaymentCode,
         OrderField::Purpose, OrderField::Currency, OrderField::Amount, OrderField::DebitModel,
         OrderField::DebitReference, OrderField::PayerAccount, OrderField::CreditModel,
         OrderField::CreditReference, OrderField::RecipientAccount, OrderField::Place,
         OrderField::IssueDate, OrderField::ValueDate, OrderField::Urgent},
        {{1, "Čačak Šped\r\n", "Primalac A\r\n", 221, "Opis A\r\n", "RSD", 10, 0, "", "160-1", 97,
          "11", "205-1", "Niš", QVariant(), QVariant(), 0},
         {1, "Petar\r\n", "Primalac B\r\n", 221, "Opis B\r\n", "RSD", 20, 0, "", "160-2", 97, "22",
          "205-2", "Niš", QVariant(), QVariant(), 1},
         {1, "Jovan\r\n", "Primalac C\r\n", 0, "Opis C\r\n", "EUR", 30, 0, "", "160-3", 0, "33",
          "205-3", "", QVariant(), QVariant(), 0},
         {3, "Kind 3 A\r\n", "R\r\n", 289, "", "RSD", 40, 0, "", "160-4", 0, "44", "205-4",
          "Beograd", QVariant(), QVariant(), 1},
         {3, "Kind 3 B\r\n", "R\r\n", 289, "", "RSD", 50, 0, "", "160-5", 0, "55", "205-5", "",
          QVariant(), QVariant(), 0}});
    // A reference to the window's own options, so a change made here or in a test takes effect on
    // the next print. PrinterVirTip 0 takes the matrix path and 1 the laser path; PrinterVir is
    // the number the senders receive. id_onprintstatus counts from zero while id_statusa counts
    // from one: 1 moves printed orders to status 2.
    Options& options = window_->CurrentOptions();
    options.PrinterVirTip = 0;
    options.PrinterVir = 1;
    options.BrKopijaNaloga = true;
    options.BrKopija = 1;
    options.id_onprintstatus = 1;
    window_->show();
    Find<QTabWidget>(*window_, "Stranice")->setCurrentIndex(2);
    // The orders here have no date; a new install lists the dated ones.
    Find<QCheckBox>(*window_, "BezDatuma")->setChecked(true);
    tab_ = Find<OrdersTab>(*window_, "TabSheet3");
    // Three rows out of five orders: the list starts with kind 1, so the two orders of kind 3 are
    // not in it.
    QCOMPARE(tab_->Model().rowCount(), 3);
    print_ = tab_->findChild<PrintActions*>();
    QVERIFY(print_);
    // Qt Test runs all test functions on one object, so the records of the test before would still
    // be here.
    jobs_.clear();
    pages_.clear();
    printers_.clear();
    // Replaces both senders, so that a run ends in these lists and not at a printer.
    print_->SetSenders(
        [this](const MatrixSlip& slip, const QByteArray& stream) {
            printers_ << slip.printer;
            jobs_ << stream;
        },
        [this](int printer, const QStringList& lines) {
            printers_ << printer;
            pages_ << lines;
        });
}

void PrintRunTest::cleanup()
{
    // The window goes first: it was built on *dialogs_ and works with files in the two folders,
    // which the QTemporaryDir destructors remove.
    delete window_;
    delete dialogs_;
    delete local_;
    delete program_;
}

void PrintRunTest::Select(std::initializer_list<int> rows)
{
    // Replaces the selection and does not add to it; with no rows it just clears it. Whole rows
    // are selected, and the order of the arguments does not matter to the selection.
    QItemSelectionModel* selection = tab_->List().selectionModel();
    selection->clearSelection();
    for (const int row : rows)
        selection->select(tab_->Model().index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Brings the tab's totals in line with the new selection before the test goes on.
    tab_->UpdateTotals();
}

// Reads the whole table and not the list, so one string also shows orders that are hidden or
// should have stayed as they were. "2,1,2,1,1" means that orders 1 and 3 have changed.
QString PrintRunTest::Statuses()
{
    QStringList values;
    Statement query = window_->Connection().Prepare("SELECT id_statusa FROM nalozi ORDER BY id");
    while (query.Next())
        values << query.Text(0);
    return values.join(',');
}

void PrintRunTest::matrixCopiesInOrderThenStatusChange()
{
    Database& db = window_->Connection();
    // Selected from the bottom up on purpose: the jobs are still expected in list order, order 1
    // before order 3.
    Select({2, 0});
    // The blank before the digit must not matter: " 3" counts as three copies.
    dialogs_->Answer(QStringLiteral(" 3"));
    ClickPrint();
    QCOMPARE(dialogs_->dialogCaptions.value(0), QStringLiteral("Provera"));

    const QByteArray a = MatrixStreamOf(*FindOrderRow(db, 1), 1, MatrixScript::Latin);
    const QByteArray c = MatrixStreamOf(*FindOrderRow(db, 3), 1, MatrixScript::Latin);
    // Two orders of three copies give six jobs, and the copies of one order come together before
    // the next order starts.
    QCOMPARE(jobs_, (QList<QByteArray>{a, a, a, c, c, c}));
    QCOMPARE(printers_, QList<int>(6, 1));
    // The trace goes to the data folder; the program's folder may be read-only.
    QFile trace(TraceFile());
    QVERIFY(trace.open(QIODevice::ReadOnly));
    // Six jobs were sent, but the file holds just the last one and a line break: it keeps the
    // latest slip, not a log of the run.
    QCOMPARE(trace.readAll(), c + "\r\n");
    QVERIFY(!QFile::exists(program_->filePath("zornik.txt")));

    QCOMPARE(Statuses(), QStringLiteral("2,1,2,1,1"));
    // The list shows orders still in status 1, so orders 1 and 3 have left it and order 2 remains,
    // unselected: 0/1.
    QCOMPARE(tab_->Model().rowCount(), 1);
    QVERIFY(tab_->StatusText().startsWith(QStringLiteral("Izabrano naloga: 0/1")));
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].icon, UserDialogs::Icon::Information);
    QCOMPARE(dialogs_->messages[0].caption, QStringLiteral("Info"));
    QCOMPARE(dialogs_->messages[0].text,
             QStringLiteral("Nalozi su promenili status u \"U banci\""));
}

void PrintRunTest::cancelledOrWrongCopiesPrintNothing()
{
    Select({0});
    // Opening the menu sets which entries are enabled for the selection. This matters below,
    // because trigger() on a disabled QAction does nothing and the test would then pass without a
    // prompt.
    tab_->PreparationMenuPopup();
    QVERIFY(tab_->MenuAction(OrderMenuEntry::PrintSelected)->isEnabled());
    // An invalid QVariant stands for a cancelled prompt, the other two for a word and a fraction.
    // All three end the run without a message.
    for (const QVariant& answer :
         {QVariant(), QVariant(QStringLiteral("dva")), QVariant(QStringLiteral("1.5"))}) {
        dialogs_->Answer(answer);
        tab_->MenuAction(OrderMenuEntry::PrintSelected)->trigger();
    }
    // One caption for each answer proves that the prompt did appear three times.
    QCOMPARE(dialogs_->dialogCaptions.size(), 3);
    QVERIFY(jobs_.isEmpty());
    QVERIFY(dialogs_->messages.isEmpty());
    QCOMPARE(Statuses(), QStringLiteral("1,1,1,1,1"));
    QCOMPARE(tab_->Model().rowCount(), 3);
    QVERIFY(!QFile::exists(TraceFile()));
}

void PrintRunTest::fewerThanOneCopyPrintsNothingAndKeepsTheStatus()
{
    // Orders that were not printed must not leave the list as printed: the matrix printer and the
    // kind-3 text page alike.
    window_->CurrentOptions().id_onprintstatus = 2;
    // The first round is the matrix printer with kind 1, the second the laser printer with kind 3.
    // Row 1 exists in both lists, so the same selection serves both.
    for (const int printerType : {0, 1}) {
        window_->CurrentOptions().PrinterVirTip = printerType;
        if (printerType == 1) {
            Find<QComboBox>(*tab_, "NalogVrste")->setCurrentIndex(2);
            // Called by hand, because setCurrentIndex from code emits no activated signal as a
            // user's choice does.
            tab_->OrderKindChange();
        }
        for (const char* answer : {"0", "-2"}) {
            // The check below expects exactly one message, so those of the round before have to
            // go.
            dialogs_->messages.clear();
            Select({1});
            dialogs_->Answer(QString::fromLatin1(answer));
            ClickPrint();
            QVERIFY(jobs_.isEmpty() && pages_.isEmpty());
            QCOMPARE(Statuses(), QStringLiteral("1,1,1,1,1"));
            QCOMPARE(dialogs_->messages.size(), 1);
            QCOMPARE(dialogs_->messages[0].icon, UserDialogs::Icon::Warning);
            QCOMPARE(dialogs_->messages[0].text,
                     QString::fromUtf8("Broj kopija mora biti najmanje 1. Ništa nije odštampano."));
        }
    }
    QVERIFY(!QFile::exists(TraceFile()));
}

void PrintRunTest::firstStatusKeepsTheRows()
{
    // Copies from the settings without a prompt; the Cyrillic table.
    Options& options = window_->CurrentOptions();
    // Zero stands for status 1, which the orders already have: nothing changes, no message is
    // shown and the rows stay in the list.
    options.id_onprintstatus = 0;
    options.BrKopijaNaloga = false;
    options.BrKopija = 2;
    options.VrstaPismaMatricniLatinica = false;
    options.VrstaPismaMatricniCirilica = true;
    Select({1});
    ClickPrint();
    const QByteArray b =
        MatrixStreamOf(*FindOrderRow(window_->Connection(), 2), 1, MatrixScript::Cyrillic);
    // Two jobs come from BrKopija = 2, and the empty caption list shows that no prompt asked for
    // them.
    QCOMPARE(jobs_, (QList<QByteArray>{b, b}));
    QVERIFY(dialogs_->dialogCaptions.isEmpty());
    QVERIFY(dialogs_->messages.isEmpty());
    QCOMPARE(Statuses(), QStringLiteral("1,1,1,1,1"));
    QCOMPARE(tab_->Model().rowCount(), 3);
}

void PrintRunTest::refusedJobStopsTheRun()
{
    int sent = 0;
    // The first job goes through and the second is refused. The text page sender stays empty,
    // since the matrix path does not use it. The lambda refers to a local variable, so nothing may
    // print through it after this test returns.
    print_->SetSenders(
        [&sent](const MatrixSlip&, const QByteArray&) {
            if (++sent == 2)
                throw ZornikError(QStringLiteral("Štampač nije dostupan."));
        },
        {});
    Select({0, 1});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    QCOMPARE(sent, 2);
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].icon, UserDialogs::Icon::Error);
    QCOMPARE(dialogs_->messages[0].caption, QStringLiteral("Štampa virmana"));
    QCOMPARE(dialogs_->messages[0].text, QStringLiteral("Štampač nije dostupan."));
    // Order 1 had already been sent when order 2 was refused, yet it keeps its status too: the
    // change comes only after the whole run has succeeded.
    QCOMPARE(Statuses(), QStringLiteral("1,1,1,1,1"));
    QCOMPARE(tab_->Model().rowCount(), 3);
}

void PrintRunTest::unwritableTraceFileStopsTheRun()
{
    // A folder where the trace file should be: it cannot be opened for writing.
    QVERIFY(QDir().mkpath(TraceFile()));
    Select({0});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    // No job at all was sent, so the trace is written before the slip goes to the printer.
    QVERIFY(jobs_.isEmpty());
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].icon, UserDialogs::Icon::Error);
    QVERIFY(dialogs_->messages[0].text.startsWith(QStringLiteral("Datoteka ")));
    QCOMPARE(Statuses(), QStringLiteral("1,1,1,1,1"));
}

void PrintRunTest::laserKind3PrintsOnePagePerCopy()
{
    window_->CurrentOptions().PrinterVirTip = 1;
    Find<QComboBox>(*tab_, "NalogVrste")->setCurrentIndex(2);
    tab_->OrderKindChange();
    QCOMPARE(tab_->Model().rowCount(), 2);
    Select({0, 1});
    dialogs_->Answer(QStringLiteral("2"));
    ClickPrint();
    Database& db = window_->Connection();
    // Both orders go onto one page, so the expected lines are made from the two rows together, in
    // list order.
    const QStringList lines =
        TextPageLines(QList<OrderRow>{*FindOrderRow(db, 4), *FindOrderRow(db, 5)});
    QCOMPARE(lines.size(), 44);
    QCOMPARE(lines[0], QString(39, ' ') + "X");
    // A copy is the whole page again: two copies give page, page, and not order 4 twice followed
    // by order 5 twice.
    QCOMPARE(pages_, (QList<QStringList>{lines, lines}));
    QCOMPARE(printers_, (QList<int>{1, 1}));
    QVERIFY(jobs_.isEmpty());
    QFile trace(TraceFile());
    QVERIFY(trace.open(QIODevice::ReadOnly));
    // Two pages were sent but the trace holds the lines once, each ended by CR LF, in UTF-8.
    QCOMPARE(trace.readAll(), (lines.join("\r\n") + "\r\n").toUtf8());
    // No status change on this path.
    QCOMPARE(Statuses(), QStringLiteral("1,1,1,1,1"));
    QVERIFY(dialogs_->messages.isEmpty());
}

void PrintRunTest::laserTransferOrdersNeedTheirTemplate()
{
    // The program folder of this test holds no report templates.
    window_->CurrentOptions().PrinterVirTip = 1;
    Select({0});
    dialogs_->Answer(QStringLiteral("1"));
    ClickPrint();
    // The text page is no substitute for a missing template: an order of kind 1 prints nothing on
    // this path.
    QVERIFY(jobs_.isEmpty() && pages_.isEmpty());
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].icon, UserDialogs::Icon::Error);
    QCOMPARE(dialogs_->messages[0].caption, QString::fromUtf8("Štampa virmana"));
    QVERIFY(dialogs_->messages[0].text.endsWith("nalog_prenos.lrf ne postoji."));
    QCOMPARE(Statuses(), QStringLiteral("1,1,1,1,1"));
}

void PrintRunTest::nothingSelectedDoesNothing()
{
    Select({});
    // Called directly, without the button. With an empty selection the run ends before the copies
    // prompt, so no answer is queued.
    print_->PrintSelected();
    QVERIFY(dialogs_->dialogCaptions.isEmpty());
    QVERIFY(dialogs_->messages.isEmpty());
    QVERIFY(jobs_.isEmpty());
}

void PrintRunTest::duplicateOfARealisedOrderIsAskedAbout()
{
    // Order 1 paid already: the same account, amount and reference, realised.
    test::InsertStoredOrders(
        window_->Connection(),
        {OrderField::Kind, OrderField::Payer, OrderField::Recipient, OrderField::PaymentCode,
         OrderField::Purpose, OrderField::Currency, OrderField::Amount, OrderField::DebitModel,
         OrderField::DebitReference, OrderField::PayerAccount, OrderField::CreditModel,
         OrderField::CreditReference, OrderField::RecipientAccount, OrderField::Place,
         OrderField::IssueDate, OrderField::ValueDate, OrderField::Urgent, OrderField::Status},
        {{1, "Čačak Šped\r\n", "Primalac A\r\n", 221, "Opis A\r\n", "RSD", 10, 0, "", "160-1", 97,
          "11", "205-1", "Niš", QVariant(), QVariant(), 0, 3}});
    Select({0});
    // One answer is enough here: refusing the duplicate question ends the run before the copies
    // prompt.
    dialogs_->Answer(false);
    print_->PrintSelected();
    QCOMPARE(dialogs_->questionKinds,
             QList<UserDialogs::QuestionKind>{UserDialogs::QuestionKind::ContinueCancel});
    QVERIFY2(dialogs_->questions.last().contains(
                 QStringLiteral("- nalog 1 (U pripremi, bez datuma), nalog 6 (Realizovano, "
                                "bez datuma)")),
             qPrintable(dialogs_->questions.last()));
    QVERIFY(jobs_.isEmpty());

    // The answers are used in the order they were queued: first the duplicate question, then the
    // number of copies. The refusal has left the selection as it was, so Select is not called
    // again.
    dialogs_->Answer(true);
    dialogs_->Answer(QStringLiteral("1"));
    print_->PrintSelected();
    QCOMPARE(jobs_.size(), 1);
}

void PrintRunTest::matrixTestSlipFromTheOptionsTab()
{
    window_->CurrentOptions().VrstaPismaMatricniLatinica = false;
    window_->CurrentOptions().VrstaPismaMatricniCirilica = true;
    Find<QPushButton>(*window_, "ProbnaStrana")->click();
    // Index 2 is kind 3, which turns the first argument of the expected test slip from false to
    // true. Setting the index is enough here, without OrderKindChange.
    Find<QComboBox>(*tab_, "NalogVrste")->setCurrentIndex(2);
    Find<QPushButton>(*window_, "ProbnaStrana")->click();
    QCOMPARE(jobs_, (QList<QByteArray>{MatrixTestSlipStream(false, MatrixScript::Cyrillic),
                                       MatrixTestSlipStream(true, MatrixScript::Cyrillic)}));
    QCOMPARE(printers_, (QList<int>{1, 1}));
    QCOMPARE(dialogs_->messages.size(), 2);
    QCOMPARE(dialogs_->messages[0].caption, QStringLiteral("Probna strana"));
    QCOMPARE(dialogs_->messages[0].text,
             QString::fromUtf8("Probni nalog je poslat na matrični štampač."));
    // A test slip is not an order, so no status moves although id_onprintstatus is set.
    QCOMPARE(Statuses(), QStringLiteral("1,1,1,1,1"));
}

QTEST_MAIN(PrintRunTest)
#include "PrintRunTest.moc"
