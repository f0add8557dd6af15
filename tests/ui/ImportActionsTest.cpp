// The Excel import of orders (order list popup menu) and of clients (clients tab button),
// through the whole main window with scripted dialogs.
#include "OrdersUiSupport.h"
#include "support/ScriptedDialogs.h"
#include "support/Tools.h"
#include "ui/app/MainWindow.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrdersTab.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

using ui_test::Find;

namespace {

// An .xlsx written by openpyxl: a heading row, then one row per entry of rows ("|"-separated).
void WriteWorkbook(const QString& path, const QStringList& rows)
{
    QProcess python;
    // The path is the script's argument and the rows go through its standard input. Every filled
    // cell is written as text, so 10,50 reaches the import with its decimal comma. Empty parts
    // become None, and an empty entry gives an empty worksheet row.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "wb = openpyxl.Workbook()\n"
                                 "ws = wb.active\n"
                                 "for line in sys.stdin.read().splitlines():\n"
                                 "    ws.append([v if v else None for v in line.split('|')])\n"
                                 "wb.save(sys.argv[1])\n"),
                  path});
    python.write(rows.join('\n').toUtf8());
    // The script reads its input to the end, so it would wait until the timeout if the channel
    // stayed open.
    python.closeWriteChannel();
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
}

qint64 Count(Database& db, const char* table)
{
    // A table name cannot be bound as a parameter, so it is put into the SQL text; the callers
    // pass literals. A count gives one row even for an empty table, so the result of Next is not
    // tested.
    Statement q = db.Prepare(QStringLiteral("select count(*) from %1").arg(table));
    q.Next();
    return q.Integer(0);
}

// Nineteen columns, as in kOrder, so headings and cells line up.
const QString kHeading = QStringLiteral("A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R|S");
// Nineteen cells: three each for payer, purpose and recipient, then the payment code, currency,
// amount and payer account, two empty cells, the recipient account and three empty cells. The
// consecutive bars keep the later cells in their columns, so their number must not change.
const QString kOrder = QString::fromUtf8(
    "Petar|Ulica 1|Niš|Uplata|||Firma|Glavna 5|Beograd|289|RSD|10,50|160-0000000012345-95||"
    "|205-0000000000456-78|||");

} // namespace

// Each test gets a new window and new folders from init, so backups are counted from zero. The
// stored rows are compared with a count taken at the start of the test, which keeps the checks
// independent of what a new database already holds. Answers are queued in the order in which the
// import asks: the file, then the worksheet or the hidden rows if there is a question about them.
class ImportActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void ordersAreImportedWholeOrNotAtAll();
    void clientsButtonImports();
    void asksForTheSheetAndTheHiddenRows();

private:
    // Counts the backups that an import leaves in the local data folder. A folder that does not
    // exist yet lists no files, so the result is then 0.
    int Backups() const
    {
        return QDir(local_->filePath("Qelvo/ZORNIK APP/data/backups"))
            .entryList({QStringLiteral("pre-uvoza*")}, QDir::Files)
            .size();
    }

    // init creates these and cleanup deletes them; tab_ is found inside the window and goes with
    // it.
    QTemporaryDir* program_ = nullptr;
    QTemporaryDir* local_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    MainWindow* window_ = nullptr;
    OrdersTab* tab_ = nullptr;
};

void ImportActionsTest::init()
{
    program_ = new QTemporaryDir;
    local_ = new QTemporaryDir;
    // Has to come before the window, which is built on the installed program folder.
    ui_test::Install(*program_, *local_);
    dialogs_ = new ScriptedDialogs;
    window_ = new MainWindow(AppData(program_->path()), *dialogs_);
    QVERIFY(window_->FormCreate());
    window_->show();
    Find<QTabWidget>(*window_, "Stranice")->setCurrentIndex(2);
    // The orders here have no date; a new install lists the dated ones.
    Find<QCheckBox>(*window_, "BezDatuma")->setChecked(true);
    tab_ = Find<OrdersTab>(*window_, "TabSheet3");
}

void ImportActionsTest::cleanup()
{
    // The window is deleted while the dialogs it refers to and the folders with its files still
    // exist.
    delete window_;
    delete dialogs_;
    delete local_;
    delete program_;
}

void ImportActionsTest::ordersAreImportedWholeOrNotAtAll()
{
    if (!test::HasTool(QStringLiteral("python3")))
        QSKIP("python3 is not installed here");
    Database& db = window_->Connection();
    // Both the listed and the stored orders are counted, because a successful import must also
    // refresh the list on screen.
    const int rows = tab_->Model().rowCount();
    const qint64 orders = Count(db, "nalozi");
    QAction* entry = tab_->MenuAction(OrderMenuEntry::ExcelImport);
    QVERIFY(entry->isEnabled());

    // Cancelled: no backup, nothing imported.
    dialogs_->Answer(QVariant());
    entry->trigger();
    QCOMPARE(dialogs_->lastFilters, QStringLiteral("Excel (*.xls *.xlsx)"));
    QVERIFY(dialogs_->messages.isEmpty());
    QCOMPARE(Backups(), 0);

    const QString good = program_->filePath("dobar.xlsx");
    // The empty entry puts a blank row between the two orders. It must be skipped without an error
    // and without being counted, so the message says 2.
    WriteWorkbook(good, {kHeading, kOrder, QString(), kOrder});
    dialogs_->Answer(good);
    entry->trigger();
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages.last().icon, UserDialogs::Icon::Information);
    QCOMPARE(dialogs_->messages.last().caption, QStringLiteral("Excel uvoz"));
    QCOMPARE(dialogs_->messages.last().text, QString::fromUtf8("Uspešno uvezenih redova: 2"));
    QCOMPARE(Count(db, "nalozi"), orders + 2);
    // The test does not reload the list: the import action has to do it.
    QCOMPARE(tab_->Model().rowCount(), rows + 2);
    QCOMPARE(Backups(), 1);

    const QString bad = program_->filePath("los.xlsx");
    QString faulty = kOrder;
    // Takes out the purpose text but leaves its cell, so the remaining cells stay in their columns
    // and the missing purpose is the only fault.
    faulty.replace(QStringLiteral("|Uplata|"), QStringLiteral("||"));
    // The heading is row 1 of the sheet, so the faulty order is row 4, the number named in the
    // message. The two valid orders before it show that nothing is kept when a later row fails.
    WriteWorkbook(bad, {kHeading, kOrder, kOrder, faulty});
    dialogs_->Answer(bad);
    entry->trigger();
    QCOMPARE(dialogs_->messages.size(), 2);
    QCOMPARE(dialogs_->messages.last().icon, UserDialogs::Icon::Error);
    QCOMPARE(dialogs_->messages.last().text,
             QString::fromUtf8("Red 4: Nedostaje svrha plaćanja.\r\nUvoz nije izvršen. Ispravite "
                               "fajl i pokušajte ponovo."));
    // Still only the two orders of the first file.
    QCOMPARE(Count(db, "nalozi"), orders + 2);
    // The refused import leaves a backup as well, unlike the cancelled one.
    QCOMPARE(Backups(), 2);
}

void ImportActionsTest::clientsButtonImports()
{
    if (!test::HasTool(QStringLiteral("python3")))
        QSKIP("python3 is not installed here");
    Database& db = window_->Connection();
    const qint64 clients = Count(db, "komitenti");
    // The clients are on the first tab, while init leaves the orders tab in front.
    Find<QTabWidget>(*window_, "Stranice")->setCurrentIndex(0);
    auto* button = Find<QPushButton>(*window_, "UvozKomitenata");
    QVERIFY(button->isEnabled());
    const QString file = program_->filePath("komitenti.xlsx");
    // Two named columns are enough for a client here; the heading row is not counted as an
    // imported one.
    WriteWorkbook(file, {QStringLiteral("naziv|mesto"), QString::fromUtf8("Komitent|Niš")});
    dialogs_->Answer(file);
    button->click();
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages.last().text, QString::fromUtf8("Uspešno uvezenih redova: 1"));
    QCOMPARE(Count(db, "komitenti"), clients + 1);
}

// Two visible worksheets hold data: the user picks one (or cancels, and nothing happens). Hidden
// rows: the user is told how many and keeps them (Yes) or leaves them out (No).
void ImportActionsTest::asksForTheSheetAndTheHiddenRows()
{
    Database& db = window_->Connection();
    const qint64 orders = Count(db, "nalozi");
    QAction* entry = tab_->MenuAction(OrderMenuEntry::ExcelImport);
    const QString twoSheets =
        QStringLiteral(ZORNIK_FIXTURES_DIR "/exchange/uputstvo-openpyxl.xlsx");

    dialogs_->Answer(twoSheets);
    // The second answer belongs to the worksheet question: the file is chosen, but the choice of a
    // sheet is cancelled.
    dialogs_->Answer(QVariant());
    entry->trigger();
    QCOMPARE(dialogs_->choices.size(), 1);
    QCOMPARE(dialogs_->choices.last(),
             (QStringList{QStringLiteral("Uputstvo"), QStringLiteral("Nalozi")}));
    QCOMPARE(dialogs_->choiceLabels.last(),
             QString::fromUtf8("Podatke ima više listova radne sveske. Koji list da uvezem?"));
    QVERIFY(dialogs_->messages.isEmpty());
    // Cancelling at the sheet question ends the import before a backup is made.
    QCOMPARE(Backups(), 0);

    dialogs_->Answer(twoSheets);
    dialogs_->Answer(1);
    entry->trigger();
    QCOMPARE(dialogs_->messages.last().text, QString::fromUtf8("Uspešno uvezenih redova: 1"));
    QCOMPARE(Count(db, "nalozi"), orders + 1);

    const QString hidden =
        QStringLiteral(ZORNIK_FIXTURES_DIR "/exchange/skriveni-redovi-openpyxl.xlsx");
    dialogs_->Answer(hidden);
    // The answer No: of four data rows the two hidden ones are left out and two are imported.
    dialogs_->Answer(false);
    entry->trigger();
    QCOMPARE(dialogs_->questions.last(),
             QString::fromUtf8("List „List1“ ima skrivenih redova (sakrivenih ručno ili "
                               "filterom): 2.\r\nDa li da uvezem i njih? Ako odgovorite Ne, "
                               "skriveni redovi se izostavljaju."));
    QCOMPARE(dialogs_->messages.last().text,
             QString::fromUtf8("Uspešno uvezenih redova: 2\r\nIzostavljeno skrivenih redova: 2."));
    // One order from the chosen worksheet and two from the visible rows.
    QCOMPARE(Count(db, "nalozi"), orders + 3);

    dialogs_->Answer(hidden);
    // The answer Yes: the same file now gives all four rows, and the message has no line about
    // rows left out.
    dialogs_->Answer(true);
    entry->trigger();
    QCOMPARE(dialogs_->messages.last().text, QString::fromUtf8("Uspešno uvezenih redova: 4"));
    // The three orders from before plus four. The two visible rows are stored a second time, so an
    // earlier import of the same file does not block them.
    QCOMPARE(Count(db, "nalozi"), orders + 7);
}

QTEST_MAIN(ImportActionsTest)
#include "ImportActionsTest.moc"
