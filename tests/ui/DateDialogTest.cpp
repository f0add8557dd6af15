// The date dialog "Izbor datuma" typed into as a user does: a day clicked, another year typed
// into the calendar's year editor and Enter pressed there; and the date correction of the order
// list through the real dialog, which writes the date the dialog showed.
#include "OrdersUiSupport.h"
#include "core/data/StoredDate.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredOrders.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/ZornikApplication.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrdersTab.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QMenu>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using ui_test::Find;

namespace {
// Clicks the day of the shown month in the calendar's grid.
void ClickDay(QCalendarWidget* calendar, int day)
{
    auto* grid = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(grid);
    const QAbstractItemModel* model = grid->model();
    // The grid may begin with the last days of the month before: the month starts at its 1.
    bool inMonth = false;
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const int shown = model->index(row, column).data().toInt();
            inMonth = inMonth || shown == 1;
            if (inMonth && shown == day) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(model->index(row, column)).center());
                return;
            }
        }
    }
    QFAIL("day not shown");
}

// Makes the dialog the active window, so that keys go where the focus is, as for a user.
void Activate(QDialog* dialog)
{
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
}

// Opens the year editor with a click on the year, types the year and presses Enter in it.
void TypeYear(QCalendarWidget* calendar, const QString& year)
{
    auto* button = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* editor = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    QVERIFY(button && editor);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(editor->isVisible());
    // The editor selects the shown year on opening: typing replaces it.
    ui_test::Type(editor, year);
    QTest::keyClick(editor, Qt::Key_Return);
}
} // namespace

class DateDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void enterInTheYearEditorKeepsTheDialogOpen();
    void anotherMonthTakesTheChosenDay();
    void dateCorrectionWritesTheShownDate();
};

void DateDialogTest::enterInTheYearEditorKeepsTheDialogOpen()
{
    QWidget parent;
    QtUserDialogs dialogs(&parent);
    bool openAfterYear = false;
    QDate shownAfterYear;
    ui_test::OnNextModal([&](QDialog* dialog) {
        // A failed check must not leave the dialog waiting.
        const auto closeAtEnd = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        Activate(dialog);
        auto* calendar = dialog->findChild<QCalendarWidget*>();
        QCOMPARE(calendar->selectedDate(), QDate(2019, 1, 1));
        ClickDay(calendar, 16);
        QCOMPARE(calendar->selectedDate(), QDate(2019, 1, 16));
        TypeYear(calendar, QStringLiteral("2026"));
        openAfterYear = dialog->isVisible();
        shownAfterYear = calendar->selectedDate();
        if (!openAfterYear)
            return;
        QCOMPARE(calendar->yearShown(), 2026);
        // The second Enter, on the calendar, takes the date.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    const std::optional<QDate> chosen =
        dialogs.ChooseDate(QStringLiteral("Izbor datuma"), QDate(2019, 1, 1));
    QVERIFY(openAfterYear);
    QCOMPARE(shownAfterYear, QDate(2026, 1, 16));
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, QDate(2026, 1, 16));
}

void DateDialogTest::anotherMonthTakesTheChosenDay()
{
    QWidget parent;
    QtUserDialogs dialogs(&parent);
    ui_test::OnNextModal([&](QDialog* dialog) {
        // A failed check must not leave the dialog waiting.
        const auto closeAtEnd = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        Activate(dialog);
        auto* calendar = dialog->findChild<QCalendarWidget*>();
        // February from the month's menu with Enter: the 31st falls to the month's last day.
        auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month && month->menu());
        QTimer::singleShot(0, [month] {
            QMenu* menu = month->menu();
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("februar"))
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        month->showMenu();
        QVERIFY(dialog->isVisible());
        Activate(dialog);
        QCOMPARE(calendar->monthShown(), 2);
        QCOMPARE(calendar->selectedDate(), QDate(2024, 2, 29));
        // Another year ended with Enter; the OK button takes the date.
        TypeYear(calendar, QStringLiteral("2025"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(calendar->selectedDate(), QDate(2025, 2, 28));
        auto* ok = dialog->findChild<QDialogButtonBox*>()->buttons().first();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    const std::optional<QDate> chosen =
        dialogs.ChooseDate(QStringLiteral("Izbor datuma"), QDate(2024, 1, 31));
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, QDate(2025, 2, 28));
}

void DateDialogTest::dateCorrectionWritesTheShownDate()
{
    QTemporaryDir program, local;
    ui_test::Install(program, local);
    QtUserDialogs dialogs;
    MainWindow window(AppData(program.path()), dialogs);
    dialogs.SetParent(&window);
    QVERIFY(window.FormCreate());
    Database& db = window.Connection();
    const double march2024 = StoredDate::ToJulianDay(QDate(2024, 3, 5));
    test::InsertStoredOrders(
        db,
        {OrderField::Kind, OrderField::Payer, OrderField::Recipient, OrderField::Amount,
         OrderField::Currency, OrderField::IssueDate, OrderField::ValueDate},
        {{1, "A\r\n\r\n\r\n", "B\r\n\r\n\r\n", 10, "RSD", march2024, QVariant()},
         {1, "C\r\n\r\n\r\n", "D\r\n\r\n\r\n", 20, "RSD", march2024, QVariant()}});
    QVERIFY(ui_test::ShowActive(&window));
    Find<QTabWidget>(window, "Stranice")->setCurrentIndex(2);
    auto* tab = Find<OrdersTab>(window, "TabSheet3");
    auto* withoutDate = Find<QCheckBox>(window, "BezDatuma");
    withoutDate->setChecked(false);
    auto* from = Find<QDateTimeEdit>(window, "DatumOd");
    from->setDate(QDate(2024, 1, 1));
    QCOMPARE(tab->Model().rowCount(), 2);
    tab->List().selectAll();

    QDate opened;
    ui_test::OnNextModal([&](QDialog* dialog) {
        // A failed check must not leave the dialog waiting.
        const auto closeAtEnd = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        Activate(dialog);
        auto* calendar = dialog->findChild<QCalendarWidget*>();
        opened = calendar->selectedDate();
        ClickDay(calendar, 16);
        TypeYear(calendar, QStringLiteral("2026"));
        if (dialog->isVisible())
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    tab->MenuAction(OrderMenuEntry::CorrectIssueDate)->trigger();
    QCOMPARE(opened, QDate(2024, 3, 5));
    Statement q = db.Prepare(QStringLiteral("SELECT DISTINCT datum FROM nalozi"));
    QVERIFY(q.Next());
    QCOMPARE(q.Real(0), StoredDate::ToJulianDay(QDate(2026, 3, 16)));
    QVERIFY(!q.Next());

    // Orders without a date: the calendar opens on today.
    db.ExecuteScript(QStringLiteral("UPDATE nalozi SET datum=NULL"));
    ui_test::OnNextModal([&](QDialog* dialog) {
        opened = dialog->findChild<QCalendarWidget*>()->selectedDate();
        dialog->reject();
    });
    tab->MenuAction(OrderMenuEntry::CorrectIssueDate)->trigger();
    QCOMPARE(opened, QDate::currentDate());
}

int main(int argc, char** argv)
{
    ZornikApplication app(argc, argv);
    DateDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DateDialogTest.moc"
