// The whole interface in Serbian Latin under any system language: Qt's own dialogs and context
// menus carry no English stock text, calendars name months and days in Latin script even where
// the system's Serbian is Cyrillic, and window captions are exactly the program's own.
#include "core/data/Options.h"
#include "core/registers/Clients.h"
#include "core/rules/Money.h"
#include "support/ScriptedDialogs.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/ZornikApplication.h"
#include "ui/orders/OrderDialog.h"
#include "ui/orders/PurposeCorrectionDialog.h"
#include "ui/orders/ReferenceCorrectionDialog.h"
#include "ui/registers/ClientDialog.h"
#include "ui/registers/LookupDialog.h"
#include "ui/registers/PaymentCodeDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>

namespace {

// Qt's stock English texts that may reach the user (buttons, menus, the file dialog).
const QSet<QString>& EnglishStockTexts()
{
    // Built once, on the first call. Texts are compared whole and with case, which is why both All
    // Files (*) and All files (*) are listed; a longer caption that merely contains one of these
    // words does not count.
    static const QSet<QString> texts = {"OK",
                                        "Cancel",
                                        "Yes",
                                        "No",
                                        "Yes to All",
                                        "No to All",
                                        "Save",
                                        "Save All",
                                        "Open",
                                        "Close",
                                        "Close without Saving",
                                        "Don't Save",
                                        "Discard",
                                        "Abort",
                                        "Retry",
                                        "Ignore",
                                        "Help",
                                        "Apply",
                                        "Reset",
                                        "Restore Defaults",
                                        "Show Details...",
                                        "Hide Details...",
                                        "Undo",
                                        "Redo",
                                        "Cut",
                                        "Copy",
                                        "Paste",
                                        "Delete",
                                        "Select All",
                                        "Copy Link Location",
                                        "Step up",
                                        "Step down",
                                        "Insert Unicode control character",
                                        "Look in:",
                                        "Back",
                                        "Forward",
                                        "Parent Directory",
                                        "Create New Folder",
                                        "List View",
                                        "Detail View",
                                        "Files of type:",
                                        "File name:",
                                        "Directory:",
                                        "Find Directory",
                                        "Save As",
                                        "Choose",
                                        "Rename",
                                        "Show hidden files",
                                        "New Folder",
                                        "Recent Places",
                                        "Remove",
                                        "All Files (*)",
                                        "All files (*)",
                                        "Directories",
                                        "Name",
                                        "Size",
                                        "Type",
                                        "Kind",
                                        "Date Modified",
                                        "My Computer",
                                        "Computer",
                                        "Drive",
                                        "File Folder",
                                        "Folder",
                                        "Alias",
                                        "Shortcut",
                                        "Unknown",
                                        "File"};
    return texts;
}

// A text as the user reads it: without the mnemonic "&" and the shortcut after a tab.
QString Readable(QString text)
{
    // Qt writes a menu entry as, for example, &Copy, a tab and Ctrl+C; this leaves Copy. Every &
    // is removed, and the outer blanks go last.
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// Every text a window shows: captions, buttons, labels, menu entries, tool tips, list headers.
QStringList TextsOf(QWidget* root)
{
    // Gathers raw texts from the root and its descendants and cleans them with Readable at the
    // end, so callers can compare them directly with the stock texts and the expected captions.
    QStringList texts{root->windowTitle()};
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren returns descendants only, so the root is added for its own tool tip and
    // actions.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        // isVisibleTo asks whether the widget would show if the root were shown, so it also works
        // for windows that are never opened. Menus are let through because they stay hidden until
        // someone opens them, and the root is taken in any case.
        if (!widget->isVisibleTo(root) && widget != root && !qobject_cast<QMenu*>(widget))
            continue;
        texts << widget->toolTip();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        // A header without a model has nothing to read, so it is passed over.
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
        for (QAction* action : widget->actions())
            texts << action->text() << action->toolTip();
    }
    for (QString& text : texts)
        text = Readable(text);
    // Runs after the cleaning, because a text of blanks or a lone & becomes empty only there.
    texts.removeAll(QString());
    return texts;
}

QStringList EnglishIn(const QStringList& texts)
{
    QStringList english;
    for (const QString& text : texts)
        if (EnglishStockTexts().contains(text))
            english << text;
    return english;
}

// Runs the dialog call; meanwhile collects the texts of the modal window it shows, then closes
// it as the Escape key would.
QStringList TextsOfModal(const std::function<void()>& open)
{
    // open() blocks in the dialog's event loop, so the reading is done by a timer that this loop
    // keeps running. The Escape sent from the timer ends the dialog, which lets open() return; the
    // texts are complete by then.
    QStringList texts;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Ticks before the window is up do nothing, and neither do those after the first reading,
        // so the result comes from one window only.
        if (!modal || !modal->isVisible() || seen)
            return;
        seen = true;
        QTest::qWait(50); // the file dialog fills its list a moment later
        texts = TextsOf(modal);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    poll.start();
    open();
    poll.stop();
    // This is only a warning, and the list returned is empty. Callers therefore have to look for
    // expected texts too: a search for English ones alone would find nothing and pass.
    if (!seen)
        qWarning("no modal window appeared");
    return texts;
}

// The context menu a widget shows on a right click, as texts.
void ContextMenuOf(QWidget* widget, QStringList& texts)
{
    // The result goes out through a parameter because the QTRY macro below leaves the function
    // with a plain return, which only a void function allows.
    texts.clear();
    // Armed before the event is sent, since a field may run its menu inside the event handler and
    // not return until the menu is closed. The reading and closing then happen within that call.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            texts << Readable(action->text());
            // Goes one level down, so the entries of a submenu are read along with its title.
            if (action->menu())
                for (QAction* sub : action->menu()->actions())
                    texts << Readable(sub->text());
        }
        menu->close();
    });
    // The event is made by hand and sent straight to the widget, with the same point in widget and
    // screen coordinates. No mouse movement or real click is involved.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
    // Some fields open their menu and return at once.
    QTRY_VERIFY_WITH_TIMEOUT(!texts.isEmpty(), 2000);
    // Separators are actions with no text and leave empty strings behind.
    texts.removeAll(QString());
}

} // namespace

// Tests share the one application object made in main(), so those that change its name or the
// default locale set them again at their end. The slot ending in _data is not a test; it supplies
// the rows for the calendar test.
class SerbianInterfaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsAreThePrograms();
    void dialogButtonsInSerbian();
    void fileDialogsInSerbian();
    void contextMenusInSerbian();
    void fileKindsInLatinAndCaptionsWhole();
    void ownWindowsInSerbian();
    void calendarsNameMonthsInLatin_data();
    void calendarsNameMonthsInLatin();
};

void SerbianInterfaceTest::captionsAreThePrograms()
{
    // No display name is set, so the toolkit appends nothing to the window captions; plain
    // message boxes still carry the program's title.
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("ZORNIK APP"));
    const QString name = QApplication::applicationName();
    // Qt returns the application name as the display name only while no display name is set.
    // Seeing it follow the change to probe proves that; a display name set explicitly would have
    // stayed ZORNIK APP.
    QApplication::setApplicationName(QStringLiteral("probe"));
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("probe"));
    // The application lives on after this test, so its name is put back.
    QApplication::setApplicationName(name);

    // Every window carries the program's icon, and the desktop finds its menu entry.
    QVERIFY(!QApplication::windowIcon().pixmap(48, 48).isNull());
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("rs.qelvo.zornik"));
}

void SerbianInterfaceTest::dialogButtonsInSerbian()
{
    QWidget parent;
    // These are the real dialogs, not the scripted ones, because the test is about the buttons Qt
    // itself puts into them.
    QtUserDialogs dialogs(&parent);
    // True when each expected caption is present; other texts, such as the title or the question,
    // are allowed beside them.
    const auto buttonsOf = [](const QStringList& texts, const QStringList& expected) {
        for (const QString& text : expected)
            if (!texts.contains(text))
                return false;
        return true;
    };
    // Each case holds a call that opens a dialog and the captions it must show. What the call
    // returns is dropped, since TextsOfModal always leaves the dialog with Escape.
    const struct {
        const char* what;
        std::function<void()> open;
        QStringList buttons;
    } cases[] = {
        {"message",
         [&] { dialogs.Message(UserDialogs::Icon::Warning, "Greška", "Tekst"); },
         {"U redu"}},
        {"question", [&] { dialogs.Question("Upit", "Nastaviti?"); }, {"Da", "Ne"}},
        {"warning question",
         [&] { dialogs.WarningQuestion("Provera", "Obrisati?"); },
         {"Da", "Ne"}},
        {"warning with OK",
         [&] { dialogs.Ask(UserDialogs::QuestionKind::WarningNoOk, "Provera", "Izbrisati?"); },
         {"Ne", "U redu"}},
        {"continue or cancel",
         [&] { dialogs.ContinueQuestion("Mogući dupli nalozi", "Nastaviti?"); },
         {"Nastavi", "Odustani"}},
        {"text prompt",
         [&] { dialogs.Prompt("Grupna izmena", "Unesite iznos:", ""); },
         {"U redu", "Odustani"}},
        {"date dialog",
         [&] { dialogs.ChooseDate("Izbor datuma", QDate(2024, 1, 15)); },
         {"OK", "Odustani"}},
    };
    for (const auto& c : cases) {
        const QStringList texts = TextsOfModal(c.open);
        // The inner brackets matter: they make a QString first, to which the case name can be
        // joined. Without them two character pointers would be added, which does not compile.
        QVERIFY2(buttonsOf(texts, c.buttons), qPrintable(c.what + (": " + texts.join('|'))));
        const QStringList english = EnglishIn(texts);
        // The date dialog's "&OK" is the program's own caption for it.
        const QStringList allowed =
            QString(c.what) == "date dialog" ? QStringList{"OK"} : QStringList{};
        // Readable turns &OK into OK, which is also a stock text, so it is let through for the
        // date dialog alone. In another case an OK would mean an untranslated button.
        for (const QString& text : english)
            QVERIFY2(allowed.contains(text), qPrintable(c.what + (": " + text)));
    }
}

void SerbianInterfaceTest::fileDialogsInSerbian()
{
    QTemporaryDir folder;
    QWidget parent;
    QtUserDialogs dialogs(&parent);
    // Some of the expected texts are labels such as Traži u:, which only Qt's own file dialog has.
    // A dialog drawn by the system is not a widget, so activeModalWidget would not find it and the
    // case would fail.
    const struct {
        const char* what;
        std::function<void()> open;
        QStringList expected;
    } cases[] = {
        {"open",
         [&] { dialogs.OpenFile("Uvoz", folder.path(), "Excel (*.xls *.xlsx)"); },
         {"Otvori", "Odustani", "Traži u:", "Naziv datoteke:", "Vrsta datoteka:"}},
        {"save",
         [&] {
             dialogs.SaveFile("Izvoz", folder.filePath("nalozi.xls"), "Excel (*.xls)", nullptr);
         },
         {"Sačuvaj", "Odustani", "Naziv datoteke:"}},
        {"folder",
         [&] { dialogs.ChooseFolder("Izbor foldera", folder.path()); },
         {"Izaberi", "Odustani", "Fascikla:"}},
    };
    for (const auto& c : cases) {
        const QStringList texts = TextsOfModal(c.open);
        // Checked before the English texts, so a dialog that never opened cannot pass with an
        // empty list.
        for (const QString& text : c.expected)
            QVERIFY2(texts.contains(text), qPrintable(c.what + (": " + texts.join('|'))));
        QVERIFY2(EnglishIn(texts).isEmpty(),
                 qPrintable(c.what + (": " + EnglishIn(texts).join('|'))));
    }
}

// Under a Serbian locale Qt names file kinds in Cyrillic: the file dialog shows none of them.
// A small prompt is wide enough for its whole caption.
void SerbianInterfaceTest::fileKindsInLatinAndCaptionsWhole()
{
    QTemporaryDir folder;
    // An empty file is enough: it gives the file dialog a row, and with it a file kind to show.
    QFile file(folder.filePath("nalozi.xls"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QWidget parent;
    QtUserDialogs dialogs(&parent);
    QStringList shown;
    QTimer poll;
    poll.setInterval(10);
    // One handler serves both dialogs below, one after the other, so it has no flag that stops it
    // after the first. What it stores depends on the window it meets: table cells for the file
    // dialog, one number for the prompt.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        QTest::qWait(50); // the file dialog fills its list a moment later
        // treeView is the object name of the detail list inside Qt's file dialog. Its root index
        // is the folder being shown, so rows and columns are counted under that index, and columns
        // hidden from the user are left out.
        if (auto* details = modal->findChild<QTreeView*>(QStringLiteral("treeView"))) {
            const QAbstractItemModel* model = details->model();
            const QModelIndex root = details->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row)
                for (int column = 0; column < model->columnCount(root); ++column)
                    if (!details->isColumnHidden(column))
                        shown << model->index(row, column, root).data().toString();
        }
        // Stores the width that remains beside the caption, in pixels, with the caption measured
        // in the prompt's font made bold. A negative number would mean a caption wider than the
        // window.
        if (auto* prompt = qobject_cast<QInputDialog*>(modal)) {
            QFont title = prompt->font();
            title.setBold(true);
            shown << QString::number(prompt->width() -
                                     QFontMetrics(title).horizontalAdvance(prompt->windowTitle()));
        }
        modal->reject();
    });
    poll.start();
    dialogs.OpenFile("Uvoz", folder.path(), "Excel (*.xls *.xlsx)");
    // Finding the file proves that the list had been filled when it was read; the script check
    // below would otherwise pass on an empty list.
    QVERIFY2(shown.contains("nalozi.xls"), qPrintable(shown.join('|')));
    for (const QString& text : shown)
        for (const QChar ch : text)
            QVERIFY2(ch.script() != QChar::Script_Cyrillic, qPrintable(text));
    // The handler appends to the same list, so the cells from the file dialog must go before the
    // prompt adds its number.
    shown.clear();
    dialogs.Prompt("Korekcija datuma valute za sve naloge", "Unesite iznos:", "");
    poll.stop();
    // Exactly one entry shows that the prompt was measured, and measured once; it also keeps
    // first() below from being called on an empty list.
    QCOMPARE(shown.size(), 1);
    // At least 100 pixels must remain. For instance, a prompt 400 pixels wide can carry a caption
    // of up to 300.
    QVERIFY2(shown.first().toInt() >= 100, qPrintable(shown.first()));
}

void SerbianInterfaceTest::contextMenusInSerbian()
{
    QWidget window;
    auto* text = new QLineEdit(QStringLiteral("tekst"), &window);
    auto* number = new QSpinBox(&window);
    auto* date = new QDateTimeEdit(QDate(2024, 5, 31), &window);
    window.show();
    // The menus open at screen positions computed from the fields, so the window has to be on the
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList textMenu;
    ContextMenuOf(text, textMenu);
    // Opozovi and its neighbours are expected by name, so an empty or shortened menu fails here
    // before the English check can pass.
    for (const char* entry :
         {"Opozovi", "Ponovi", "Iseci", "Kopiraj", "Nalepi", "Izbriši", "Izaberi sve"})
        QVERIFY2(textMenu.contains(QString::fromUtf8(entry)), qPrintable(textMenu.join('|')));
    QVERIFY2(EnglishIn(textMenu).isEmpty(), qPrintable(EnglishIn(textMenu).join('|')));
    // The casts give both fields one type, as a braced list needs. Spin boxes and date fields add
    // entries for stepping up and down to the usual editing menu, and the stock texts include
    // those as well.
    for (QWidget* field : {static_cast<QWidget*>(number), static_cast<QWidget*>(date)}) {
        QStringList menu;
        ContextMenuOf(field, menu);
        QVERIFY2(menu.contains(QStringLiteral("Kopiraj")), qPrintable(menu.join('|')));
        QVERIFY2(menu.contains(QStringLiteral("Izaberi sve")), qPrintable(menu.join('|')));
        QVERIFY2(EnglishIn(menu).isEmpty(), qPrintable(EnglishIn(menu).join('|')));
    }
}

void SerbianInterfaceTest::ownWindowsInSerbian()
{
    // The database, options and scripted dialogs are handed to the windows below and must outlive
    // them, so they are declared first.
    Database db;
    Options options;
    ScriptedDialogs scripted;
    QTemporaryDir program, local;
    QFile::copy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"),
                program.filePath(QStringLiteral("baza-template.db")));
    // Set before the main window is built, so that the window works in the temporary folder and
    // not in the user's own data.
    qputenv("LOCALAPPDATA", local.path().toUtf8());
    MainWindow main(AppData(program.path()), scripted);
    QVERIFY(main.FormCreate());
    OrderDialog order(1, QStringLiteral("NALOG ZA PRENOS"), db, options, scripted);
    LookupDialog lookup(scripted);
    PurposeCorrectionDialog purpose(scripted);
    ReferenceCorrectionDialog reference(QStringLiteral("Korekcija zaduženja"));
    ClientDialog client(QStringLiteral("Unos novog komitenta"), Client(), scripted);
    PaymentCodeDialog code(QStringLiteral("Unos nove šifre plaćanja"), QString(), QString(),
                           scripted);
    // The windows are of different classes, so the list names QWidget* as its type. Apart from
    // what FormCreate may do, none is shown here; TextsOf reads them in that state too.
    for (QWidget* window : std::initializer_list<QWidget*>{&main, &order, &lookup, &purpose,
                                                           &reference, &client, &code}) {
        // The window's object name goes into the failure text, since one loop checks all seven
        // windows.
        const QStringList english = EnglishIn(TextsOf(window));
        QVERIFY2(english.isEmpty(),
                 qPrintable(window->objectName() + QStringLiteral(": ") + english.join('|')));
    }
    // Reads the caption straight from the button, so unlike the checks above this one would also
    // notice a mnemonic & in it.
    QCOMPARE(order.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(),
             QStringLiteral("U redu"));
}

void SerbianInterfaceTest::calendarsNameMonthsInLatin_data()
{
    // The column name and type must match the QFETCH in the test, which runs once for each row.
    QTest::addColumn<QLocale>("system");
    QTest::newRow("Serbian, which Qt writes in Cyrillic") << QLocale(QStringLiteral("sr_RS"));
    QTest::newRow("Serbian Latin")
        << QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
    // English and German have the same names expected in the calendar, but they swap the number
    // separators: the raw amount 12345000 must read 1,234.50 in the first and 1.234,50 in the
    // second, at 10000 raw units to one.
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

void SerbianInterfaceTest::calendarsNameMonthsInLatin()
{
    QFETCH(QLocale, system);
    // Comes before any window is made, because a widget takes over the default locale when it is
    // created.
    QLocale::setDefault(system);
    // The checks return from this lambda only, so a calendar that fails does not stop the caller.
    // A null calendar is accepted and reported under the name given in where.
    const auto checkCalendar = [](QCalendarWidget* calendar, const char* where) {
        QVERIFY2(calendar, where);
        calendar->setSelectedDate(QDate(2024, 1, 15));
        // January 2024 is put on the page explicitly, so the expected month name does not depend
        // on today's date.
        calendar->setCurrentPage(2024, 1);
        // The month button and the day table are parts of Qt's own calendar and can be reached
        // only by the object names Qt gives them.
        auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY2(month, where);
        QCOMPARE(month->text(), QStringLiteral("januar"));
        auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY2(days, where);
        QStringList names;
        // Row 0 of the day table holds the day names. Looking for pon and ned anywhere in it
        // leaves open which day the week starts with and whether there is a column of week
        // numbers.
        for (int column = 0; column < days->model()->columnCount(); ++column)
            names << days->model()->index(0, column).data().toString();
        QVERIFY2(names.contains(QStringLiteral("pon")), qPrintable(names.join('|')));
        QVERIFY2(names.contains(QStringLiteral("ned")), qPrintable(names.join('|')));
    };

    // The date dialog "Izbor datuma".
    QWidget parent;
    QtUserDialogs dialogs(&parent);
    // Armed before ChooseDate, which does not return until the dialog is closed.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        checkCalendar(modal ? modal->findChild<QCalendarWidget*>() : nullptr, "Izbor datuma");
        // Reached even if a calendar check has failed, so the dialog still closes and the test
        // goes on.
        if (modal)
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    dialogs.ChooseDate(QStringLiteral("Izbor datuma"), QDate(2024, 1, 15));

    // The pop-ups of the order list's "Od dana:" and "Do:".
    QTemporaryDir program, local;
    QFile::copy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"),
                program.filePath(QStringLiteral("baza-template.db")));
    qputenv("LOCALAPPDATA", local.path().toUtf8());
    ScriptedDialogs scripted;
    {
        // The inner block destroys the window before the default locale is changed again and
        // before the temporary folders are removed.
        MainWindow window(AppData(program.path()), scripted);
        QVERIFY(window.FormCreate());
        // calendarWidget() returns null for a field without a calendar pop-up, which checkCalendar
        // reports under the field's name.
        for (const char* name : {"DatumOd", "DatumDo"})
            checkCalendar(window.findChild<QDateTimeEdit*>(QLatin1String(name))->calendarWidget(),
                          name);
        // Numbers keep following the system's regional settings.
        QCOMPARE(FormatAmount(Money::FromRaw(12345000)),
                 QStringLiteral("1") + system.groupSeparator() + QStringLiteral("234") +
                     system.decimalPoint() + QStringLiteral("50"));
    }
    // The default locale holds for the whole process, so the row's locale is replaced by Serbian
    // Latin once its checks are done.
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
}

// Written out instead of QTEST_MAIN, which would create a plain QApplication. The captions, icon
// and Serbian texts are checked on the program's own application class, and it must exist before
// any widget does. The exit code is qExec's result, 0 when all tests pass.
int main(int argc, char** argv)
{
    ZornikApplication app(argc, argv);
    SerbianInterfaceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SerbianInterfaceTest.moc"
