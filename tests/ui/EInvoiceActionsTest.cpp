// "Nalozi iz e-faktura" on the orders tab, through the whole main window with scripted dialogs:
// the review list shows each file's state, the user unticks, edits a row in the order form and
// confirms; the ticked orders are stored together, nothing before the confirmation.
#include "OrdersUiSupport.h"
#include "core/registers/Clients.h"
#include "support/ScriptedDialogs.h"
#include "ui/app/MainWindow.h"
#include "ui/orders/EInvoiceReviewDialog.h"
#include "ui/orders/OrderDialog.h"
#include "ui/orders/OrderMenus.h"
#include "ui/orders/OrdersTab.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using ui_test::Find;

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(ZORNIK_FIXTURES_DIR "/einvoice/") + QLatin1String(name);
}

QString Text(Database& db, const QString& sql)
{
    Statement query = db.Prepare(sql);
    return query.Next() ? query.Text(0) : QStringLiteral("<none>");
}

// Runs action on the next modal dialog, which must be of that type.
template <typename Dialog> void OnNext(std::function<void(Dialog*)> action)
{
    ui_test::OnNextModal([action](QDialog* dialog) {
        auto* expected = qobject_cast<Dialog*>(dialog);
        QVERIFY2(expected, qPrintable(dialog->windowTitle()));
        action(expected);
    });
}

QStringList Column(QTableWidget* table, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << table->item(row, column)->text();
    return cells;
}

} // namespace

class EInvoiceActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void reviewedInvoicesAreStoredTogether();
    void nothingIsStoredWithoutConfirmation();
    void theListIsWorkedByKeys();

private:
    QTemporaryDir* program_ = nullptr;
    QTemporaryDir* local_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    MainWindow* window_ = nullptr;
    OrdersTab* tab_ = nullptr;
};

void EInvoiceActionsTest::init()
{
    program_ = new QTemporaryDir;
    local_ = new QTemporaryDir;
    ui_test::Install(*program_, *local_);
    dialogs_ = new ScriptedDialogs;
    window_ = new MainWindow(AppData(program_->path()), *dialogs_);
    QVERIFY(window_->FormCreate());
    // The buyer of the fixtures' invoices.
    Client buyer;
    buyer.naziv = QStringLiteral("Kupac iz registra");
    buyer.adresa = QStringLiteral("Glavna 1");
    buyer.mesto = QStringLiteral("Novi Sad");
    buyer.pib = QStringLiteral("107654324");
    buyer.accounts.Add(QStringLiteral("205-1-85"));
    Clients::Insert(window_->Connection(), buyer);
    QVERIFY(ui_test::ShowActive(window_));
    Find<QTabWidget>(*window_, "Stranice")->setCurrentIndex(2);
    tab_ = Find<OrdersTab>(*window_, "TabSheet3");
}

void EInvoiceActionsTest::cleanup()
{
    delete window_;
    delete dialogs_;
    delete local_;
    delete program_;
}

void EInvoiceActionsTest::reviewedInvoicesAreStoredTogether()
{
    Database& db = window_->Connection();
    QAction* entry = tab_->MenuAction(OrderMenuEntry::OrdersFromEInvoices);
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    // The same invoice alone and in its envelope, one in euros, one credit note.
    dialogs_->Answer(QStringList{Fixture("faktura.xml"), Fixture("koverta.xml"),
                                 Fixture("evri.xml"), Fixture("knjizno-odobrenje.xml")});
    QStringList states, ticks, notes, formPurpose;
    OnNext<EInvoiceReviewDialog>([&](EInvoiceReviewDialog* review) {
        auto* table = Find<QTableWidget>(*review, "ListaEFaktura");
        states = Column(table, 0);
        notes = Column(table, 8);
        for (int row = 0; row < table->rowCount(); ++row)
            ticks << QString::number(table->item(row, 0)->checkState());
        // The first row in the order form: the purpose gets a second line.
        table->setCurrentCell(0, 1);
        OnNext<OrderDialog>([&](OrderDialog* form) {
            formPurpose << Find<QLineEdit>(*form, "sv1")->text();
            QTest::keyClicks(Find<QLineEdit>(*form, "sv2"), QStringLiteral("hitno"));
            form->AcceptOrder();
        });
        Find<QPushButton>(*review, "OtvoriNalog")->click();
        Find<QPushButton>(*review, "SacuvajOznacene")->click();
        if (review->isVisible())
            review->reject();
    });
    entry->trigger();

    QCOMPARE(states, (QStringList{"Spremna", "Upozorenje", "Odbijena", "Odbijena"}));
    // What may be paid already is not ticked; refused rows cannot be.
    QCOMPARE(ticks, (QStringList{"2", "0", "0", "0"}));
    QVERIFY2(notes[1].startsWith("Ista faktura je već u spisku (red 1)."), qPrintable(notes[1]));
    QVERIFY2(notes[2].startsWith("Faktura je u valuti EUR"), qPrintable(notes[2]));
    QCOMPARE(notes[3], QStringLiteral("Knjižno odobrenje se ne plaća."));
    QCOMPARE(formPurpose, QStringList{"Plaćanje po fakturi br. F-123/2026 od 15.1.2026."});
    QVERIFY(dialogs_->messages.isEmpty());

    QCOMPARE(Text(db, "SELECT count(*) FROM nalozi"), QStringLiteral("1"));
    QCOMPARE(Text(db, "SELECT substr(platilac, 1, 17) || '|' || id_statusa || '|' || "
                      "substr(opis, instr(opis, char(10)) + 1) FROM nalozi"),
             QStringLiteral("Kupac iz registra|1|hitno\r\n\r\n"));
}

void EInvoiceActionsTest::nothingIsStoredWithoutConfirmation()
{
    Database& db = window_->Connection();
    dialogs_->Answer(QStringList{Fixture("faktura.xml")});
    OnNext<EInvoiceReviewDialog>(
        [](EInvoiceReviewDialog* review) { Find<QPushButton>(*review, "Zatvori")->click(); });
    tab_->Button(OrderButton::OrdersFromEInvoices)->click();
    QCOMPARE(Text(db, "SELECT count(*) FROM nalozi"), QStringLiteral("0"));
    // A cancelled file dialog opens no list.
    dialogs_->Answer(QVariant());
    tab_->MenuAction(OrderMenuEntry::OrdersFromEInvoices)->trigger();
    QCOMPARE(Text(db, "SELECT count(*) FROM nalozi"), QStringLiteral("0"));
}

// Down and Up move, Space ticks the row wherever the current cell is, Enter opens the form.
void EInvoiceActionsTest::theListIsWorkedByKeys()
{
    Database& db = window_->Connection();
    dialogs_->Answer(
        QStringList{Fixture("faktura.xml"), Fixture("koverta.xml"), Fixture("evri.xml")});
    QStringList ticks;
    bool formOpened = false;
    OnNext<EInvoiceReviewDialog>([&](EInvoiceReviewDialog* review) {
        auto* table = Find<QTableWidget>(*review, "ListaEFaktura");
        table->setFocus();
        table->setCurrentCell(0, 3);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Space); // the copy of the first: the user pays it too
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Space); // refused: no tick to give
        QTest::keyClick(table, Qt::Key_Up);
        QTest::keyClick(table, Qt::Key_Up);
        QTest::keyClick(table, Qt::Key_Space);
        QTest::keyClick(table, Qt::Key_Space);
        for (int row = 0; row < table->rowCount(); ++row)
            ticks << QString::number(table->item(row, 0)->checkState());
        OnNext<OrderDialog>([&](OrderDialog* form) {
            formOpened = true;
            form->reject();
        });
        QTest::keyClick(table, Qt::Key_Return);
        Find<QPushButton>(*review, "SacuvajOznacene")->click();
        if (review->isVisible())
            review->reject();
    });
    tab_->MenuAction(OrderMenuEntry::OrdersFromEInvoices)->trigger();
    QCOMPARE(ticks, (QStringList{"2", "2", "0"}));
    QVERIFY(formOpened);
    QCOMPARE(Text(db, "SELECT count(*) FROM nalozi"), QStringLiteral("2"));
}

QTEST_MAIN(EInvoiceActionsTest)
#include "EInvoiceActionsTest.moc"
