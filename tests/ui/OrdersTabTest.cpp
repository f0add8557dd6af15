// The orders tab driven as a user would: the filter's date forms, orders without a date, the
// limit and the search; the totals line; sorting; the menus and buttons per status; new, edit
// and delete through keys and the order form.
#include "ui/orders/OrdersTab.h"
#include "OrdersUiSupport.h"
#include "core/data/LookupTables.h"
#include "core/data/Options.h"
#include "core/data/StoredDate.h"
#include "core/export/ExportFormats.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredOrders.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

using ui_test::Find;

namespace {
// Gives the Julian day number that dated orders are stored with. The time of day becomes the
// fraction: 31 May 2024 is 2460461.5 at midnight and just under 2460462.5 at 23:59.
double Julian(int y, int m, int d, int h = 0, int min = 0)
{
    return StoredDate::ToJulianDay(QDateTime(QDate(y, m, d), QTime(h, min)));
}

// Writes an order straight to the table, past the form and its checks, and returns what the insert
// returns. datum goes in as it is, so a test can store a number, a text or a null. The payer has a
// name line and nothing after it, which is why the list shows it as "Name - , ".
qint64 AddOrder(Database& db, qint64 kind, qint64 status, const QString& payer,
                const QVariant& datum, double amount, const QString& currency = "RSD")
{
    return test::InsertStoredOrder(db, {{OrderField::Kind, kind},
                                        {OrderField::Payer, payer + QStringLiteral("\r\n")},
                                        {OrderField::Recipient, "Primalac\r\n"},
                                        {OrderField::PaymentCode, 221},
                                        {OrderField::Purpose, "Svrha\r\n"},
                                        {OrderField::Currency, currency},
                                        {OrderField::Amount, amount},
                                        {OrderField::DebitModel, 0},
                                        {OrderField::DebitReference, ""},
                                        {OrderField::PayerAccount, "160-1-1"},
                                        {OrderField::CreditModel, 0},
                                        {OrderField::CreditReference, ""},
                                        {OrderField::RecipientAccount, "160-1-2"},
                                        {OrderField::Place, ""},
                                        {OrderField::IssueDate, datum},
                                        {OrderField::ValueDate, QVariant()},
                                        {OrderField::Urgent, 0},
                                        {OrderField::Status, status}});
}

// Each entry of the menu and of its submenus as "path/objectName|caption|shortcut", separators
// as "path/-", in menu order.
QStringList MenuTree(const QMenu* menu, const QString& path)
{
    // Walks the menu depth first: a submenu's own line comes before those of its entries, which
    // carry its name in their path, as in "PopupMenu1/MenuSablon/NoviSablon|Novi šablon|".
    QStringList lines;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            lines << path + QStringLiteral("/-");
            continue;
        }
        const QMenu* submenu = action->menu();
        // For a submenu the object name sits on the QMenu and not on the action that opens it, so
        // the name is taken from whichever of the two carries it.
        const QString name = submenu ? submenu->objectName() : action->objectName();
        // The four values are filled in by a single arg() call, so a percent sign inside a caption
        // could not be taken for a placeholder. An entry without a shortcut ends in a bare "|".
        lines << QStringLiteral("%1/%2|%3|%4")
                     .arg(path, name, action->text(),
                          action->shortcut().toString(QKeySequence::PortableText));
        if (submenu)
            lines << MenuTree(submenu, path + QLatin1Char('/') + name);
    }
    return lines;
}
} // namespace

// Works on the tab alone, without the main window: the test owns the database, options, dialogs
// and wait window that the tab is built on. It can therefore change an option or a row behind the
// tab's back and watch how the tab reacts.
class OrdersTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void filterDatesLimitAndSearch();
    void totalsFollowTheSelection();
    void sortingByHeaders();
    void menusAndButtonsFollowTheStatus();
    void menuEntriesAndButtonsKeepTheirNames();
    void laterOperationsConnectToTheirEntries();
    void keysDeleteCreateAndEdit();
    void anOrderTheFormCannotShowIsNotOpened();
    void listBehavesAsAList();
    void newOrdersTheFilterHidesAreNamed();
    void typedFilterDatesApplyAtOnce();
    void largeAmountsAreShownWhole();

private:
    // Helpers that act through the tab's own widgets, as a user would, or read what its list
    // displays.
    void SetRange(const QDate& from, const QDate& to);
    QStringList Column(int column) const;
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {});
    void ClickHeader(int column);

    QTemporaryDir* dir_ = nullptr;
    Database db_;
    // The tab was constructed with this object and keeps reading it, so a value changed in a test
    // takes effect at the next load.
    Options options_;
    ScriptedDialogs* dialogs_ = nullptr;
    WaitWindow* wait_ = nullptr;
    OrdersTab* tab_ = nullptr;
};

void OrdersTabTest::init()
{
    dir_ = new QTemporaryDir;
    db_.Open(ui_test::NewDatabase(*dir_));
    // The object outlives a single test, so it goes back to its defaults here. Otherwise a limit
    // or a switched-off automatic filter would carry over into the next test.
    options_ = Options();
    dialogs_ = new ScriptedDialogs;
    wait_ = new WaitWindow(nullptr);
    // The numbers at the line ends are the ids the orders get. Orders 1 to 3 fall on 31 May 2024
    // in three stored forms: a Julian day late in the evening, the number 45443.0 and a text.
    // Orders 4 to 7 each miss the starting filter in one way: the next day, no date, another
    // status, another kind.
    AddOrder(db_, 1, 1, "PETROVIC PETAR", Julian(2024, 5, 31, 23, 59), 1000); // 1
    AddOrder(db_, 1, 1, QString::fromUtf8("PETROVIĆ MARKO"), 45443.0, 1000);  // 2
    AddOrder(db_, 1, 1, "Jovan", QStringLiteral("2024-05-31"), 50, "EUR");    // 3
    AddOrder(db_, 1, 1, "Mika", Julian(2024, 6, 1), 9);                       // 4
    AddOrder(db_, 1, 1, "Bez datuma", QVariant(), 5);                         // 5
    AddOrder(db_, 1, 2, "U banci", Julian(2024, 5, 31), 6);                   // 6
    AddOrder(db_, 2, 1, "Uplatnica", Julian(2024, 5, 31), 7);                 // 7
    tab_ = new OrdersTab(db_, options_, *dialogs_, *wait_);
    tab_->resize(900, 500);
    // Kinds and statuses are filled in before the range is set, so that the load it causes already
    // filters by the first kind and by preparation.
    tab_->SetKinds(ReadKinds(db_), 0);
    tab_->SetStatuses(ReadStatuses(db_));
    tab_->SelectStatus(0);
    tab_->SetWithoutDate(false);
    // Key presses and focus need a shown, active window, so the tab is brought up before any test
    // sends input.
    QVERIFY(ui_test::ShowActive(tab_));
    // Narrows the list to one day, which leaves orders 1, 2 and 3. The other tests start from
    // these three rows.
    SetRange(QDate(2024, 5, 31), QDate(2024, 5, 31));
}

// Undoes init() from the outside in: the tab goes before the objects it refers to, and the
// database is closed before its directory is removed, since some systems refuse to delete an open
// file.
void OrdersTabTest::cleanup()
{
    delete tab_;
    delete wait_;
    delete dialogs_;
    db_.Close();
    delete dir_;
}

// Each setDate() is a change of the filter by itself. Between the two the range can be reversed,
// as when moving from 31 May to 1 June, so results are to be read only after both.
void OrdersTabTest::SetRange(const QDate& from, const QDate& to)
{
    Find<QDateTimeEdit>(*tab_, "DatumOd")->setDate(from);
    Find<QDateTimeEdit>(*tab_, "DatumDo")->setDate(to);
}

// Reads the displayed texts from the model in its present row order, so sorting and filtering show
// up in the result.
QStringList OrdersTabTest::Column(int column) const
{
    QStringList texts;
    const OrderListModel& model = tab_->Model();
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

void OrdersTabTest::ClickRow(int row, Qt::KeyboardModifiers modifiers)
{
    // The click lands in the middle of the payer column. It has to go to the viewport, because
    // that is the widget which receives the mouse in an item view. The row must be scrolled into
    // view, or its rectangle lies outside.
    OrderListView& list = tab_->List();
    const QRect rect = list.visualRect(tab_->Model().index(row, 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
}

void OrdersTabTest::ClickHeader(int column)
{
    QHeaderView* header = tab_->List().horizontalHeader();
    // Five pixels in from the left edge of the section and halfway down the header, so the click
    // hits the heading itself. The column must be in view.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

void OrdersTabTest::filterDatesLimitAndSearch()
{
    // Order 1 was issued at 23:59 and is still listed, so the last day of the range counts to its
    // end, while order 4 at the following midnight is left out.
    QCOMPARE(Column(0), QStringList({"1.", "2.", "3."}));
    QCOMPARE(Column(1), QStringList({"PETROVIC PETAR - , ",
                                     QString::fromUtf8("PETROVIĆ MARKO - , "), "Jovan - , "}));
    QCOMPARE(Column(3), QStringList({"221", "221", "221"}));
    QCOMPARE(Column(4), QStringList({"1.000,00", "1.000,00", "50,00"}));
    // The three stored forms of the same day all read alike, which is what lets one filter and one
    // sort handle them together.
    QCOMPARE(Column(5), QStringList({"31.05.2024.", "31.05.2024.", "31.05.2024."}));
    QCOMPARE(Column(6), QStringList({"RSD", "RSD", "EUR"}));
    // The id that messages name an order by ("Nalog 2 ...") has a column of its own.
    QCOMPARE(tab_->Model()
                 .headerData(OrderListModel::kIdColumn, Qt::Horizontal, Qt::DisplayRole)
                 .toString(),
             QStringLiteral("ID"));
    QCOMPARE(Column(OrderListModel::kIdColumn), QStringList({"1", "2", "3"}));
    QCOMPARE(tab_->Model().index(0, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    // Every column fits the view: the payer and recipient give up what the others need.
    int total = 0;
    for (int column = 0; column < tab_->Model().columnCount(); ++column)
        total += tab_->List().columnWidth(column);
    QVERIFY2(
        total <= tab_->List().viewport()->width(),
        qPrintable(QStringLiteral("%1 > %2").arg(total).arg(tab_->List().viewport()->width())));
    // Payer and recipient share the remaining width equally and stay between 120 and 225 pixels,
    // so neither is squeezed away nor takes more than it needs.
    QVERIFY(tab_->List().columnWidth(1) >= 120 && tab_->List().columnWidth(1) <= 225);
    QCOMPARE(tab_->List().columnWidth(2), tab_->List().columnWidth(1));

    SetRange(QDate(2024, 6, 1), QDate(2024, 6, 1));
    // The lower bound is as sharp as the upper: order 1, one minute before midnight, is not drawn
    // into 1 June.
    QCOMPARE(Column(1), QStringList({"Mika - , "}));

    auto* bezDatuma = Find<QCheckBox>(*tab_, "BezDatuma");
    QTest::mouseClick(bezDatuma, Qt::LeftButton);
    QVERIFY(bezDatuma->isChecked());
    // The box does not add undated orders to the range but replaces the range with them: order 5
    // stands alone, and the date fields are switched off because they have no say.
    QCOMPARE(Column(1), QStringList({"Bez datuma - , "}));
    QCOMPARE(Column(5), QStringList({""}));
    QVERIFY(!Find<QDateTimeEdit>(*tab_, "DatumOd")->isEnabled());
    QVERIFY(!Find<QDateTimeEdit>(*tab_, "DatumDo")->isEnabled());
    QTest::mouseClick(bezDatuma, Qt::LeftButton);
    QVERIFY(Find<QDateTimeEdit>(*tab_, "DatumOd")->isEnabled());

    SetRange(QDate(2024, 5, 31), QDate(2024, 6, 1));
    QCOMPARE(tab_->Model().rowCount(), 4);
    // The option is changed in memory, which the tab can't notice by itself, so the refresh button
    // is clicked to load again. Of four matching orders the first two remain.
    options_.Limit = 2;
    QTest::mouseClick(Find<QToolButton>(*tab_, "SpeedButton4"), Qt::LeftButton);
    QCOMPARE(Column(1),
             QStringList({"PETROVIC PETAR - , ", QString::fromUtf8("PETROVIĆ MARKO - , ")}));
    // Moved away from 2 before the search, because a limit still in force could by itself give the
    // two rows that the "p_tro" search expects.
    options_.Limit = -1;

    auto* search = Find<QLineEdit>(*tab_, "FindNalog");
    search->setFocus();
    ui_test::Type(search, QString::fromUtf8("petrović"));
    // Lower case finds upper case, Ć included, but ć and C are different letters, so PETROVIC
    // PETAR is not found.
    QCOMPARE(Column(1), QStringList({QString::fromUtf8("PETROVIĆ MARKO - , ")}));
    search->clear();
    // The underscore stands for any one character, as in an SQL LIKE pattern, so this finds both
    // spellings of the surname.
    ui_test::Type(search, "p_tro");
    QCOMPARE(tab_->Model().rowCount(), 2);
    search->clear();

    // Another kind chosen with the keyboard reloads the list for that kind.
    QTest::keyClick(Find<QComboBox>(*tab_, "NalogVrste"), Qt::Key_Down);
    QCOMPARE(Column(1), QStringList({"Uplatnica - , "}));
    QCOMPARE(tab_->KindId(), 2);
    // Choosing a kind on the tab changes the list but not the kind kept in the options.
    QCOMPARE(options_.id_vrste, 1);
}

void OrdersTabTest::totalsFollowTheSelection()
{
    // No click has been made yet, so the line is computed by hand once to check it with nothing
    // selected.
    tab_->UpdateTotals();
    // Amounts are added up per currency and never across: orders 1 and 2 make 2.000,00 RSD, order
    // 3 makes 50,00 EUR. A currency with nothing selected is still listed with 0,00.
    QCOMPARE(tab_->StatusText(),
             QStringLiteral("Izabrano naloga: 0/3    Iznos (izabrano / ukupno): "
                            "RSD: 0,00 / 2.000,00; EUR: 0,00 / 50,00"));
    ClickRow(0);
    ClickRow(1, Qt::ControlModifier);
    QCOMPARE(tab_->StatusText(),
             QStringLiteral("Izabrano naloga: 2/3    Iznos (izabrano / ukupno): "
                            "RSD: 2.000,00 / 2.000,00; EUR: 0,00 / 50,00"));
    // The tooltip carries the same text, so the totals can be read whole even where the line is
    // too narrow for them.
    QCOMPARE(Find<QWidget>(*tab_, "StatusNalozi")->toolTip(), tab_->StatusText());
    QCOMPARE(tab_->SelectedIds(), QList<qint64>({1, 2}));

    // A plain click replaces the selection of two rows with one, so Alt+A starts from a partial
    // selection.
    ClickRow(2);
    QTest::keyClick(&tab_->List(), Qt::Key_A, Qt::AltModifier);
    QCOMPARE(tab_->StatusText(),
             QStringLiteral("Izabrano naloga: 3/3    Iznos (izabrano / ukupno): "
                            "RSD: 2.000,00 / 2.000,00; EUR: 50,00 / 50,00"));
    ClickRow(2);
    // Twenty characters reach exactly to the end of "1/3", so the count is checked without the
    // amounts. This holds while both counts have one digit.
    QCOMPARE(tab_->StatusText().left(20), QStringLiteral("Izabrano naloga: 1/3"));
    tab_->MenuAction(OrderMenuEntry::SelectAll)->trigger();
    QCOMPARE(tab_->StatusText().left(20), QStringLiteral("Izabrano naloga: 3/3"));
    QCOMPARE(tab_->MenuAction(OrderMenuEntry::SelectAll)->shortcut(),
             QKeySequence(Qt::ALT | Qt::Key_A));
}

void OrdersTabTest::sortingByHeaders()
{
    // Nine more orders with amounts from 10 to 18 take the list past ten rows, which is what tells
    // sorting by number from sorting by text.
    for (int i = 0; i < 9; ++i)
        AddOrder(db_, 1, 1, QStringLiteral("Dodatni %1").arg(i), Julian(2024, 5, 31), 10 + i);
    SetRange(QDate(2024, 5, 1), QDate(2024, 6, 1));
    // Three orders of 31 May, one of 1 June and the nine new ones.
    QCOMPARE(tab_->Model().rowCount(), 13);
    ClickRow(3); // Mika, 9,00, 01.06.2024.

    ClickHeader(4);
    // Sorted as text, "1.000,00" and "10,00" would come before "9,00". The amounts have to be
    // compared as numbers.
    QCOMPARE(Column(4).mid(0, 4), QStringList({"9,00", "10,00", "11,00", "12,00"}));
    QCOMPARE(Column(4).last(), QStringLiteral("1.000,00"));
    // A second click on the same heading reverses the direction.
    ClickHeader(4);
    QCOMPARE(Column(4).first(), QStringLiteral("1.000,00"));
    QCOMPARE(Column(4).last(), QStringLiteral("9,00"));
    QCOMPARE(tab_->SelectedIds(), QList<qint64>({4})); // the selection follows its order
    QCOMPARE(tab_->List().horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    ClickHeader(5);
    // As text, "01.06.2024." would sort ahead of "31.05.2024.", so its place at the end shows that
    // the dates themselves are compared.
    QCOMPARE(Column(5).last(), QStringLiteral("01.06.2024."));
    ClickHeader(0);
    // Row numbers sort by value too: as text, "10." would come before "9.".
    QCOMPARE(Column(0).mid(8), QStringList({"9.", "10.", "11.", "12.", "13."}));
    ClickHeader(1);
    // The first nine rows are the added orders, so mid(9) below is the rest, the four from init()
    // that this filter lets through.
    QCOMPARE(Column(1).mid(0, 2), QStringList({"Dodatni 0 - , ", "Dodatni 1 - , "}));
    // Serbian order without regard to case: C before Ć.
    QCOMPARE(Column(1).mid(9), QStringList({"Jovan - , ", "Mika - , ", "PETROVIC PETAR - , ",
                                            QString::fromUtf8("PETROVIĆ MARKO - , ")}));
}

void OrdersTabTest::menusAndButtonsFollowTheStatus()
{
    auto* popup1 = tab_->PopupMenu(0);
    QStringList entries;
    // Takes the top level of the menu only. A submenu appears by its caption, and what it holds is
    // compared in the test of names that follows this one.
    for (QAction* action : popup1->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(entries, QStringList({"Selektuj sve",
                                   "-",
                                   QString::fromUtf8("Štampaj selektovane virmane"),
                                   "Promeni status naloga u",
                                   QString::fromUtf8("Snimi sel.naloge u šablon"),
                                   "Brisanje duplih naloga",
                                   "-",
                                   QString::fromUtf8("Korekcija opisa plaćanja"),
                                   "Korekcija datuma",
                                   QString::fromUtf8("Korekcija šifre plaćanja"),
                                   "Korekcija valute",
                                   "Korekcija iznosa",
                                   "Korekcija modela i poziva na broj",
                                   "-",
                                   "Uvoz podataka iz Excel-a (.xls, .xlsx)",
                                   "Izvoz podataka u Excel (*.xls)",
                                   "Izvoz u datoteku (*.dat) - (koverte)",
                                   "Izvoz u E-Nalog",
                                   "-",
                                   "Upis komintenata u bazu",
                                   "-",
                                   "Nalog iz QR koda",
                                   "Nalozi iz e-faktura"}));
    // Ties the menu to the export code: a format added there without an entry here, or the other
    // way round, fails at once.
    QCOMPARE(Find<QMenu>(*tab_, "MenuENalog")->actions().size(), Export::kFormatCount);
    QCOMPARE(Find<QMenu>(*tab_, "MenuENalog")->actions().at(7)->text(),
             QString::fromUtf8("POŠTANSKA"));
    QCOMPARE(tab_->PopupMenu(1)->actions().size(), 3);
    QCOMPARE(tab_->PopupMenu(2)->actions().at(0)->text(),
             QStringLiteral("Kopiraj sel. naloge u pripremu"));

    auto* status = Find<QComboBox>(*tab_, "NalogStatus");
    auto* newButton = Find<QPushButton>(*tab_, "BitBtn10");
    auto* editButton = Find<QPushButton>(*tab_, "BitBtn12");
    auto* deleteButton = Find<QPushButton>(*tab_, "BitBtn11");
    // Called directly so that the menu and buttons are set for the current kind and status before
    // the first check.
    tab_->OrderKindChange();
    QCOMPARE(tab_->CurrentPopupMenu(), popup1);
    QVERIFY(newButton->isEnabled() && editButton->isEnabled() && deleteButton->isEnabled());
    QCOMPARE(newButton->toolTip(), QStringLiteral("Unos nove stavke"));

    QTest::keyClick(status, Qt::Key_Down);
    QCOMPARE(tab_->CurrentPopupMenu(), tab_->PopupMenu(1));
    // Orders at the bank can't be created, edited or deleted from the buttons. In the next status,
    // realised, deletion alone comes back.
    QVERIFY(!newButton->isEnabled() && !editButton->isEnabled() && !deleteButton->isEnabled());
    QCOMPARE(Column(1), QStringList({"U banci - , "}));
    QTest::keyClick(status, Qt::Key_Down);
    QCOMPARE(tab_->CurrentPopupMenu(), tab_->PopupMenu(2));
    QVERIFY(!newButton->isEnabled() && !editButton->isEnabled() && deleteButton->isEnabled());

    // Without automatic filtering the menus and buttons follow at once, the list on the button.
    options_.AutoFil = false;
    // Two steps up lead from realised back to preparation. The list was empty under realised and
    // stays so, as without automatic filtering nothing loads it until the button is clicked.
    QTest::keyClick(status, Qt::Key_Up);
    QTest::keyClick(status, Qt::Key_Up);
    QCOMPARE(tab_->CurrentPopupMenu(), popup1);
    QVERIFY(newButton->isEnabled());
    QCOMPARE(tab_->Model().rowCount(), 0);
    QTest::mouseClick(Find<QToolButton>(*tab_, "SpeedButton4"), Qt::LeftButton);
    QCOMPARE(tab_->Model().rowCount(), 3);
}

void OrdersTabTest::menuEntriesAndButtonsKeepTheirNames()
{
    QStringList tree;
    // PopupMenuObrisani is found by name like the other three, so the menu for deleted orders is
    // checked along with those of the statuses.
    for (const char* name : {"PopupMenu1", "PopupMenu2", "PopupMenu3", "PopupMenuObrisani"})
        tree << MenuTree(Find<QMenu>(*tab_, name), QLatin1String(name));
    // Compares names, captions, shortcuts, order and separators in one go. Captions are matched
    // character for character, down to the space that ends "Upis valute ", so a renamed or moved
    // entry has to be changed here as well.
    const QStringList expected =
        QString::fromUtf8(
            "PopupMenu1/MenuItem9|Selektuj sve|Alt+A\n"
            "PopupMenu1/-\n"
            "PopupMenu1/StampajSelektovane|Štampaj selektovane virmane|\n"
            "PopupMenu1/MenuPromeniStatus|Promeni status naloga u|\n"
            "PopupMenu1/MenuPromeniStatus/PromeniStatusUBanci|U banci|\n"
            "PopupMenu1/MenuPromeniStatus/PromeniStatusRealizovano|Realizovano|\n"
            "PopupMenu1/MenuSablon|Snimi sel.naloge u šablon|\n"
            "PopupMenu1/MenuSablon/NoviSablon|Novi šablon|\n"
            "PopupMenu1/MenuSablon/DodajUPostojeciSablon|Dodaj u postojeći|\n"
            "PopupMenu1/BrisanjeDuplihNaloga|Brisanje duplih naloga|\n"
            "PopupMenu1/-\n"
            "PopupMenu1/KorekcijaOpisa|Korekcija opisa plaćanja|\n"
            "PopupMenu1/MenuKorekcijaDatuma|Korekcija datuma|\n"
            "PopupMenu1/MenuKorekcijaDatuma/KorekcijaDatumaIzdavanja|Korekcija datuma izdavanja|\n"
            "PopupMenu1/MenuKorekcijaDatuma/KorekcijaDatumaValute|Korekcija datuma valute|\n"
            "PopupMenu1/MenuKorekcijaDatuma/KorekcijaDatumaIzdavanjaIValute|"
            "Korekcija datuma izdavanja i valute|\n"
            "PopupMenu1/MenuKorekcijaDatuma/ObrisiSveDatume|Obriši sve datume (nalozi bez "
            "datuma)|\n"
            "PopupMenu1/MenuKorekcijaSifre|Korekcija šifre plaćanja|\n"
            "PopupMenu1/MenuKorekcijaSifre/IzborSifrePlacanja|Izbor šifre plaćnja|\n"
            "PopupMenu1/MenuKorekcijaSifre/ObrisiSifrePlacanja|Obriši šifre plaćanja|\n"
            "PopupMenu1/MenuKorekcijaValute|Korekcija valute|\n"
            "PopupMenu1/MenuKorekcijaValute/UpisValute|Upis valute |\n"
            "PopupMenu1/MenuKorekcijaValute/ObrisiValute|Obriši valute|\n"
            "PopupMenu1/KorekcijaIznosa|Korekcija iznosa|\n"
            "PopupMenu1/MenuKorekcijaPoziva|Korekcija modela i poziva na broj|\n"
            "PopupMenu1/MenuKorekcijaPoziva/KorekcijaPozivaZaduzenja|Zaduženja|\n"
            "PopupMenu1/MenuKorekcijaPoziva/KorekcijaPozivaOdobrenja|Odobrenja|\n"
            "PopupMenu1/-\n"
            "PopupMenu1/UvozIzExcela|Uvoz podataka iz Excel-a (.xls, .xlsx)|\n"
            "PopupMenu1/IzvozUExcel1|Izvoz podataka u Excel (*.xls)|\n"
            "PopupMenu1/MenuKoverte|Izvoz u datoteku (*.dat) - (koverte)|\n"
            "PopupMenu1/MenuKoverte/KoverteSelektovane|Samo selektovane stavke|\n"
            "PopupMenu1/MenuKoverte/KoverteCelaLista|Celu listu|\n"
            "PopupMenu1/MenuENalog|Izvoz u E-Nalog|\n"
            "PopupMenu1/MenuENalog/ENalog0|ERSTE|\n"
            "PopupMenu1/MenuENalog/ENalog1|FX|\n"
            "PopupMenu1/MenuENalog/ENalog2|HALCOM|\n"
            "PopupMenu1/MenuENalog/ENalog3|HALCOM MULTI|\n"
            "PopupMenu1/MenuENalog/ENalog4|HALCOM NOVI|\n"
            "PopupMenu1/MenuENalog/ENalog5|OFFICE BANKING (TXT)|\n"
            "PopupMenu1/MenuENalog/ENalog6|OFFICE BANKING (XML)|\n"
            "PopupMenu1/MenuENalog/ENalog7|POŠTANSKA|\n"
            "PopupMenu1/MenuENalog/ENalog8|RAIFFEISEN (XML)|\n"
            "PopupMenu1/MenuENalog/ENalog9|SOCIETE GENERALE|\n"
            "PopupMenu1/-\n"
            "PopupMenu1/UpisKomintenataUBazu|Upis komintenata u bazu|\n"
            "PopupMenu1/-\n"
            "PopupMenu1/NalogIzQrKoda|Nalog iz QR koda|Ctrl+Q\n"
            "PopupMenu1/NaloziIzEFaktura|Nalozi iz e-faktura|Ctrl+E\n"
            "PopupMenu2/RealizujNaloge|Realizuj naloge|\n"
            "PopupMenu2/VratiUPripremu|Vrati u pripremu|\n"
            "PopupMenu2/IzvozUExcel2|Izvoz podataka u Excel (*.xls)|\n"
            "PopupMenu3/KopirajUPripremu|Kopiraj sel. naloge u pripremu|\n"
            "PopupMenu3/IzvozUExcel3|Izvoz podataka u Excel (*.xls)|\n"
            "PopupMenuObrisani/VratiNaloge|Vrati naloge|\n"
            "PopupMenuObrisani/TrajnoObrisi|Trajno obriši|")
            .split(QLatin1Char('\n'));
    QCOMPARE(tree, expected);
    // Each typed entry is the entry of its object name.
    using Entry = OrderMenuEntry;
    // Code reaches entries through OrderMenuEntry, while tests and translations of names go by the
    // object name. An entry wired to the wrong constant would run another operation under the
    // right caption, so the pairs are written out.
    const struct {
        OrderMenuEntry entry;
        const char* name;
    } entries[] = {
        {Entry::SelectAll, "MenuItem9"},
        {Entry::PrintSelected, "StampajSelektovane"},
        {Entry::StatusAtBank, "PromeniStatusUBanci"},
        {Entry::StatusRealised, "PromeniStatusRealizovano"},
        {Entry::NewTemplate, "NoviSablon"},
        {Entry::AddToTemplate, "DodajUPostojeciSablon"},
        {Entry::RemoveDuplicates, "BrisanjeDuplihNaloga"},
        {Entry::CorrectPurpose, "KorekcijaOpisa"},
        {Entry::CorrectIssueDate, "KorekcijaDatumaIzdavanja"},
        {Entry::CorrectValueDate, "KorekcijaDatumaValute"},
        {Entry::CorrectIssueAndValueDate, "KorekcijaDatumaIzdavanjaIValute"},
        {Entry::ClearDates, "ObrisiSveDatume"},
        {Entry::ChoosePaymentCode, "IzborSifrePlacanja"},
        {Entry::ClearPaymentCodes, "ObrisiSifrePlacanja"},
        {Entry::EnterCurrency, "UpisValute"},
        {Entry::ClearCurrencies, "ObrisiValute"},
        {Entry::CorrectAmount, "KorekcijaIznosa"},
        {Entry::CorrectDebitReference, "KorekcijaPozivaZaduzenja"},
        {Entry::CorrectCreditReference, "KorekcijaPozivaOdobrenja"},
        {Entry::ExcelImport, "UvozIzExcela"},
        {Entry::ExcelExport, "IzvozUExcel1"},
        {Entry::EnvelopesOfSelected, "KoverteSelektovane"},
        {Entry::EnvelopesOfWholeList, "KoverteCelaLista"},
        {Entry::WriteClients, "UpisKomintenataUBazu"},
        {Entry::OrderFromQr, "NalogIzQrKoda"},
        {Entry::OrdersFromEInvoices, "NaloziIzEFaktura"},
        {Entry::RealiseOrders, "RealizujNaloge"},
        {Entry::ReturnToPreparation, "VratiUPripremu"},
        {Entry::ExcelExportAtBank, "IzvozUExcel2"},
        {Entry::CopyToPreparation, "KopirajUPripremu"},
        {Entry::ExcelExportRealised, "IzvozUExcel3"},
        {Entry::RestoreDeleted, "VratiNaloge"},
        {Entry::DeletePermanently, "TrajnoObrisi"},
    };
    // Compares pointers: both ways must lead to the very same action, not to two that look alike.
    for (const auto& e : entries)
        QCOMPARE(tab_->MenuAction(e.entry), Find<QAction>(*tab_, QLatin1String(e.name)));
    for (int format = 0; format < 10; ++format) {
        QAction* entry = Find<QAction>(*tab_, QStringLiteral("ENalog%1").arg(format));
        QCOMPARE(tab_->BankExportAction(format), entry);
        // The action carries its format number as data, and this number must agree with its place
        // in the menu and with the digit in its name.
        QCOMPARE(entry->data().toInt(), format);
    }

    // The button names do not follow the order on screen, so each is held to its tooltip, which
    // says what it does.
    const struct {
        const char* name;
        QString hint;
    } buttons[] = {
        {"BitBtn10", QStringLiteral("Unos nove stavke")},
        {"BitBtn12", QStringLiteral("Korekcija podataka")},
        {"BitBtn11", QStringLiteral("Brisanje stavke")},
        {"BitBtn14", QString::fromUtf8("Učitaj šablon")},
        {"BitBtn13", QString::fromUtf8("Štampanje selektovanih virmana")},
        {"NalogIzQrKodaDugme", QStringLiteral("Nalog iz QR koda")},
        {"NaloziIzEFakturaDugme", QStringLiteral("Nalozi iz e-faktura")},
    };
    for (const auto& b : buttons)
        QCOMPARE(Find<QPushButton>(*tab_, QLatin1String(b.name))->toolTip(), b.hint);
    // The typed access to a button must return the same widget as the lookup by name, since
    // handlers are attached through the type.
    QCOMPARE(tab_->Button(OrderButton::LoadTemplate), Find<QPushButton>(*tab_, "BitBtn14"));
    QCOMPARE(tab_->Button(OrderButton::Print), Find<QPushButton>(*tab_, "BitBtn13"));
    QCOMPARE(tab_->Button(OrderButton::OrderFromQr),
             Find<QPushButton>(*tab_, "NalogIzQrKodaDugme"));
    QCOMPARE(tab_->Button(OrderButton::OrdersFromEInvoices),
             Find<QPushButton>(*tab_, "NaloziIzEFakturaDugme"));
}

void OrdersTabTest::laterOperationsConnectToTheirEntries()
{
    using Entry = OrderMenuEntry;
    QAction* print = tab_->MenuAction(Entry::PrintSelected);
    QAction* debit = tab_->MenuAction(Entry::CorrectDebitReference);
    QMenu* eNalog = Find<QMenu>(*tab_, "MenuENalog");
    auto* printButton = Find<QPushButton>(*tab_, "BitBtn13");
    // Brings the enabled state of the entries up to date, as is done before the menu shows. No
    // operation has been attached yet, so what depends on one must be off.
    tab_->PreparationMenuPopup();
    // A submenu is greyed out through its menuAction(), the entry that opens it.
    QVERIFY(!print->isEnabled() && !debit->isEnabled() && !eNalog->menuAction()->isEnabled());
    QVERIFY(!printButton->isEnabled() && !Find<QPushButton>(*tab_, "BitBtn14")->isEnabled());
    QVERIFY(!Find<QMenu>(*tab_, "MenuPromeniStatus")->menuAction()->isEnabled());
    QVERIFY(!tab_->MenuAction(Entry::RealiseOrders)->isEnabled());

    // The menu entry adds 1 and the button adds 10, so the final 11 shows that each ran its own
    // handler exactly once. A shared or doubled handler would give another sum.
    int printed = 0;
    tab_->SetHandler(Entry::PrintSelected, [&printed] { ++printed; });
    tab_->SetHandler(OrderButton::Print, [&printed] { printed += 10; });
    tab_->SetHandler(Entry::CorrectDebitReference, [] {});
    // One format out of ten gets a handler. That is enough to enable the submenu, while the other
    // formats stay off inside it.
    tab_->SetBankExportHandler(3, [] {});
    tab_->PreparationMenuPopup();
    QVERIFY(!print->isEnabled()); // no row selected
    ClickRow(0);
    // The state is worked out when the menu is about to open and not on each click, so it is asked
    // for again after the row is selected.
    tab_->PreparationMenuPopup();
    QVERIFY(print->isEnabled());
    print->trigger();
    QTest::mouseClick(printButton, Qt::LeftButton);
    QCOMPARE(printed, 11);
    QVERIFY(debit->isEnabled());
    QVERIFY(eNalog->menuAction()->isEnabled());
    QCOMPARE(tab_->BankExportAction(3)->data().toInt(), 3);
    QVERIFY(tab_->BankExportAction(3)->isEnabled() && !tab_->BankExportAction(2)->isEnabled());

    // A payment slip has no debit reference and no bank export.
    QTest::keyClick(Find<QComboBox>(*tab_, "NalogVrste"), Qt::Key_Down);
    tab_->PreparationMenuPopup();
    QVERIFY(!debit->isEnabled());
    QVERIFY(!eNalog->menuAction()->isEnabled());
}

// A stored value the form would show as something else (and save back so) keeps the form shut.
void OrdersTabTest::anOrderTheFormCannotShowIsNotOpened()
{
    // Each case puts text that is not a number into a numeric column, together with the fault the
    // message must name.
    const struct {
        const char* column;
        const char* stored;
        const char* fault;
    } cases[] = {
        {"iznos", "1.500,50", "iznos nije broj."},
        {"sif_pl", "22x", "šifra plaćanja nije broj."},
        {"mod_1", "9 7", "model zaduženja nije broj."},
    };
    for (const auto& c : cases) {
        // A column name can't be a bound parameter, so the statement is put together as text. Both
        // values come from the table above and contain no quotes.
        db_.ExecuteScript(QStringLiteral("UPDATE nalozi SET %1='%2' WHERE id=1")
                              .arg(QLatin1String(c.column), QString::fromUtf8(c.stored)));
        // The row on screen still holds the old value until the list is read again.
        tab_->LoadOrders();
        ClickRow(0);
        QCOMPARE(tab_->Model().Row(0).data.id, 1);
        QString caption;
        // A trap rather than a step: if the form did open, it would be closed again and its
        // caption noted, so the test fails instead of hanging.
        ui_test::OnNextModal([](QDialog* form) { form->reject(); }, &caption);
        QTest::keyClick(&tab_->List(), Qt::Key_Return);
        // Gives a form that opens with a delay the time to appear. Without the wait an empty
        // caption would prove less.
        QTest::qWait(50);
        QVERIFY2(caption.isEmpty(), c.column);
        QCOMPARE(dialogs_->messages.last().icon, UserDialogs::Icon::Error);
        QCOMPARE(dialogs_->messages.last().caption, QStringLiteral("Izmena naloga"));
        QCOMPARE(dialogs_->messages.last().text,
                 QStringLiteral("Nalog 1: ") + QString::fromUtf8(c.fault) +
                     QString::fromUtf8(
                         "\nNalog nije otvoren, da se sačuvane vrednosti ne bi promenile."));
        // Reads the column as text to see that the refused value is still stored exactly as
        // written, not rounded or emptied.
        Statement kept = db_.Prepare(
            QStringLiteral("SELECT %1 FROM nalozi WHERE id=1").arg(QLatin1String(c.column)));
        QVERIFY(kept.Next());
        QCOMPARE(kept.Text(0), QString::fromUtf8(c.stored));
        // Puts all three columns right again, so each case fails because of its own column and the
        // message names that one.
        db_.ExecuteScript(QStringLiteral("UPDATE nalozi SET iznos=1000, sif_pl=221, mod_1=0 "
                                         "WHERE id=1"));
    }
}

void OrdersTabTest::keysDeleteCreateAndEdit()
{
    OrderListView& list = tab_->List();
    ClickRow(1);
    // The first answer is no: the question has been asked, and nothing may change. The same key
    // with yes then deletes.
    dialogs_->Answer(false);
    QTest::keyClick(&list, Qt::Key_Delete);
    QCOMPARE(dialogs_->questions.last(),
             QString::fromUtf8("Sigurno želite obrisati selektovane stavke?"));
    QCOMPARE(dialogs_->dialogCaptions.last(), QStringLiteral("Provera"));
    QCOMPARE(dialogs_->questionKinds.last(), UserDialogs::QuestionKind::Warning);
    QCOMPARE(tab_->Model().rowCount(), 3);
    dialogs_->Answer(true);
    QTest::keyClick(&list, Qt::Key_Delete);
    // The row that went leaves a gap: the remaining rows keep the numbers they had until the list
    // is loaded again.
    QCOMPARE(Column(0), QStringList({"1.", "3."}));
    QCOMPARE(tab_->StatusText().left(20), QStringLiteral("Izabrano naloga: 0/2"));
    // Deleting here marks the order and keeps its row in the table, which is what makes restoring
    // it possible.
    Statement deleted = db_.Prepare("SELECT obrisan FROM nalozi WHERE id=2");
    QVERIFY(deleted.Next());
    QCOMPARE(deleted.Integer(0), 1);

    // Insert: a new order, appended with the next number.
    QString caption;
    // The steps are handed over before the Insert key is pressed, because keyClick() returns only
    // when the form has closed.
    ui_test::OnNextModal(
        [](QDialog* form) {
            Find<QLineEdit>(*form, "sv1")->setText("Nova svrha");
            Find<QLineEdit>(*form, "pl1")->setText("Novi platilac");
            Find<QLineEdit>(*form, "rn_1")->setText("160-1-1");
            Find<QLineEdit>(*form, "rn_2")->setText("160-1-2");
            auto* amount = Find<QLineEdit>(*form, "iznos");
            // The field already holds an amount. Selecting it makes the typed text replace it
            // instead of joining it.
            amount->selectAll();
            ui_test::Type(amount, "12,5");
            // Eight digits without points are accepted as a date. The day lies inside the filter
            // range, so the new order joins the list.
            Find<QLineEdit>(*form, "datum")->setText("31052024");
            Find<QPushButton>(*form, "BitBtn1")->click();
        },
        &caption);
    QTest::keyClick(&list, Qt::Key_Insert);
    QCOMPARE(caption, QStringLiteral("\"NALOG ZA PRENOS\""));
    // The new row is numbered by the count of rows, two and one more, so "3." appears twice beside
    // the old third row. These numbers place rows on screen and do not identify orders.
    QCOMPARE(Column(0), QStringList({"1.", "3.", "3."}));
    // init() wrote seven orders, so this one is the eighth. The deleted order keeps its id.
    QCOMPARE(tab_->Model().Row(2).data.id, 8);
    QCOMPARE(Column(1).last(), QStringLiteral("Novi platilac - , "));
    QCOMPARE(Column(4).last(), QStringLiteral("12,50"));
    QCOMPARE(Column(5).last(), QStringLiteral("31.05.2024."));
    QCOMPARE(tab_->StatusText().left(20), QStringLiteral("Izabrano naloga: 0/3"));

    // Enter edits the selected order; its row is rewritten in place.
    ClickRow(0);
    QString payer;
    ui_test::OnNextModal([&payer](QDialog* form) {
        payer = Find<QLineEdit>(*form, "pl1")->text();
        Find<QLineEdit>(*form, "pl1")->setText(QString::fromUtf8("Izmenjen Đurić"));
        auto* amount = Find<QLineEdit>(*form, "iznos");
        amount->selectAll();
        // The amount is typed with a thousands point this time, and must be read as two thousand.
        ui_test::Type(amount, "2.000,00");
        Find<QPushButton>(*form, "BitBtn1")->click();
    });
    QTest::keyClick(&list, Qt::Key_Return);
    // The text was copied while the form was open, which shows that it had been filled from the
    // selected order before anything was typed.
    QCOMPARE(payer, QStringLiteral("PETROVIC PETAR"));
    QCOMPARE(Column(0).first(), QStringLiteral("1."));
    QCOMPARE(Column(1).first(), QString::fromUtf8("Izmenjen Đurić - , "));
    // RSD now has the edited 2.000,00 and the new 12,50, with the first one selected. The 50,00
    // EUR belongs to order 3.
    QCOMPARE(tab_->StatusText(),
             QStringLiteral("Izabrano naloga: 1/3    Iznos (izabrano / ukupno): "
                            "RSD: 2.000,00 / 2.012,50; EUR: 0,00 / 50,00"));

    // A double click opens the same form; closing it changes nothing.
    caption.clear();
    ui_test::OnNextModal([](QDialog* form) { form->reject(); }, &caption);
    const QPoint second = list.visualRect(tab_->Model().index(1, 1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(caption, QStringLiteral("\"NALOG ZA PRENOS\""));
    QCOMPARE(Column(1).at(1), QStringLiteral("Jovan - , "));

    // A new order made from the list of orders at the bank does not join that list.
    QTest::keyClick(Find<QComboBox>(*tab_, "NalogStatus"), Qt::Key_Down);
    QCOMPARE(tab_->Model().rowCount(), 1);
    ui_test::OnNextModal([](QDialog* form) {
        Find<QLineEdit>(*form, "sv1")->setText("Svrha");
        Find<QLineEdit>(*form, "rn_1")->setText("160-1-1");
        Find<QLineEdit>(*form, "rn_2")->setText("160-1-2");
        Find<QPushButton>(*form, "BitBtn1")->click();
    });
    QTest::keyClick(&list, Qt::Key_Insert);
    QCOMPARE(tab_->Model().rowCount(), 1);
    // The new order has the ninth id and status 1: it is created in preparation whatever status
    // the list was showing.
    Statement created = db_.Prepare("SELECT id_statusa FROM nalozi WHERE id=9");
    QVERIFY(created.Next());
    QCOMPARE(created.Integer(0), 1);
}

void OrdersTabTest::listBehavesAsAList()
{
    OrderListView& list = tab_->List();
    // A selection model does not promise any order of rows, so they are sorted before comparing.
    const auto selectedRows = [&list] {
        QList<int> rows;
        for (const QModelIndex& index : list.selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // Starts from the middle row, so that both End and Home have somewhere to move.
    ClickRow(1);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    } keys[] = {{Qt::Key_End, {}, 2},
                {Qt::Key_Home, {}, 0},
                {Qt::Key_End, Qt::ControlModifier, 2},
                {Qt::Key_Home, Qt::ControlModifier, 0}};
    for (const auto& k : keys) {
        // With Ctrl held, an item view can move the current row and leave the selection behind.
        // Here the two must stay together, with exactly one row selected after each key.
        QTest::keyClick(&list, k.key, k.modifiers);
        QCOMPARE(list.currentIndex().row(), k.row);
        QCOMPARE(selectedRows(), QList<int>{k.row});
        QVERIFY(tab_->StatusText().startsWith(QStringLiteral("Izabrano naloga: 1/3")));
    }

    // A right click that selects a row brings the totals up to date before the menu shows.
    list.clearSelection();
    tab_->UpdateTotals();
    // The open menu runs its own event loop and would hold the test until someone closes it. The
    // timer fires inside that loop and closes it.
    QTimer::singleShot(50, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    const QRect third = list.visualRect(tab_->Model().index(2, 1));
    // A simulated press does not bring about a context menu event the way a real mouse does, so
    // the event is built and sent separately, at the same point.
    QTest::mousePress(list.viewport(), Qt::RightButton, {}, third.center());
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, third.center(),
                                list.viewport()->mapToGlobal(third.center()));
    QApplication::sendEvent(list.viewport(), &menuEvent);
    QCOMPARE(selectedRows(), QList<int>{2});
    // The third row is order 3, the one in EUR. Its 50,00 in the selected part shows that the
    // totals followed the right click.
    QCOMPARE(tab_->StatusText(),
             QStringLiteral("Izabrano naloga: 1/3    Iznos (izabrano / ukupno): "
                            "RSD: 0,00 / 2.000,00; EUR: 50,00 / 50,00"));

    // Six-digit row numbers fit their column.
    const int needed = list.fontMetrics().horizontalAdvance(QStringLiteral("999999."));
    QVERIFY2(list.columnWidth(0) > needed + 6, qPrintable(QString::number(list.columnWidth(0))));

    // After a reload the list starts again at its first column.
    tab_->resize(400, 500);
    QTest::qWait(20);
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    QVERIFY(list.horizontalScrollBar()->value() > 0);
    QTest::mouseClick(Find<QToolButton>(*tab_, "SpeedButton4"), Qt::LeftButton);
    QCOMPARE(list.horizontalScrollBar()->value(), 0);
}

void OrdersTabTest::newOrdersTheFilterHidesAreNamed()
{
    // The line above the list that reports hidden orders. It has to start hidden, since the orders
    // from init() that the filter leaves out are not new.
    auto* line = Find<QWidget>(*tab_, "SkriveniNalozi");
    QVERIFY(!line->isVisible());
    // Saved with a date after the range: not listed, but named above the list.
    ui_test::OnNextModal([](QDialog* form) {
        Find<QLineEdit>(*form, "sv1")->setText("Svrha");
        Find<QLineEdit>(*form, "pl1")->setText("Kasniji platilac");
        Find<QLineEdit>(*form, "rn_1")->setText("160-1-1");
        Find<QLineEdit>(*form, "rn_2")->setText("160-1-2");
        auto* amount = Find<QLineEdit>(*form, "iznos");
        amount->selectAll();
        ui_test::Type(amount, "12,5");
        // A day in 2027, far past the end of the range, so the order is saved but the list can't
        // show it.
        Find<QLineEdit>(*form, "datum")->setText("15032027");
        Find<QPushButton>(*form, "BitBtn1")->click();
    });
    QTest::keyClick(&tab_->List(), Qt::Key_Insert);
    // Still the three rows from before: a hidden order is reported and not slipped into the list
    // against the filter.
    QCOMPARE(tab_->Model().rowCount(), 3);
    QVERIFY(line->isVisible());
    // A single hidden order is described by payer, amount with currency, and date, enough to
    // recognise it without opening it.
    QCOMPARE(Find<QLabel>(*tab_, "SkriveniNaloziTekst")->text(),
             QStringLiteral("Trenutni filter ne prikazuje novi nalog: Kasniji platilac, 12,50 RSD, "
                            "datum 15.03.2027."));
    // A reload does not lose the word; "Prikaži" widens the range and selects the order.
    tab_->ReloadList();
    QVERIFY(line->isVisible());
    QTest::mouseClick(Find<QPushButton>(*tab_, "PrikaziSkriveneNaloge"), Qt::LeftButton);
    QVERIFY(!line->isVisible());
    QCOMPARE(Find<QDateTimeEdit>(*tab_, "DatumOd")->date(), QDate(2024, 5, 31));
    // Only the end that excluded the order moves. The first day stays at 31 May, so the orders
    // listed before remain in view.
    QCOMPARE(Find<QDateTimeEdit>(*tab_, "DatumDo")->date(), QDate(2027, 3, 15));
    QCOMPARE(tab_->SelectedIds(), QList<qint64>({8}));
    QVERIFY(tab_->StatusText().startsWith(QStringLiteral("Izabrano naloga: 1/")));

    // Orders written by an import or a copy into another status and without a date.
    AddOrder(db_, 1, 2, "Uvezen 1", QVariant(), 1);
    AddOrder(db_, 1, 2, "Uvezen 2", QVariant(), 2);
    // The two orders were written without the tab's help, and are noticed by comparing at the next
    // load. They fail the filter twice, by status and by the absent date.
    tab_->LoadOrders();
    tab_->UpdateTotals();
    // More than one hidden order is given as a number, without details.
    QCOMPARE(Find<QLabel>(*tab_, "SkriveniNaloziTekst")->text(),
             QStringLiteral("Trenutni filter ne prikazuje 2 novih naloga."));
    QTest::mouseClick(Find<QPushButton>(*tab_, "PrikaziSkriveneNaloge"), Qt::LeftButton);
    QVERIFY(Find<QCheckBox>(*tab_, "BezDatuma")->isChecked());
    QCOMPARE(tab_->StatusId(), 2);
    // The filter now shows undated orders of status 2. Both new ones are selected together, while
    // order 6 has that status but a date and stays out.
    QCOMPARE(tab_->SelectedIds(), QList<qint64>({9, 10}));
    QVERIFY(!line->isVisible());

    // Dismissed, the line stays away.
    AddOrder(db_, 2, 1, "Druga vrsta", QVariant(), 3);
    tab_->ReloadList();
    QVERIFY(line->isVisible());
    QTest::mouseClick(Find<QPushButton>(*tab_, "ZatvoriSkriveneNaloge"), Qt::LeftButton);
    QVERIFY(!line->isVisible());
    // Once dismissed, the same order must not be reported again by a later load, though the filter
    // still hides it.
    tab_->ReloadList();
    QVERIFY(!line->isVisible());
}

void OrdersTabTest::typedFilterDatesApplyAtOnce()
{
    auto* to = Find<QDateTimeEdit>(*tab_, "DatumDo");
    // Typed over the day, digit by digit; the list follows without leaving the field.
    QVERIFY(ui_test::ShowActive(tab_));
    to->setFocus();
    // Picks the part of the date that the digits go into. The day is changed before the month
    // because 31 June does not exist.
    to->setSelectedSection(QDateTimeEdit::DaySection);
    ui_test::Type(to, "01");
    QCOMPARE(to->text(), QStringLiteral("01.05.2024."));
    to->setSelectedSection(QDateTimeEdit::MonthSection);
    ui_test::Type(to, "06");
    QCOMPARE(to->text(), QStringLiteral("01.06.2024."));
    // Checked with the focus still in the field: the filter takes each complete date as it is
    // typed, without waiting for Tab or Enter.
    QCOMPARE(tab_->Filter().lastDay, QDate(2024, 6, 1));
    // The three orders of 31 May and the one of 1 June.
    QCOMPARE(tab_->Model().rowCount(), 4);

    // Years no order has are not taken; what is shown is what filters.
    for (const char* year : {"0000", "6202"}) {
        // The Tab at the end of the previous round moved the focus away, so it is won back before
        // the year is typed.
        QVERIFY(ui_test::ShowActive(tab_));
        to->setFocus();
        to->setSelectedSection(QDateTimeEdit::YearSection);
        ui_test::Type(to, year);
        // Leaving the field puts back the last whole date.
        QTest::keyClick(to, Qt::Key_Tab);
        // The year was rejected both times, so the field is back at the date from the first half
        // of the test.
        QCOMPARE(to->date(), QDate(2024, 6, 1));
        // Reads the date back from the visible text, so that the field can't show one day while
        // the list is filtered by another.
        QCOMPARE(QDate::fromString(to->text(), QStringLiteral("dd.MM.yyyy.")),
                 tab_->Filter().lastDay);
        QCOMPARE(tab_->Model().rowCount(), 4);
    }
}

void OrdersTabTest::largeAmountsAreShownWhole()
{
    // The second amount is beyond the range of a 32-bit integer, and both must keep their decimals
    // in the display.
    AddOrder(db_, 1, 1, "Veliki iznos", Julian(2024, 5, 31), 12345678.9);
    AddOrder(db_, 1, 1, "Milijarde", Julian(2024, 5, 31), 9448233339.71);
    tab_->ReloadList();
    OrderListView& list = tab_->List();
    // The first three rows are the orders from init(), so mid(3) leaves the two large amounts.
    QCOMPARE(Column(4).mid(3), QStringList({"12.345.678,90", "9.448.233.339,71"}));
    // Measures each text in the list's own font and asks for 8 pixels more than it needs, so that
    // the column is never too narrow and no digit is cut off.
    for (const QString& text : Column(4).mid(3))
        QVERIFY2(list.columnWidth(4) >= list.fontMetrics().horizontalAdvance(text) + 8,
                 qPrintable(text));
}

// Gives the test program its main() with an application object, which the widgets and the
// simulated input need.
QTEST_MAIN(OrdersTabTest)
#include "OrdersTabTest.moc"
