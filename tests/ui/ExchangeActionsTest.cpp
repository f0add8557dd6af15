// The Excel export and the envelope file from the order list's menus, through the whole main
// window with scripted dialogs.
#include "OrdersUiSupport.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredOrders.h"
#include "support/Tools.h"
#include "ui/app/MainWindow.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrdersTab.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>

using ui_test::Find;

namespace {

// A file that cannot be opened reads as empty bytes, the same as an empty file, so a test that
// cares whether the file exists asks QFile::exists separately.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing truncates, so old content is replaced. The QFile destructor closes the file,
// so the bytes are on disk when this returns. A failed QVERIFY leaves only this helper: the test
// is marked as failed, but its next line still runs.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The first sheet's rows as xlrd reads them: cells joined by "|", numbers as Python prints them.
QStringList SheetRows(const QString& path)
{
    QProcess python;
    // The path goes in as an argument of its own, which a script given with -c sees as
    // sys.argv[1], so spaces in it need no quoting.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xlrd\n"
                                 "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "for r in range(s.nrows):\n"
                                 "    print('|'.join(str(v) for v in s.row_values(r)))\n"),
                  path});
    python.waitForFinished(60000);
    // A script that fails returns its error text as the only row, so the comparison in the test
    // prints the reason instead of just a wrong row count.
    if (python.exitCode() != 0)
        return {QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// Qt Test calls init before and cleanup after each test function, so each test starts with its own
// folders, database, window and three orders, and may change them freely. Dialog answers are
// queued on dialogs_ before the action that will ask for them, and what was shown is read back
// from it afterwards. Its messages add up over a test, so the checks on their number count from
// the start unless the test clears them.
class ExchangeActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void excelExportWritesTheListsFilter();
    void envelopeFileOfSelectedOrWholeList();
    void everyExportRefusesTheOpenDatabase();

private:
    // The action runs to its end inside trigger(), dialogs included, so the results can be checked
    // on the next line.
    void Trigger(OrderMenuEntry entry) { tab_->MenuAction(entry)->trigger(); }

    // Created in init and deleted in cleanup, except tab_, which is looked up inside the window
    // and is not deleted separately.
    QTemporaryDir* program_ = nullptr;
    QTemporaryDir* local_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    MainWindow* window_ = nullptr;
    OrdersTab* tab_ = nullptr;
};

void ExchangeActionsTest::init()
{
    program_ = new QTemporaryDir;
    local_ = new QTemporaryDir;
    // The folders have to be filled before the window is built on the program folder, and
    // FormCreate has to succeed before the connection is used below.
    ui_test::Install(*program_, *local_);
    dialogs_ = new ScriptedDialogs;
    window_ = new MainWindow(AppData(program_->path()), *dialogs_);
    QVERIFY(window_->FormCreate());
    Database& db = window_->Connection();
    // Each text holds name, address and town on lines ended by CR LF; the exports split them into
    // separate fields. The first and third payer are the same on purpose, for the envelope test,
    // and the second has no postal code before the town.
    const char* payers[] = {"Petrović d.o.o.\r\nKnez Mihailova 1\r\n11000 Beograd\r\n",
                            "Jovanović SZR\r\nBulevar 2\r\nNovi Sad\r\n",
                            "Petrović d.o.o.\r\nKnez Mihailova 1\r\n11000 Beograd\r\n"};
    // The orders differ in payer, in recipient number and in amount: 1234.56, 2469.12 and 3703.68.
    // The tests rely on them getting the ids 1, 2 and 3 in this order.
    for (int i = 0; i < 3; ++i)
        test::InsertStoredOrder(
            db, {{OrderField::Kind, 1},
                 {OrderField::Payer, payers[i]},
                 {OrderField::Recipient,
                  QString::fromUtf8("Primalac %1\r\nGlavna 5\r\n18000 Niš\r\n").arg(i + 1)},
                 {OrderField::PaymentCode, 221},
                 {OrderField::Purpose, "Uplata\r\n"},
                 {OrderField::Currency, "RSD"},
                 {OrderField::Amount, 1234.56 * (i + 1)},
                 {OrderField::DebitModel, 0},
                 {OrderField::DebitReference, ""},
                 {OrderField::PayerAccount, "160-1-11"},
                 {OrderField::CreditModel, 97},
                 {OrderField::CreditReference, "12"},
                 {OrderField::RecipientAccount, "205-2-22"},
                 {OrderField::Place, "Beograd"},
                 {OrderField::IssueDate, QVariant()},
                 {OrderField::Urgent, 0}});
    window_->show();
    Find<QTabWidget>(*window_, "Stranice")->setCurrentIndex(2);
    // The orders here have no date; a new install lists the dated ones.
    Find<QCheckBox>(*window_, "BezDatuma")->setChecked(true);
    tab_ = Find<OrdersTab>(*window_, "TabSheet3");
    // Guards the tests below: they address orders by row, so all three must be listed before any
    // of them starts.
    QCOMPARE(tab_->Model().rowCount(), 3);
}

void ExchangeActionsTest::cleanup()
{
    // The window goes first, because it works with the dialogs and has the database open. The
    // folders go last, since deleting a QTemporaryDir also removes its files from disk.
    delete window_;
    delete dialogs_;
    delete local_;
    delete program_;
}

void ExchangeActionsTest::excelExportWritesTheListsFilter()
{
    if (!test::HasTool(QStringLiteral("python3")))
        QSKIP("python3 is not installed here");
    const QString file = program_->filePath("nalozi.xls");

    // Cancelled: nothing is written.
    dialogs_->Answer(QVariant());
    // The null answer queued above stands for a cancelled file dialog. The caption and the filter
    // are still recorded, so they can be checked without writing a file.
    Trigger(OrderMenuEntry::ExcelExport);
    QCOMPARE(dialogs_->dialogCaptions.last(), QString::fromUtf8("Sačuvaj u"));
    QCOMPARE(dialogs_->lastFilters, QStringLiteral("Excel file (.xls) (*.xls)"));
    QVERIFY(!QFile::exists(file));

    // One selected row: the sheet still holds the whole list; an existing file is replaced.
    Write(file, "staro");
    tab_->List().selectRow(1);
    dialogs_->Answer(file);
    Trigger(OrderMenuEntry::ExcelExport);
    QVERIFY(dialogs_->messages.isEmpty());
    QStringList rows = SheetRows(file);
    // One heading row and three orders, although only one row is selected.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].section('|', 0, 1), QString::fromUtf8("Platilac – naziv|Platilac-adresa"));
    // Row 0 is the heading, so rows[2] is the second order, with 1234.56 * 2 = 2469.12. Payer,
    // purpose and recipient take three cells each; the one-line purpose leaves two of its cells
    // empty. Number cells come back as floats (221.0, 0.0, 97.0), while the reference 12 is a text
    // cell and stays as it is.
    QCOMPARE(rows[2], QString::fromUtf8("Jovanović SZR|Bulevar 2|Novi Sad|Uplata|||Primalac 2|"
                                        "Glavna 5|18000 Niš|221.0|RSD|2469.12|160-1-11|0.0||"
                                        "205-2-22|97.0|12|Beograd"));

    // The same bytes as zornik-cli writes for the same filter.
    const QString cliFile = program_->filePath("cli.xls");
    QProcess cli;
    // The options repeat the filter that the list has on screen: kind 1, status 1 and orders
    // without a date. The tool reads the same database file while the window still has it open.
    cli.start(QStringLiteral(ZORNIK_BIN_DIR "/zornik-cli"),
              {"--db", window_->Connection().Path(), "export-xls", "--kind", "1", "--status", "1",
               "--no-date", "--out", cliFile});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    // Comparing bytes demands more than equal cells: nothing in the workbook may depend on which
    // program wrote it or when.
    QCOMPARE(Read(file), Read(cliFile));

    // At the bank, through that status's own menu, with a limit of one row.
    window_->Connection().ExecuteScript("UPDATE nalozi SET id_statusa=2 WHERE id IN (2,3)");
    // The argument is a position counted from zero, so 1 shows the orders whose id_statusa was
    // just set to 2.
    tab_->SelectStatus(1);
    window_->CurrentOptions().Limit = 1;
    // The limit is written straight into the options, so the list has to be loaded again to follow
    // it. Two orders now have this status and one is listed.
    tab_->LoadOrders();
    QCOMPARE(tab_->Model().rowCount(), 1);
    dialogs_->Answer(file);
    Trigger(OrderMenuEntry::ExcelExportAtBank);
    rows = SheetRows(file);
    // The heading and one order: the export keeps to the list's limit too. The row is order 2, the
    // first of the two that were moved.
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[1].startsWith(QString::fromUtf8("Jovanović SZR|")));

    // A folder that does not exist: an error box, nothing else changes.
    const QString missing = program_->filePath("nema/nalozi.xls");
    dialogs_->Answer(missing);
    Trigger(OrderMenuEntry::ExcelExportAtBank);
    // The earlier exports in this test showed no message, so this one is the first.
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages.last().icon, UserDialogs::Icon::Error);
    QCOMPARE(dialogs_->messages.last().caption, QStringLiteral("Izvoz u Excel"));
    QVERIFY(!QFile::exists(missing));
}

void ExchangeActionsTest::envelopeFileOfSelectedOrWholeList()
{
    const QString file = program_->filePath("koverte.dat");
    QMenu* parent = Find<QMenu>(*tab_->PopupMenu(0), "MenuKoverte");
    QCOMPARE(parent->menuAction()->statusTip(),
             QString::fromUtf8("Ova opcija snima selektovane naloge u .dat fajl i mogu se učitati "
                               "u programu Bralik app u listu"));

    // Nothing selected: no dialog at all (an unexpected one fails the test).
    tab_->List().clearSelection();
    Trigger(OrderMenuEntry::EnvelopesOfSelected);
    QVERIFY(dialogs_->dialogCaptions.isEmpty());

    // Two selected orders with the same payer: one line each.
    tab_->List().selectRow(0);
    // selectRow replaces the selection, so the second order is added through the selection model.
    // The Rows flag extends the single index to its whole row. Rows 0 and 2 are the two orders
    // with the same payer.
    tab_->List().selectionModel()->select(tab_->Model().index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs_->Answer(QVariant());
    Trigger(OrderMenuEntry::EnvelopesOfSelected);
    QCOMPARE(dialogs_->lastFilters, QStringLiteral("Data file (.dat) (*.dat)"));
    // The cancelled dialog must leave no file behind; the same action is then repeated with a
    // path.
    QVERIFY(!QFile::exists(file));
    dialogs_->Answer(file);
    Trigger(OrderMenuEntry::EnvelopesOfSelected);
    // Equal payers are not merged. The third line of the payer is split at the postal code, so
    // "11000 Beograd" becomes the two fields 11000 and Beograd.
    QCOMPARE(Read(file), QString::fromUtf8("Petrović d.o.o.|Knez Mihailova 1|11000|Beograd||0\r\n"
                                           "Petrović d.o.o.|Knez Mihailova 1|11000|Beograd||0\r\n")
                             .toUtf8());

    // The whole list, with the recipients: every row ends up selected.
    window_->CurrentOptions().PlatilacPrimalac = 1;
    tab_->List().clearSelection();
    dialogs_->Answer(file);
    Trigger(OrderMenuEntry::EnvelopesOfWholeList);
    // Three lines and not five: the file from the previous export is replaced, not extended. With
    // PlatilacPrimalac set to 1 the lines come from the recipients, which differ only in their
    // number.
    QCOMPARE(Read(file), QString::fromUtf8("Primalac 1|Glavna 5|18000|Niš||0\r\n"
                                           "Primalac 2|Glavna 5|18000|Niš||0\r\n"
                                           "Primalac 3|Glavna 5|18000|Niš||0\r\n")
                             .toUtf8());
    QCOMPARE(tab_->SelectedIds(), (QList<qint64>{1, 2, 3}));
    QVERIFY(dialogs_->messages.isEmpty());
}

// Three exports are pointed at two targets, the open database and its journal name, which makes
// six attempts. Each must end in one message of its own kind, with the database bytes unchanged.
void ExchangeActionsTest::everyExportRefusesTheOpenDatabase()
{
    Database& db = window_->Connection();
    const QString database = db.Path();
    // Taken before the first attempt and compared after each one, so even a partial overwrite
    // would be noticed.
    const QByteArray before = Read(database);
    // The envelope export of selected orders opens no file dialog without a selection, so it would
    // never get as far as the refusal tested here.
    tab_->List().selectRow(1);
    const struct {
        QAction* action;
        QString caption;
        UserDialogs::Icon icon;
    } exports[] = {
        {tab_->MenuAction(OrderMenuEntry::ExcelExport), QStringLiteral("Izvoz u Excel"),
         UserDialogs::Icon::Error},
        {tab_->MenuAction(OrderMenuEntry::EnvelopesOfSelected), QStringLiteral("Izvoz za koverte"),
         UserDialogs::Icon::Error},
        // Refused before the question whether to replace the existing file.
        {tab_->BankExportAction(0), QStringLiteral("Izvoz naloga"), UserDialogs::Icon::Warning},
    };
    // SQLite keeps its rollback journal under the database name with "-journal" added and may read
    // a file found there as one, so that name is refused like the database itself.
    for (const QString& target : {database, database + "-journal"}) {
        for (const auto& e : exports) {
            // Cleared on each pass, so that the size of 1 below belongs to this attempt alone. The
            // questions are not cleared: none may be asked in the whole test.
            dialogs_->messages.clear();
            dialogs_->Answer(target);
            e.action->trigger();
            QCOMPARE(dialogs_->questions.size(), 0);
            QCOMPARE(dialogs_->messages.size(), 1);
            QCOMPARE(dialogs_->messages[0].icon, e.icon);
            QCOMPARE(dialogs_->messages[0].caption, e.caption);
            QVERIFY2(dialogs_->messages[0].text.startsWith(
                         QString::fromUtf8("Izabrana datoteka je baza podataka programa (")),
                     qPrintable(dialogs_->messages[0].text));
            // The message shows the path with the separators of the platform, so the expected text
            // is converted the same way.
            QVERIFY(dialogs_->messages[0].text.contains(QDir::toNativeSeparators(target)));
            QCOMPARE(Read(database), before);
            // Matters most on the second pass, where this is the chosen file: the refusal must
            // come before it is created.
            QVERIFY(!QFile::exists(database + "-journal"));
        }
    }
    // The connection still works on its own file.
    Statement count = db.Prepare("SELECT count(*) FROM nalozi");
    // The statement has to be stepped to its row before a column can be read.
    QVERIFY(count.Next());
    QCOMPARE(count.Integer(0), 3);
}

QTEST_MAIN(ExchangeActionsTest)
#include "ExchangeActionsTest.moc"
