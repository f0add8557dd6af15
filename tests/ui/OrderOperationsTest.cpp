// The order list's menu operations through the whole main window with scripted dialogs: a date
// correction, a status change, saving and loading a template, writing clients from orders, and
// the bank export, whose file equals what zornik-cli writes for the same orders.
#include "OrdersUiSupport.h"
#include "core/data/StoredDate.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredOrders.h"
#include "ui/app/MainWindow.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrdersTab.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

using ui_test::Find;

namespace {
// A valid account: bank 160, the party number, and the control digits of mod 97.
QString Account(qint64 party)
{
    // Pads the party number to 13 digits, so bank and party make 16 and the product with 100 still
    // fits a qint64. The control lies between 2 and 98 and is padded to two digits. For party 777,
    // 1600000000000777 * 100 leaves 25 on division by 97, the control is 98 - 25 = 73, and the
    // account reads 160000000000077773.
    const QString first = QStringLiteral("160") + QString::number(party).rightJustified(13, '0');
    const qint64 control = 98 - (first.toLongLong() * 100) % 97;
    return first + QString::number(control).rightJustified(2, '0');
}

// Joins the first column of the result rows with commas, so one text comparison checks a whole
// column in row order. A null reads as "NULL", and a query without rows gives an empty string.
QString Query(Database& db, const QString& sql)
{
    QStringList values;
    Statement q = db.Prepare(sql);
    while (q.Next())
        values << (q.IsNull(0) ? QStringLiteral("NULL") : q.Text(0));
    return values.join(',');
}

// Returns an empty array when the file can't be opened, so a caller can't tell an absent file from
// an empty one and has to test for content separately.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Qt Test runs init() and cleanup() around each test slot, so every test starts from its own
// directories, database and main window, and nothing one test writes reaches the next.
class OrderOperationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void dateCorrectionAndStatusChange();
    void groupChangeOfManyOrders();
    void templateSaveAndLoad();
    void clientsFromOrders();
    void bankExportMatchesCli();

private:
    void Trigger(OrderMenuEntry entry) { tab_->MenuAction(entry)->trigger(); }

    // Held by pointer because init() builds these anew for each test and cleanup() must destroy
    // them in a chosen order. tab_ belongs to the window and is not deleted here.
    QTemporaryDir* program_ = nullptr;
    QTemporaryDir* local_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    MainWindow* window_ = nullptr;
    OrdersTab* tab_ = nullptr;
};

void OrderOperationsTest::init()
{
    program_ = new QTemporaryDir;
    local_ = new QTemporaryDir;
    ui_test::Install(*program_, *local_);
    dialogs_ = new ScriptedDialogs;
    window_ = new MainWindow(AppData(program_->path()), *dialogs_);
    QVERIFY(window_->FormCreate());
    Database& db = window_->Connection();
    const char* payers[] = {"Petrović d.o.o.", "Jovanović SZR", "Petrović d.o.o."};
    // The tests count on these numbers: ids 1 to 3, amounts 1.000,50, 2.001,00 and 3.001,50, no
    // dates, and one payer name shared by orders 1 and 3 under different accounts. The references
    // 2026 to 2028 go in bare and get their control digits from the script after the loop: for
    // 2026, 98 - 202600 % 97 = 34, stored as 342026.
    for (int i = 0; i < 3; ++i)
        test::InsertStoredOrder(
            db,
            {{OrderField::Kind, 1},
             {OrderField::Payer,
              QString::fromUtf8(payers[i]) + "\r\nKnez Mihailova 1\r\nBeograd\r\n"},
             {OrderField::Recipient,
              QStringLiteral("Primalac %1\r\nBulevar 2\r\nNiš\r\n").arg(i + 1)},
             {OrderField::PaymentCode, 221},
             {OrderField::Purpose, QStringLiteral("Uplata po računu %1\r\n\r\n\r\n").arg(i + 1)},
             {OrderField::Currency, "RSD"},
             {OrderField::Amount, 1000.5 * (i + 1)},
             {OrderField::DebitModel, 0},
             {OrderField::DebitReference, ""},
             {OrderField::PayerAccount, Account(12345 + i)},
             {OrderField::CreditModel, 97},
             {OrderField::CreditReference, QStringLiteral("%1").arg(2026 + i)},
             {OrderField::RecipientAccount, Account(777 + i)},
             {OrderField::Place, "Beograd"},
             {OrderField::IssueDate, QVariant()},
             {OrderField::ValueDate, QVariant()},
             {OrderField::Urgent, 0}});
    // Model 97 references with their control digits.
    db.ExecuteScript("UPDATE nalozi SET poz_2 = printf('%02d', 98 - (CAST(poz_2 AS INTEGER) * 100) "
                     "% 97) || poz_2");
    window_->show();
    Find<QTabWidget>(*window_, "Stranice")->setCurrentIndex(2);
    // The orders here have no date; a new install lists the dated ones.
    Find<QCheckBox>(*window_, "BezDatuma")->setChecked(true);
    tab_ = Find<OrdersTab>(*window_, "TabSheet3");
    // Guards the starting point of every test: if the filter hid an order, later counts would fail
    // for a reason that has nothing to do with the operation tested.
    QCOMPARE(tab_->Model().rowCount(), 3);
}

// The window goes first, because it was built with a reference to the dialogs and a path inside
// program_. A QTemporaryDir removes its directory when destroyed, so the directories go last.
void OrderOperationsTest::cleanup()
{
    delete window_;
    delete dialogs_;
    delete local_;
    delete program_;
}

void OrderOperationsTest::dateCorrectionAndStatusChange()
{
    Database& db = window_->Connection();
    tab_->List().selectAll();
    // The answer is queued before the trigger, since the operation asks for it while trigger() is
    // still running. One date answers for both the issue and the value date.
    dialogs_->Answer(QDate(2026, 11, 30));
    Trigger(OrderMenuEntry::CorrectIssueAndValueDate);
    QCOMPARE(dialogs_->dialogCaptions.last(), QStringLiteral("Izbor datuma"));
    // One decimal matches the text SQLite makes of the stored number when it joins it with ||. A
    // midnight in Julian days ends in .5, so the comparison is between equal strings.
    const QString jd = QString::number(StoredDate::ToJulianDay(QDate(2026, 11, 30)), 'f', 1);
    QCOMPARE(Query(db, "SELECT datum || '/' || d_valute FROM nalozi"),
             QStringList(3, jd + "/" + jd).join(','));
    QCOMPARE(tab_->Model().index(0, 5).data().toString(), QStringLiteral("30.11.2026."));

    // One order deleted by someone else: nothing changes, its id is named.
    db.ExecuteScript("UPDATE nalozi SET obrisan=1 WHERE id=2");
    // Order 2 was marked deleted behind the list's back, so all three rows are still selected
    // here. The change is refused as a whole: orders 1 and 3 keep RSD too.
    dialogs_->Answer(QStringLiteral(" eur "));
    Trigger(OrderMenuEntry::EnterCurrency);
    QCOMPARE(dialogs_->messages.last().caption, QStringLiteral("Grupna izmena"));
    QVERIFY(dialogs_->messages.last().text.contains(QStringLiteral("Nalog 2 je obrisan")));
    QCOMPARE(Query(db, "SELECT DISTINCT valuta FROM nalozi"), QStringLiteral("RSD"));
    // Brings order 2 back, so the status step below starts from three live orders.
    db.ExecuteScript("UPDATE nalozi SET obrisan=0 WHERE id=2");

    tab_->List().clearSelection();
    tab_->List().selectRow(0);
    Trigger(OrderMenuEntry::StatusAtBank);
    // The list shows one status at a time, so the order that moved to the bank leaves it and two
    // rows stay.
    QCOMPARE(tab_->Model().rowCount(), 2);
    QCOMPARE(Query(db, "SELECT id_statusa FROM nalozi ORDER BY id"), QStringLiteral("2,1,1"));
    QVERIFY(tab_->StatusText().contains(QStringLiteral("/2")));
}

void OrderOperationsTest::groupChangeOfManyOrders()
{
    Database& db = window_->Connection();
    // The recursive part counts from 1 to 1000 and is crossed with order 1, which gives a thousand
    // copies with the amount 10. With the three orders from init() that makes 1003.
    db.ExecuteScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000) "
        "INSERT INTO nalozi (id_vrste,platilac,primalac,sif_pl,opis,valuta,iznos,rn_pl,rn_pr) "
        "SELECT 1,platilac,primalac,sif_pl,opis,valuta,10,rn_pl,rn_pr FROM nalozi, n WHERE id=1");
    // The copies were written straight into the table, so the list has to be loaded again to know
    // them.
    tab_->LoadOrders();
    QCOMPARE(tab_->Model().rowCount(), 1003);
    // Sorted by amount, so that the list order is not the id order; every row but one selected.
    tab_->OrderListColumnClick(kColumnIznos);
    tab_->List().selectAll();
    // The row is looked up after sorting, as order 2 no longer stands where its id would suggest.
    // The loop further down relies on this row staying the same through the group change.
    const int kept = tab_->Model().RowOfId(2);
    tab_->List().selectionModel()->select(
        tab_->Model().index(kept, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    // The selection was changed from code and not by mouse or key, so the totals are brought up to
    // date by hand.
    tab_->UpdateTotals();

    dialogs_->Answer(QStringLiteral("eur"));
    Trigger(OrderMenuEntry::EnterCurrency);
    QCOMPARE(Query(db, "SELECT valuta || count(*) FROM nalozi GROUP BY valuta ORDER BY valuta"),
             QStringLiteral("EUR1002,RSD1"));
    // Checks the rows on screen as well as the table: the new currency must show in place, without
    // the order of rows changing.
    for (int row = 0; row < tab_->Model().rowCount(); ++row)
        QCOMPARE(tab_->Model().index(row, kColumnValuta).data().toString(),
                 row == kept ? QStringLiteral("RSD") : QStringLiteral("EUR"));
    QCOMPARE(tab_->Model().RowOfId(2), kept);
    QCOMPARE(tab_->SelectedIds().size(), 1002);
    QVERIFY(tab_->StatusText().startsWith(QStringLiteral("Izabrano naloga: 1002/1003")));
    // The EUR sum is 1.000,50 + 3.001,50 + 1000 * 10,00 = 14.002,00, all of it selected. Order 2
    // alone stays in RSD, with nothing selected out of 2.001,00.
    QVERIFY(tab_->StatusText().contains(QStringLiteral("EUR: 14.002,00 / 14.002,00")));
    QVERIFY(tab_->StatusText().contains(QStringLiteral("RSD: 0,00 / 2.001,00")));
}

void OrderOperationsTest::templateSaveAndLoad()
{
    Database& db = window_->Connection();
    tab_->List().selectAll();
    // The spaces around the name are part of the test: the message below shows it trimmed.
    dialogs_->Answer(QStringLiteral("  Mesečne uplate "));
    Trigger(OrderMenuEntry::NewTemplate);
    QCOMPARE(dialogs_->messages.last().text,
             QStringLiteral("Broj stavki: 3. Šablon: \"Mesečne uplate\"."));

    // Registered before the click, because the click does not return until the lookup dialog is
    // closed. The template just saved is the first row of the list.
    ui_test::OnNextModal([](QDialog* lookup) {
        auto* list = lookup->findChild<QListView*>("Lista");
        list->setCurrentIndex(list->model()->index(0, 0));
        Find<QPushButton>(*lookup, "BitBtn1")->click();
    });
    Find<QPushButton>(*tab_, "BitBtn14")->click();
    QCOMPARE(dialogs_->messages.last().text, QStringLiteral("Nalozi su kopirani u pripremu."));
    // Loading adds copies beside the originals, so three orders become six. None of the six is
    // tied to a template in the table.
    QCOMPARE(tab_->Model().rowCount(), 6);
    QCOMPARE(Query(db, "SELECT count(*) FROM nalozi WHERE id_sablona IS NOT NULL"),
             QStringLiteral("0"));
}

void OrderOperationsTest::clientsFromOrders()
{
    Database& db = window_->Connection();
    tab_->List().selectAll();
    Trigger(OrderMenuEntry::WriteClients);
    // Two orders share a payer: it is written once.
    QCOMPARE(Query(db, "SELECT count(*) FROM komitenti WHERE naziv='Petrović d.o.o.'"),
             QStringLiteral("1"));
    // Two distinct payers and three recipients make five clients. Orders 1 and 3 name the same
    // payer with different accounts and still give one client.
    QCOMPARE(Query(db, "SELECT count(*) FROM komitenti"), QStringLiteral("5"));
}

void OrderOperationsTest::bankExportMatchesCli()
{
    Database& db = window_->Connection();
    const QString windowFile = local_->filePath("prozor.txt");
    const QString cliFile = local_->filePath("cli.txt");
    tab_->List().selectAll();
    // The ids come from the window's own selection, so both exports are asked for the same orders
    // in the same sequence.
    const QList<qint64> ids = tab_->SelectedIds();

    QProcess cli;
    QStringList env = QProcess::systemEnvironment();
    cli.setEnvironment(env);
    QStringList idTexts;
    for (qint64 id : ids)
        idTexts << QString::number(id);
    cli.start(QStringLiteral(ZORNIK_BIN_DIR "/zornik-cli"),
              {"--db", db.Path(), "export", "--format", "0", "--ids", idTexts.join(','), "--out",
               cliFile});
    // Also false when the program could not be started, so the exit code is read only after a real
    // run of at most 30 seconds.
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);

    // Kept in preparation by the option's first position: the message says so.
    window_->CurrentOptions().id_onexportstatus = 0;
    // The single order goes to a file of its own, so that prozor.txt holds nothing but the later
    // export of all three.
    dialogs_->Answer(local_->filePath("jedan.txt"));
    tab_->List().clearSelection();
    tab_->List().selectRow(0);
    tab_->BankExportAction(0)->trigger();
    QCOMPARE(dialogs_->messages.last().caption, QStringLiteral("Info"));
    QCOMPARE(dialogs_->messages.last().text,
             QStringLiteral("Export naloga je završen.\nIzvezen je 1 nalog; ostao je u pripremi."));
    QCOMPARE(tab_->Model().rowCount(), 3);

    // A new install moves exported orders to "U banci", and says how many went where.
    window_->CurrentOptions().id_onexportstatus = 1;
    tab_->List().selectAll();
    dialogs_->Answer(windowFile);
    tab_->BankExportAction(0)->trigger();
    QCOMPARE(dialogs_->messages.last().text,
             QStringLiteral("Export naloga je završen.\nIzvezeno 3 naloga; prebačeni su u status "
                            "U BANCI."));
    // Read() returns the same empty array for files that don't exist, so without this check two
    // failed exports would compare as equal.
    QVERIFY(!Read(windowFile).isEmpty());
    QCOMPARE(Read(windowFile), Read(cliFile));
    QCOMPARE(Query(db, "SELECT DISTINCT id_statusa FROM nalozi"), QStringLiteral("2"));
    // The exported orders now have status 2, and the list still shows those in preparation, so it
    // ends up empty.
    QCOMPARE(tab_->Model().rowCount(), 0);
}

// Supplies main() with an application object for the widgets. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(OrderOperationsTest)
#include "OrderOperationsTest.moc"
