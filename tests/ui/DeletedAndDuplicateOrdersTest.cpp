// The bin of deleted orders on the orders tab (list, restore, purge) and the warnings of
// suspected duplicates: in the order form on OK and before a bank export, each read back from
// the database.
#include "OrdersUiSupport.h"
#include "core/data/LookupTables.h"
#include "core/data/Options.h"
#include "core/data/StoredDate.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredOrders.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/DeletedOrdersActions.h"
#include "ui/orders/ExportActions.h"
#include "ui/orders/OrderDialog.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrdersTab.h"
#include "ui/orders/WholeNumberEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using ui_test::Find;

namespace {
double Julian(const QDate& date)
{
    return StoredDate::ToJulianDay(date.startOfDay());
}

// A complete transfer order that the bank export accepts.
qint64 AddOrder(Database& db, qint64 status, const QString& payer, const QString& reference,
                double amount, const QDate& date)
{
    // The recipient's account is fixed, so amount, reference and date are left to decide whether
    // two orders are twins. The order of the pairs is free: InsertStoredOrder goes by the table's
    // columns.
    return test::InsertStoredOrder(
        db, {{OrderField::Kind, 1},
             {OrderField::Payer, payer + QStringLiteral("\r\nUlica 1\r\nNiš\r\n")},
             {OrderField::Recipient, "Primalac\r\nUlica 2\r\nBeograd\r\n"},
             {OrderField::PaymentCode, 221},
             {OrderField::Purpose, "Zakup\r\n"},
             {OrderField::Currency, "RSD"},
             {OrderField::Amount, amount},
             {OrderField::DebitModel, 0},
             {OrderField::DebitReference, ""},
             {OrderField::PayerAccount, "160-12345-95"},
             {OrderField::CreditModel, 97},
             {OrderField::CreditReference, reference},
             {OrderField::RecipientAccount, "205-1-85"},
             {OrderField::Place, "Beograd"},
             {OrderField::IssueDate, Julian(date)},
             {OrderField::ValueDate, QVariant()},
             {OrderField::Urgent, 0},
             {OrderField::Status, status}});
}
} // namespace

// init builds a new database, tab and dialogs for each test and cleanup takes them down, so no
// order or answer carries over. The tests act through the tab or an order form and check the
// result in the list, the scripted dialogs and the database itself.
class DeletedAndDuplicateOrdersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init. Expected texts and typed amounts, such as 60,00 and
    // 1.500,50, depend on this locale.
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void deleteRestoreAndPurge();
    void orderFormWarnsOfADuplicate();
    void bankExportWarnsOfDuplicates();

private:
    void ChooseStatus(int index);
    void SelectAll() { tab_->SelectAllOrders(); }
    QString Stored(const QString& sql);
    QList<qint64> ListedIds() const;

    QTemporaryDir* dir_ = nullptr;
    Database db_;
    Options options_;
    ScriptedDialogs* dialogs_ = nullptr;
    WaitWindow* wait_ = nullptr;
    OrdersTab* tab_ = nullptr;
    // Read once for the whole run, so that stored dates and expected texts agree even past
    // midnight.
    QDate today_ = QDate::currentDate();
};

void DeletedAndDuplicateOrdersTest::init()
{
    dir_ = new QTemporaryDir;
    db_.Open(ui_test::NewDatabase(*dir_));
    // The member lives as long as the test object, so a setting changed by the test before is
    // reset here.
    options_ = Options();
    dialogs_ = new ScriptedDialogs;
    wait_ = new WaitWindow(nullptr);
    tab_ = new OrdersTab(db_, options_, *dialogs_, *wait_);
    new DeletedOrdersActions(*tab_, db_, *dialogs_);
    new ExportActions(*tab_, db_, options_, *dialogs_, AppData(dir_->path()));
}

void DeletedAndDuplicateOrdersTest::cleanup()
{
    // The tab goes first, as it was given the others; the database is closed before its folder is
    // removed, since Windows does not delete a file that is in use.
    delete tab_;
    delete wait_;
    delete dialogs_;
    db_.Close();
    delete dir_;
}

// Chooses by position in the box, not by status id: 0 is the orders in preparation (id 1), 1 those
// at the bank (id 2), 3 the bin.
void DeletedAndDuplicateOrdersTest::ChooseStatus(int index)
{
    auto* status = Find<QComboBox>(*tab_, "NalogStatus");
    status->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so it
    // is sent by hand.
    Q_EMIT status->activated(index);
}

// Joins the first column of each row with spaces, so a query that needs several columns glues them
// with ||; no rows give an empty text.
QString DeletedAndDuplicateOrdersTest::Stored(const QString& sql)
{
    Statement q = db_.Prepare(sql);
    QStringList rows;
    while (q.Next())
        rows << q.Text(0);
    return rows.join(' ');
}

QList<qint64> DeletedAndDuplicateOrdersTest::ListedIds() const
{
    QList<qint64> ids;
    for (int row = 0; row < tab_->Model().rowCount(); ++row)
        ids << tab_->Model().Row(row).data.id;
    return ids;
}

// Follows three orders through the bin: all are deleted, b and c come back, a is purged. b and c
// have different statuses to show that each returns to its own.
void DeletedAndDuplicateOrdersTest::deleteRestoreAndPurge()
{
    const qint64 a = AddOrder(db_, 1, "Prvi", "1", 10, today_);
    const qint64 b = AddOrder(db_, 1, "Drugi", "2", 20, today_);
    const qint64 c = AddOrder(db_, 2, "Treci", "3", 30, today_);
    tab_->SetKinds(ReadKinds(db_), 0);
    tab_->SetStatuses(ReadStatuses(db_));
    tab_->SetWithoutDate(false);
    Find<QDateTimeEdit>(*tab_, "DatumOd")->setDate(today_.addDays(-1));
    QVERIFY(ui_test::ShowActive(tab_));
    auto* status = Find<QComboBox>(*tab_, "NalogStatus");
    // The box has one entry more than there are statuses: the bin stands behind the three and is
    // not counted.
    QCOMPARE(status->count(), 4);
    QCOMPARE(status->itemText(3), QStringLiteral("OBRISANI NALOZI"));
    QCOMPARE(tab_->StatusCount(), 3);

    // Delete two orders in preparation with the Delete key, one at the bank from its list.
    ChooseStatus(0);
    SelectAll();
    dialogs_->Answer(true);
    QTest::keyClick(&tab_->List(), Qt::Key_Delete);
    ChooseStatus(1);
    SelectAll();
    dialogs_->Answer(true);
    tab_->DeleteSelectedOrders();
    // Each part is id, deleted flag and the status before deletion, which a restore needs: c keeps
    // 2, a and b keep 1.
    QCOMPARE(Stored("SELECT id||':'||obrisan||':'||id_statusa_pre_brisanja FROM nalozi"),
             QString("%1:1:1 %2:1:1 %3:1:2").arg(a).arg(b).arg(c));

    // The bin lists them with the list's columns and totals; its own menu, no order buttons.
    ChooseStatus(3);
    QVERIFY(tab_->IsDeletedList());
    // Still 1, the position chosen before: opening the bin does not overwrite the remembered list.
    QCOMPARE(options_.id_statusa, 1);
    QCOMPARE(ListedIds(), QList<qint64>({a, b, c}));
    QCOMPARE(tab_->StatusText(), QStringLiteral("Izabrano naloga: 0/3    Iznos (izabrano / "
                                                "ukupno): RSD: 0,00 / 60,00"));
    QMenu* popup = tab_->CurrentPopupMenu();
    QCOMPARE(popup->objectName(), QStringLiteral("PopupMenuObrisani"));
    QCOMPARE(popup->actions().at(0)->text(), QStringLiteral("Vrati naloge"));
    QCOMPARE(popup->actions().at(1)->text(), QString::fromUtf8("Trajno obriši"));
    QVERIFY(popup->actions().at(0)->isEnabled() && popup->actions().at(1)->isEnabled());
    for (const char* button : {"BitBtn10", "BitBtn11", "BitBtn12"})
        QVERIFY(!Find<QPushButton>(*tab_, button)->isEnabled());
    // The search works in the bin too; it is cleared again because the row numbers below count on
    // all three orders.
    Find<QLineEdit>(*tab_, "FindNalog")->setText("Treci");
    QCOMPARE(ListedIds(), QList<qint64>({c}));
    Find<QLineEdit>(*tab_, "FindNalog")->clear();

    // Restore b and c: each goes back to its own status and list at once.
    tab_->List().selectRow(1);
    // selectRow would replace the selection; Select without a clear adds row 2 to row 1, so b and
    // c are chosen.
    tab_->List().selectionModel()->select(tab_->Model().index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    tab_->MenuAction(OrderMenuEntry::RestoreDeleted)->trigger();
    QCOMPARE(dialogs_->messages.last().text, QStringLiteral("Vraćeno naloga: 2"));
    QCOMPARE(ListedIds(), QList<qint64>({a}));
    QCOMPARE(tab_->StatusText().left(20), QStringLiteral("Izabrano naloga: 0/1"));
    // A NULL would turn the whole joined text into NULL, hence ifnull: the dash shows that the
    // status kept for the restore was cleared.
    QCOMPARE(Stored("SELECT id||':'||id_statusa||':'||obrisan||':'||"
                    "ifnull(id_statusa_pre_brisanja,'-') FROM nalozi WHERE id<>" +
                    QString::number(a)),
             QString("%1:1:0:- %2:2:0:-").arg(b).arg(c));
    ChooseStatus(1);
    QCOMPARE(ListedIds(), QList<qint64>({c}));
    ChooseStatus(0);
    QCOMPARE(ListedIds(), QList<qint64>({b}));

    // Purge a: the warning names the count; No keeps it, Yes removes the row from the file.
    ChooseStatus(3);
    SelectAll();
    dialogs_->Answer(false);
    tab_->MenuAction(OrderMenuEntry::DeletePermanently)->trigger();
    QCOMPARE(dialogs_->questions.last(),
             QString::fromUtf8("Izabrani nalozi (1) biće trajno obrisani iz baze i više se ne "
                               "mogu vratiti. Nastaviti?"));
    QCOMPARE(dialogs_->dialogCaptions.last(), QStringLiteral("Trajno brisanje"));
    QCOMPARE(dialogs_->questionKinds.last(), UserDialogs::QuestionKind::IrreversibleWarning);
    QCOMPARE(ListedIds(), QList<qint64>({a}));
    // In the real box "Ne" is the default: Enter keeps the orders.
    QtUserDialogs real;
    // Ask blocks until the box closes, so the key press is arranged beforehand.
    ui_test::OnNextModal([](QDialog* box) { QTest::keyClick(box, Qt::Key_Return); });
    QVERIFY(!real.Ask(UserDialogs::QuestionKind::IrreversibleWarning,
                      QStringLiteral("Trajno brisanje"), QStringLiteral("Nastaviti?")));
    dialogs_->Answer(true);
    tab_->MenuAction(OrderMenuEntry::DeletePermanently)->trigger();
    QCOMPARE(ListedIds(), QList<qint64>());
    QCOMPARE(Stored("SELECT group_concat(id) FROM nalozi"), QString("%1,%2").arg(b).arg(c));
}

void DeletedAndDuplicateOrdersTest::orderFormWarnsOfADuplicate()
{
    // Matches the form's entries below in another spelling: 205-1-85 padded to 18 digits is
    // 205000000000000185, 12-345 is typed as 12345, 1500.5 as 1.500,50. The payers differ (Prvi,
    // Firma), so the match does not depend on the payer.
    const qint64 sent = AddOrder(db_, 2, "Prvi", "12-345", 1500.5, today_.addDays(-10));
    // Fills a new form and accepts it. Without an answer no question may come; with one, exactly
    // one must. expectedCount is the number of rows in nalozi afterwards, not the number added.
    const auto enter = [this](qint64 expectedCount, std::optional<bool> answer) {
        OrderDialog form(1, QString(), db_, options_, *dialogs_);
        form.LoadNew();
        Find<QLineEdit>(form, "pl1")->setText("Firma");
        Find<QLineEdit>(form, "sv1")->setText("Zakup");
        Find<QLineEdit>(form, "pr1")->setText("Primalac");
        Find<QLineEdit>(form, "rn_1")->setText("160-12345-95");
        Find<QLineEdit>(form, "rn_2")->setText("205000000000000185");
        Find<WholeNumberEdit>(form, "mod_2")->SetValue(97);
        Find<QLineEdit>(form, "poz_2")->setText("12345");
        Find<QLineEdit>(form, "iznos")->setText("1.500,50");
        if (answer)
            dialogs_->Answer(*answer);
        const qsizetype asked = dialogs_->questions.size();
        form.AcceptOrder();
        QCOMPARE(dialogs_->questions.size(), asked + (answer ? 1 : 0));
        QCOMPARE(form.result() == QDialog::Accepted, !answer || *answer);
        QCOMPARE(Stored("SELECT count(*) FROM nalozi"), QString::number(expectedCount));
    };

    enter(1, false);
    QCOMPARE(dialogs_->dialogCaptions.last(), QStringLiteral("Mogući dupli nalog"));
    QCOMPARE(dialogs_->questionKinds.last(), UserDialogs::QuestionKind::Warning);
    QCOMPARE(dialogs_->questions.last(),
             QString::fromUtf8("Već postoji nalog sa istim računom primaoca, iznosom i pozivom "
                               "na broj, sa datumom u razmaku do 60 dana:\r\nnalog %1 (U banci, "
                               "%2)\r\n\r\nIpak snimiti?")
                 .arg(sent)
                 .arg(today_.addDays(-10).toString("dd.MM.yyyy.")));
    enter(2, true);
    // The warning now names both orders; with the setting off the form saves without asking.
    enter(2, false);
    // sent + 1 is the id of the order saved with Yes just before, as nothing else was inserted in
    // between.
    QVERIFY(
        dialogs_->questions.last().contains(QStringLiteral("nalog %1 (U pripremi").arg(sent + 1)));
    options_.UpozorenjeDupli = false;
    enter(3, std::nullopt);
}

// The order paid has another status and is older than the list's start date, so it is not listed,
// yet the warning names it: the search has to reach beyond the selected orders.
void DeletedAndDuplicateOrdersTest::bankExportWarnsOfDuplicates()
{
    // Model 97 references with their control digits, as the export checks them.
    const qint64 paid = AddOrder(db_, 3, "Prvi", "77-7", 100, today_.addDays(-30));
    // The two digits before the dash follow from the number n after it by 98 - (100n mod 97): for
    // 7 that is 98 - 21 = 77, for 8 it is 98 - 24 = 74.
    const qint64 again = AddOrder(db_, 1, "Prvi", "77-7", 100, today_);
    const qint64 other = AddOrder(db_, 1, "Drugi", "74-8", 100, today_);
    // Exported orders stay in preparation, so that the list keeps them for the next run.
    options_.id_onexportstatus = 0;
    tab_->SetKinds(ReadKinds(db_), 0);
    tab_->SetStatuses(ReadStatuses(db_));
    tab_->SetWithoutDate(false);
    Find<QDateTimeEdit>(*tab_, "DatumOd")->setDate(today_.addDays(-1));
    ChooseStatus(0);
    QCOMPARE(ListedIds(), QList<qint64>({again, other}));
    SelectAll();
    auto* xml = tab_->BankExportAction(6);
    const QString file = dir_->filePath("izvoz.xml");

    // Odustani: no file is asked for, nothing is written.
    dialogs_->Answer(false);
    // Only the question has an answer, so a file dialog after the refusal would fail the test.
    xml->trigger();
    QCOMPARE(dialogs_->questionKinds.last(), UserDialogs::QuestionKind::ContinueCancel);
    QCOMPARE(dialogs_->dialogCaptions.last(), QStringLiteral("Mogući dupli nalozi"));
    QVERIFY(dialogs_->questions.last().contains(
        QStringLiteral("- nalog %1 (Realizovano, %2), nalog %3 (U pripremi, %4)")
            .arg(paid)
            .arg(today_.addDays(-30).toString("dd.MM.yyyy."))
            .arg(again)
            .arg(today_.toString("dd.MM.yyyy."))));
    // The space after the number keeps an id such as 3 from matching inside 30.
    QVERIFY(!dialogs_->questions.last().contains(QStringLiteral("nalog %1 ").arg(other)));
    QVERIFY(!QFile::exists(file));

    // Nastavi: the export runs as before.
    dialogs_->Answer(true);
    dialogs_->Answer(file);
    xml->trigger();
    QCOMPARE(dialogs_->messages.last().text,
             QStringLiteral("Export naloga je završen.\nIzvezeno 2 naloga; ostali su u pripremi."));
    QVERIFY(QFile::exists(file));

    // Only the order without a twin: no warning.
    tab_->List().clearSelection();
    // Row 1 is the order with reference 74-8; it is still listed because the export left its
    // status alone.
    tab_->List().selectRow(1);
    const qsizetype asked = dialogs_->questions.size();
    // A warning here would take this path as its answer; the unchanged count of questions rules
    // that out.
    dialogs_->Answer(QString(dir_->filePath("drugi.xml")));
    xml->trigger();
    QCOMPARE(dialogs_->questions.size(), asked);
    QVERIFY(QFile::exists(dir_->filePath("drugi.xml")));
}

QTEST_MAIN(DeletedAndDuplicateOrdersTest)
#include "DeletedAndDuplicateOrdersTest.moc"
