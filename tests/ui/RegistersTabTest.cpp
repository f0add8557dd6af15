// The clients and payment-codes tabs driven as a user would: keys and buttons in the lists, the
// dialogs filled and confirmed, scripted prompts and questions.
#include "core/data/Database.h"
#include "support/ScriptedDialogs.h"
#include "ui/app/MainWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

namespace {
// Gives a test its own program folder with a copy of the template database, and its own
// LOCALAPPDATA. Both folders are deleted with the object, so it must be declared before the
// MainWindow that works in them: locals are destroyed in reverse order, and the window then goes
// first. The environment variable belongs to the whole process and stays set until the next
// Installation overwrites it.
struct Installation {
    QTemporaryDir program;
    QTemporaryDir local;
    Installation()
    {
        QFile::copy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"),
                    program.filePath(QStringLiteral("baza-template.db")));
        qputenv("LOCALAPPDATA", local.path().toUtf8());
    }
};

// Runs the action on the next modal dialog once it is shown.
void WithDialog(std::function<void(QWidget*)> action)
{
    // Must be armed before the key press that opens the dialog, because that call stays in the
    // dialog's event loop until it closes, and the timer fires inside that loop. The action
    // therefore has to end by closing the dialog. It is captured by value since WithDialog has
    // returned by then.
    QTimer::singleShot(0, [action] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failed check returns from this lambda only: the action is skipped and the test
        // function itself runs on.
        QVERIFY(dialog);
        action(dialog);
    });
}

// Looks the field up by object name and replaces its whole text. setText bypasses any validator
// and sends no key events, so checks that depend on real typing use QTest::keyClicks instead.
void Type(QWidget* dialog, const char* field, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(field));
    QVERIFY(edit);
    edit->setText(text);
}

// QAbstractButton covers push buttons and tool buttons alike. click() runs the connected slots
// before it returns, so their messages can be checked on the next line; on a disabled button it
// does nothing.
void Click(QWidget* parent, const char* name)
{
    auto* button = parent->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

QString Query(Database& db, const QString& sql)
{
    Statement q = db.Prepare(sql);
    return q.Next() ? q.Text(0) : QStringLiteral("<none>");
}
} // namespace

// Qt Test runs each private slot as a test. Each one builds its own Installation, ScriptedDialogs
// and MainWindow, so no test sees the rows or answers of another.
class RegistersTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clientWithTwoAccounts();
    void clientTaxAndRegistryNumbersAreChecked();
    void clientSearchAndDelete();
    void paymentCodes();
    void bothRegistersFindSerbianLettersInAnyCase();
};

void RegistersTabTest::clientWithTwoAccounts()
{
    Installation inst;
    ScriptedDialogs dialogs;
    MainWindow window(AppData(inst.program.path()), dialogs);
    QVERIFY(window.FormCreate());
    window.show();
    window.findChild<QTabWidget*>("Stranice")->setCurrentIndex(0);
    auto* list = window.findChild<QTableView*>("ListaPlatioca");

    // The scripted answers are laid out before the dialog opens. The two texts serve the account
    // prompts and end up in lista_rn in this order.
    dialogs.Answer(QStringLiteral("160-0000000012345-95"));
    dialogs.Answer(QStringLiteral("205-111-22"));
    dialogs.Answer(true);
    WithDialog([&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Unos novog komitenta"));
        // The refused OK must leave the dialog open, since the steps below go on filling the same
        // widget.
        Click(dialog, "OK"); // no name yet
        QCOMPARE(dialogs.messages.last().text, QStringLiteral("Niste uneli naziv!"));
        Type(dialog, "naziv", QStringLiteral("Petrović DOO"));
        Type(dialog, "mesto", QStringLiteral("Beograd"));
        Click(dialog, "DodajRacun");
        Click(dialog, "DodajRacun");
        auto* accounts = dialog->findChild<QComboBox*>("br_racuna");
        QCOMPARE(accounts->count(), 2);
        // Adding a second account does not move the choice away from the first one.
        QCOMPARE(accounts->currentIndex(), 0);
        // setCurrentIndex does not emit activated, which Qt sends only when the user picks an
        // entry, so the signal is emitted by hand to make the choice count as the user's.
        accounts->setCurrentIndex(1);
        Q_EMIT accounts->activated(1);
        Click(dialog, "OK");
    });
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Insert);
    // lista_rn holds the accounts with a CR LF after each, the last included; id_rn is the
    // zero-based position of the current one and br_rn repeats its text. With the second of two
    // accounts chosen, that gives 1 and 205-111-22.
    QCOMPARE(Query(window.Connection(),
                   "SELECT lista_rn || '|' || id_rn || '|' || br_rn FROM komitenti"),
             QStringLiteral("160-0000000012345-95\r\n205-111-22\r\n|1|205-111-22"));
    QCOMPARE(list->model()->rowCount(), 1);
    // Column 4 of the list shows the current account, the same value as br_rn.
    QCOMPARE(list->model()->index(0, 4).data().toString(), QStringLiteral("205-111-22"));

    // Deleting the current, last account leaves none current.
    list->selectRow(0);
    dialogs.Answer(true);
    WithDialog([&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Korekcija podataka komitenta"));
        Click(dialog, "ObrisiRacun");
        Click(dialog, "OK");
    });
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(dialogs.dialogCaptions.last(), QStringLiteral("Provera"));
    QCOMPARE(dialogs.questionKinds.last(), UserDialogs::QuestionKind::WarningNoOk);
    // The first account stays in lista_rn with its line end, yet it does not become current in
    // place of the deleted one: id_rn is -1 and br_rn is empty.
    QCOMPARE(Query(window.Connection(),
                   "SELECT lista_rn || '|' || id_rn || '|' || br_rn FROM komitenti"),
             QStringLiteral("160-0000000012345-95\r\n|-1|"));
    QCOMPARE(list->model()->index(0, 4).data().toString(), QString());
}

// Typed key by key, with the blanks a paste brings; a wrong control digit or length is refused
// with the field in focus, and nothing is stored until both are right.
void RegistersTabTest::clientTaxAndRegistryNumbersAreChecked()
{
    Installation inst;
    ScriptedDialogs dialogs;
    MainWindow window(AppData(inst.program.path()), dialogs);
    QVERIFY(window.FormCreate());
    window.show();
    window.findChild<QTabWidget*>("Stranice")->setCurrentIndex(0);
    auto* list = window.findChild<QTableView*>("ListaPlatioca");
    WithDialog([&](QWidget* dialog) {
        Type(dialog, "naziv", QStringLiteral("Petrović DOO"));
        auto* pib = dialog->findChild<QLineEdit*>("pib");
        auto* registry = dialog->findChild<QLineEdit*>("mb");
        // Differs from the accepted number 104052135 in the last digit only, so the refusal comes
        // from the control digit and not from the length.
        QTest::keyClicks(pib, QStringLiteral("104052136"));
        Click(dialog, "OK");
        QCOMPARE(dialogs.messages.last().text,
                 QStringLiteral("Kontrolna cifra PIB-a nije ispravna. Proverite ceo PIB."));
        QVERIFY(dialog->isVisible());
        // After a refusal the whole number is selected, so the user's next key would replace it.
        QCOMPARE(pib->selectedText(), QStringLiteral("104052136"));
        // End drops that selection first; without it Backspace would erase all nine digits instead
        // of the wrong 6.
        QTest::keyClick(pib, Qt::Key_End);
        QTest::keyClick(pib, Qt::Key_Backspace);
        // The blank typed after the 5 must not reach the database: the stored value below is
        // 104052135.
        QTest::keyClicks(pib, QStringLiteral("5 "));
        // Seven digits, one short. Adding the 5 at the end makes 07012345, which is stored with
        // its leading zero.
        QTest::keyClicks(registry, QStringLiteral("0701234"));
        Click(dialog, "OK");
        QCOMPARE(dialogs.messages.last().text,
                 QStringLiteral("Matični broj mora imati tačno 8 cifara."));
        QTest::keyClick(registry, Qt::Key_End);
        QTest::keyClicks(registry, QStringLiteral("5"));
        Click(dialog, "OK");
    });
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Insert);
    QCOMPARE(Query(window.Connection(), "SELECT pib || '|' || mb FROM komitenti"),
             QStringLiteral("104052135|07012345"));

    list->selectRow(0);
    WithDialog([&](QWidget* dialog) {
        QCOMPARE(dialog->findChild<QLineEdit*>("pib")->text(), QStringLiteral("104052135"));
        QCOMPARE(dialog->findChild<QLineEdit*>("mb")->text(), QStringLiteral("07012345"));
        // Emptying the field is allowed and clears the stored number, while the registry number
        // keeps its value.
        Type(dialog, "pib", QString());
        Click(dialog, "OK");
    });
    QTest::keyClick(list, Qt::Key_Return);
    // quote() turns an SQL NULL into the word NULL. Without it the concatenation would itself be
    // NULL, and a cleared number could not be told from an empty string.
    QCOMPARE(Query(window.Connection(), "SELECT quote(pib) || '|' || mb FROM komitenti"),
             QStringLiteral("NULL|07012345"));
}

void RegistersTabTest::clientSearchAndDelete()
{
    Installation inst;
    ScriptedDialogs dialogs;
    MainWindow window(AppData(inst.program.path()), dialogs);
    QVERIFY(window.FormCreate());
    // Alfa's second account, 999-77, stands only in lista_rn, while br_rn holds 111. The search
    // below can therefore find the client only by looking through the whole list of accounts.
    window.Connection().ExecuteScript(
        "INSERT INTO komitenti (naziv, lista_rn, id_rn, br_rn) VALUES "
        "('Alfa', '111\r\n999-77\r\n', 0, '111'), ('Beta', '', -1, ''), ('Gama', '', -1, '')");
    window.show();
    window.findChild<QTabWidget*>("Stranice")->setCurrentIndex(0);
    auto* list = window.findChild<QTableView*>("ListaPlatioca");
    QCOMPARE(list->model()->rowCount(), 3);
    window.findChild<QLineEdit*>("FindPlatioca")->setText("999-77");
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("Alfa"));
    window.findChild<QLineEdit*>("FindPlatioca")->clear();

    QTest::keyClick(list, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 3);
    list->clearSelection();
    // Rows 0 and 2 are selected with a gap between them. Once row 0 is gone, Gama moves from row 2
    // to row 1, so a deletion that used the old positions one after another would miss it; Beta
    // must be the one that stays.
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->select(list->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A refused question deletes nothing and keeps the selection, because the second Delete
    // removes the same two rows without selecting them again.
    dialogs.Answer(false);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(list->model()->rowCount(), 3);
    dialogs.Answer(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(dialogs.questions.last(),
             QStringLiteral("Sigurno želite obrisati selektovanu stavku?"));
    QCOMPARE(dialogs.questionKinds.last(), UserDialogs::QuestionKind::Warning);
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(Query(window.Connection(), "SELECT group_concat(naziv) FROM komitenti"),
             QStringLiteral("Beta"));
}

void RegistersTabTest::paymentCodes()
{
    Installation inst;
    ScriptedDialogs dialogs;
    MainWindow window(AppData(inst.program.path()), dialogs);
    QVERIFY(window.FormCreate());
    window.show();
    window.findChild<QTabWidget*>("Stranice")->setCurrentIndex(1);
    auto* list = window.findChild<QTreeWidget*>("ListaSifPl");
    // A new install starts with the standard codes.
    QCOMPARE(list->topLevelItemCount(), 11);

    // Filled inside the action and checked after the key press. A check that fails inside the
    // action returns from it at once, before the last OK that closes the dialog.
    bool keptOpen = false;
    QString keptText;
    WithDialog([&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Unos nove šifre plaćanja"));
        Type(dialog, "sifra", "x1");
        Click(dialog, "OK");
        QCOMPARE(dialogs.messages.last().text, QStringLiteral("Šifra plaćanja mora biti broj!"));
        QCOMPARE(dialogs.messages.last().icon, UserDialogs::Icon::Warning);
        // The checks come in a fixed order: first that the code is a number, then that there is a
        // description, and last that the code is not yet taken.
        Type(dialog, "sifra", "0221");
        Click(dialog, "OK");
        QCOMPARE(dialogs.messages.last().text, QStringLiteral("Morate uneti opis plaćnja!"));
        Type(dialog, "opis", QStringLiteral("Promet robe i usluga"));
        // A code that exists: said, and the dialog keeps what was typed.
        Click(dialog, "OK");
        // Codes are compared as numbers: the typed 0221 meets the existing 221, and the message
        // names it without the zero.
        QCOMPARE(dialogs.messages.last().text, QStringLiteral("Šifra plaćanja 221 već postoji."));
        keptOpen = dialog->isVisible();
        keptText = dialog->findChild<QLineEdit*>("opis")->text();
        Type(dialog, "sifra", "0321");
        Click(dialog, "OK");
    });
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Insert);
    QVERIFY(keptOpen);
    QCOMPARE(keptText, QStringLiteral("Promet robe i usluga"));
    QCOMPARE(list->topLevelItemCount(), 12);
    // The new code is appended after the eleven standard ones, so it has index 11. The list shows
    // it as typed, 0321, while the table holds the number 321.
    QTreeWidgetItem* added = list->topLevelItem(11);
    QCOMPARE(added->text(0), QStringLiteral("0321"));
    QCOMPARE(Query(window.Connection(), "SELECT sifra FROM sifre_placanja WHERE sifra>300"),
             QStringLiteral("321"));

    list->setCurrentItem(added);
    WithDialog([&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Korekcija podataka"));
        Type(dialog, "sifra", "322");
        Click(dialog, "OK");
    });
    QTest::keyClick(list, Qt::Key_Return);
    // group_concat joins all codes above 300, so the result also proves that the correction
    // changed the row and did not add a second one.
    QCOMPARE(Query(window.Connection(),
                   "SELECT group_concat(sifra || ':' || opis) FROM sifre_placanja WHERE sifra>300"),
             QStringLiteral("322:Promet robe i usluga"));
    // The same item pointer is read again: the correction updates the item in place instead of
    // rebuilding the list, which would leave the pointer dangling.
    QCOMPARE(added->text(0), QStringLiteral("322"));

    dialogs.Answer(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(dialogs.questionKinds.last(), UserDialogs::QuestionKind::Warning);
    QCOMPARE(list->topLevelItemCount(), 11);
    QCOMPARE(Query(window.Connection(), "SELECT count(*) FROM sifre_placanja"),
             QStringLiteral("11"));
}

// Types as a user would: letters outside ASCII arrive as text events.
void TypeKeys(QWidget* field, const QString& text)
{
    field->setFocus();
    for (const QChar ch : text) {
        // For example p (112) goes out as an ordinary key click, while č (269) has no key of its
        // own here and is sent as an event that carries only the text.
        if (ch.unicode() < 127)
            QTest::keyClick(field, static_cast<char>(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void RegistersTabTest::bothRegistersFindSerbianLettersInAnyCase()
{
    Installation inst;
    ScriptedDialogs dialogs;
    MainWindow window(AppData(inst.program.path()), dialogs);
    QVERIFY(window.FormCreate());
    // Names and towns mix upper and lower case on purpose of the search: SQLite's own LIKE ignores
    // case only for ASCII letters, so ć would not match Ć by it. The standard codes are removed so
    // that each code case has a single match.
    window.Connection().ExecuteScript(QString::fromUtf8(
        "INSERT INTO komitenti (naziv, mesto, lista_rn, id_rn, br_rn) VALUES "
        "('PETROVIĆ MARKO', 'ŠABAC', '', -1, ''), ('Jovanović', 'Čačak', '', -1, ''),"
        "('Nikolić_1', 'Niš', '', -1, ''); DELETE FROM sifre_placanja;"
        "INSERT INTO sifre_placanja (sifra, opis) VALUES (221, 'PROMET ROBE I USLUGA'),"
        "(253, 'Uplata javnih prihoda izuzev poreza i doprinosa'), (289, 'Ostale transakcije "
        "ŽIRO')"));
    window.show();
    auto* pages = window.findChild<QTabWidget*>("Stranice");

    pages->setCurrentIndex(0);
    auto* clients = window.findChild<QTableView*>("ListaPlatioca");
    auto* findClient = window.findChild<QLineEdit*>("FindPlatioca");
    const auto clientNames = [clients] {
        QStringList names;
        for (int row = 0; row < clients->model()->rowCount(); ++row)
            names << clients->model()->index(row, 1).data().toString();
        return names;
    };
    // The search covers name and town, and takes % for any run of characters and _ for exactly
    // one. So ović%ar matches the OVIĆ MAR in PETROVIĆ MARKO, and ni_olić matches Nikolić with _
    // standing for the k.
    const struct {
        const char* typed;
        const char* found;
    } clientCases[] = {
        {"petrović", "PETROVIĆ MARKO"}, {"čačak", "Jovanović"},        {"šabac", "PETROVIĆ MARKO"},
        {"PETROVIĆ", "PETROVIĆ MARKO"}, {"ović%ar", "PETROVIĆ MARKO"}, {"ni_olić", "Nikolić_1"},
    };
    for (const auto& c : clientCases) {
        findClient->clear();
        TypeKeys(findClient, QString::fromUtf8(c.typed));
        // Compares the whole list, so an extra client fails the case just as a wrong one does.
        QCOMPARE(clientNames(), QStringList{QString::fromUtf8(c.found)});
    }

    pages->setCurrentIndex(1);
    auto* codes = window.findChild<QTreeWidget*>("ListaSifPl");
    auto* findCode = window.findChild<QLineEdit*>("FindSifPl");
    // The code itself is searched as well as the description: 2_3 matches 253, but neither 221 nor
    // 289.
    const struct {
        const char* typed;
        const char* found;
    } codeCases[] = {{"promet", "221"}, {"žiro", "289"}, {"javnih%poreza", "253"}, {"2_3", "253"}};
    for (const auto& c : codeCases) {
        findCode->clear();
        TypeKeys(findCode, QString::fromUtf8(c.typed));
        // Checked first because topLevelItem(0) is null in an empty list, and the next line would
        // read through it.
        QCOMPARE(codes->topLevelItemCount(), 1);
        QCOMPARE(codes->topLevelItem(0)->text(0), QString::fromUtf8(c.found));
    }
}

// Supplies main() with a QApplication. The .moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(RegistersTabTest)
#include "RegistersTabTest.moc"
