// The main window's start-up and shut-down: data folder, database from the template, settings
// round trip, the options tab's behaviour, and the single instance of the real program.
#include "ui/app/MainWindow.h"
#include "core/data/Database.h"
#include "core/data/DbBackup.h"
#include "core/data/IniFile.h"
#include "core/data/StoredDate.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredOrders.h"
#include "ui/app/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {
// A program folder with the shipped template, and an empty LOCALAPPDATA.
struct Installation {
    // Both folders delete themselves with their contents when the struct is destroyed. The tests
    // declare it before the window, so the window goes first and its closing writes still find the
    // data folder.
    QTemporaryDir program;
    QTemporaryDir local;
    explicit Installation(bool withTemplate = true)
    {
        // Without the template the program folder stays empty, which is the state
        // missingDatabaseEndsWithMessage needs.
        if (withTemplate)
            QFile::copy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"),
                        program.filePath(QStringLiteral("baza-template.db")));
        // The variable belongs to the whole process and is not put back. Each new Installation
        // points it at its own folder, so build the Installation before the window and do not use
        // two side by side.
        qputenv("LOCALAPPDATA", local.path().toUtf8());
    }
    AppData Paths() const { return AppData(program.path()); }
    // The expected path is spelled out here instead of being asked from AppData, so a change of
    // the folder layout shows up as a failing test. It ends in a slash because callers append bare
    // file names.
    QString DataFolder() const { return local.path() + QStringLiteral("/Qelvo/ZORNIK APP/data/"); }
};

// Runs action on the next modal dialog once it is shown; records its caption.
void OnModal(std::function<void(QDialog*)> action, QString* caption, int attempts = 50)
{
    // The timer fires once an event loop runs, and for a modal dialog that is the dialog's own
    // loop. The caller therefore arms OnModal first and clicks the opening button afterwards; the
    // other way round the click would block with nobody to close the dialog. action and caption
    // are captured by value, but the string behind caption must still exist when the timer fires.
    QTimer::singleShot(0, [action, caption, attempts] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            // With the default of 50 the dialog is looked for at most 51 times, counting down from
            // 50 to 0. After that the helper gives up silently and the caption keeps its old
            // value, which the caller's comparison then reports.
            if (attempts > 0)
                OnModal(action, caption, attempts - 1);
            return;
        }
        *caption = dialog->windowTitle();
        // The action runs after the caption is stored because it may close the dialog.
        action(dialog);
    });
}

template <typename T> T* Find(QWidget& window, const char* name)
{
    // The search goes through all descendants and needs both the type and the object name to
    // match, so renaming a widget or changing its class breaks the tests that ask for it.
    T* widget = window.findChild<T*>(QLatin1String(name));
    // qFatal ends the whole test program. Returning null would instead crash later, at a place
    // that does not tell which name was wrong.
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}
} // namespace

// Qt Test runs the private slots in the order they are declared. Window tests share no object with
// one another: each builds its own Installation, ScriptedDialogs and MainWindow.
class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartCreatesDatabaseAndWritesSettings();
    void existingSettingsKeepTheirDefaults();
    void ownFirmIsPickedFromTheClients();
    void missingDatabaseEndsWithMessage();
    void settingsRoundTrip();
    void startupReadsTheListOnce();
    void marginsFollowPaperKind();
    void printerKindAdaptsTab();
    void helpAndCaption();
    void helpWithoutPdfViewerSaysSo();
    void windowAsTheUserSeesIt();
    void secondStartEndsAtOnce();
};

void MainWindowTest::firstStartCreatesDatabaseAndWritesSettings()
{
    // The window lives in an inner block because the settings are written only when it goes away.
    // The checks inside the block look at the running window, those after it at the file left
    // behind.
    Installation inst;
    ScriptedDialogs dialogs;
    {
        MainWindow window(inst.Paths(), dialogs);
        // FormCreate opens or creates the database and must succeed before show(). QVERIFY leaves
        // the test at once on failure, so nothing below works with a window that has no database.
        QVERIFY(window.FormCreate());
        window.show();
        QVERIFY(QFileInfo::exists(inst.DataFolder() + "baza.db"));
        // A new install: the orders tab, orders of every day of this year listed, exported
        // orders moved to "U banci", accounts checked, the payment codes ready.
        QCOMPARE(Find<QTabWidget>(window, "Stranice")->currentIndex(), 2);
        QCOMPARE(Find<QComboBox>(window, "NalogVrste")->count(), 3);
        QCOMPARE(Find<QComboBox>(window, "NalogVrste")->currentText(),
                 QStringLiteral("NALOG ZA PRENOS"));
        QCOMPARE(Find<QComboBox>(window, "NalogStatus")->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>(window, "OpcijeOnPrintStatus")->currentIndex(), 1);
        QCOMPARE(Find<QComboBox>(window, "OpcijeOnExportStatus")->currentText(),
                 QStringLiteral("U banci"));
        QVERIFY(!Find<QCheckBox>(window, "BezDatuma")->isChecked());
        // The expected period is worked out from today's date: a run in 2024 expects 1 January
        // 2024 to 31 December 2024.
        const int year = QDate::currentDate().year();
        QCOMPARE(Find<QDateTimeEdit>(window, "DatumOd")->date(), QDate(year, 1, 1));
        QCOMPARE(Find<QDateTimeEdit>(window, "DatumDo")->date(), QDate(year, 12, 31));
        QVERIFY(Find<QCheckBox>(window, "AutoKorekcijaRN")->isChecked());
        // Count, lowest and highest code come from one query and pin down the filled register
        // without listing it. The statement is declared after the window and so is destroyed
        // before the connection it uses.
        Statement codes = window.Connection().Prepare(
            "SELECT count(*), min(sifra), max(sifra) FROM sifre_placanja");
        QVERIFY(codes.Next());
        QCOMPARE(codes.Integer(0), 11);
        QCOMPARE(codes.Integer(1), 120);
        QCOMPARE(codes.Integer(2), 290);
        QVERIFY(dialogs.messages.isEmpty());
        // Nothing may be saved while the window is still open. A missing file and a file without
        // ActivePage both pass, since the empty default has size 0.
        QVERIFY(!QFileInfo::exists(inst.DataFolder() + "Opcije.ini") ||
                !IniFile(inst.DataFolder() + "Opcije.ini")
                     .ReadString("Program", "ActivePage", {})
                     .size());
    }
    const IniFile ini(inst.DataFolder() + "Opcije.ini");
    const char* programKeys[] = {"ActivePage",       "Width",
                                 "Height",           "WS",
                                 "AutoFil",          "BezDatuma",
                                 "id_vrste",         "id_statusa",
                                 "id_onprintstatus", "id_onexportstatus",
                                 "BrKopija",         "IdFirmeDef",
                                 "IdJediniceDef",    "idBankaPMDef"};
    // A missing key returns the default "#", while a written key passes even if its value is
    // empty. The loop thus checks that the key exists, not what it holds, and names the one that
    // failed.
    for (const char* key : programKeys)
        QVERIFY2(!ini.ReadString("Program", key, "#").startsWith('#'), key);
    const char* optionsKeys[] = {"PrinterVir",
                                 "PrinterVirTip",
                                 "valuta",
                                 "sifPlUplata",
                                 "sifPlPrenos",
                                 "sifPlEFaktura",
                                 "PapirTip",
                                 "PapirVel",
                                 "PapirOrent",
                                 "PlatilacPrimalac",
                                 "BlankoNalog",
                                 "BrKopijaNaloga",
                                 "AutoKorekcijaRN",
                                 "StampajIpsQr",
                                 "VrstaPismaMatricniLatinica",
                                 "VrstaPismaMatricniCirilica"};
    for (const char* key : optionsKeys)
        QVERIFY2(!ini.ReadString("Opcije", key, "#").startsWith('#'), key);
    // The defaults of these reads differ from the expected values, -1 for numbers and the opposite
    // value for booleans, so a key that was not written cannot pass by accident.
    QCOMPARE(ini.ReadInteger("Program", "ActivePage", -1), 2);
    QCOMPARE(ini.ReadInteger("Program", "id_onexportstatus", -1), 1);
    QCOMPARE(ini.ReadBool("Program", "BezDatuma", true), false);
    QCOMPARE(ini.ReadBool("Opcije", "AutoKorekcijaRN", false), true);
    QCOMPARE(ini.ReadInteger("Opcije", "PapirVel", -1), 27);
    QCOMPARE(ini.ReadString("Opcije", "valuta", {}), QStringLiteral("RSD"));
}

// A settings file that exists is read as it is: a key it lacks keeps its old default, and the
// register of an existing database is not filled.
void MainWindowTest::existingSettingsKeepTheirDefaults()
{
    Installation inst;
    // The window has not run yet, so the data folder must be made by hand before the database and
    // the settings file can be placed in it.
    QDir().mkpath(inst.DataFolder());
    // Copying the template beforehand makes the start find an existing database, which must not be
    // treated as a new install.
    CreateVerifiedCopy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"),
                       inst.DataFolder() + "baza.db");
    // A single unrelated key is enough to make the settings file exist. Everything checked below
    // is missing from it and shows the default for a missing key.
    IniFile(inst.DataFolder() + "Opcije.ini").WriteInteger("Program", "Width", 900);
    ScriptedDialogs dialogs;
    MainWindow window(inst.Paths(), dialogs);
    QVERIFY(window.FormCreate());
    window.show();
    // These values differ on purpose from those of a new install in
    // firstStartCreatesDatabaseAndWritesSettings: tab 4 instead of 2, "Bez datuma" checked instead
    // of clear, export status 2 instead of 1, account correction off instead of on.
    QCOMPARE(Find<QTabWidget>(window, "Stranice")->currentIndex(), 4);
    QVERIFY(Find<QCheckBox>(window, "BezDatuma")->isChecked());
    QCOMPARE(Find<QComboBox>(window, "OpcijeOnExportStatus")->currentIndex(), 2);
    QVERIFY(!Find<QCheckBox>(window, "AutoKorekcijaRN")->isChecked());
    Statement codes = window.Connection().Prepare("SELECT count(*) FROM sifre_placanja");
    QVERIFY(codes.Next());
    // The 11 payment codes of a new install are absent here: the register stays as empty as it was
    // copied.
    QCOMPARE(codes.Integer(0), 0);
}

// "Moja firma" is chosen from the clients by name, not typed as an id the list never shows.
void MainWindowTest::ownFirmIsPickedFromTheClients()
{
    Installation inst;
    ScriptedDialogs dialogs;
    MainWindow window(inst.Paths(), dialogs);
    QVERIFY(window.FormCreate());
    // The clients go in after FormCreate, which opens the connection, and before show(). The firm
    // picked later is the second row, so a result that fell back to the first client would be
    // noticed.
    window.Connection().ExecuteScript(
        "INSERT INTO komitenti (naziv, mesto, adresa, br_rn, ptt) VALUES "
        "('Prva firma', 'Beograd', 'Ulica 1', '160-1-1', 11000),"
        "('Moja radnja', 'Novi Sad', 'Ulica 2', '160-2-2', 21000)");
    window.show();
    auto* name = Find<QLineEdit>(window, "MojaFirma");
    QCOMPARE(name->text(), QStringLiteral("(prvi komitent u registru)"));
    QString caption;
    OnModal(
        [](QDialog* lookup) {
            auto* filter = lookup->findChild<QLineEdit*>("FilterText");
            // "radnja" occurs only in the second client's name, so the filter leaves one row for
            // the button to take.
            QTest::keyClicks(filter, "radnja");
            lookup->findChild<QPushButton*>("BitBtn1")->click();
        },
        &caption);
    // click() returns only when the lookup has closed, so the caption and the name can be compared
    // right after it.
    Find<QPushButton>(window, "MojaFirmaIzbor")->click();
    QCOMPARE(caption, QStringLiteral("MOJA FIRMA"));
    QCOMPARE(name->text(), QStringLiteral("Moja radnja"));
    // The id is read back by name instead of being assumed. The field shows the name while the
    // options hold the id, and both must point to the same client.
    Statement id =
        window.Connection().Prepare("SELECT id FROM komitenti WHERE naziv='Moja radnja'");
    QVERIFY(id.Next());
    QCOMPARE(window.CurrentOptions().MojaFirma, id.Integer(0));
}

void MainWindowTest::missingDatabaseEndsWithMessage()
{
    // There is neither a template nor a database, so FormCreate has nothing to open or copy.
    Installation inst(false);
    ScriptedDialogs dialogs;
    MainWindow window(inst.Paths(), dialogs);
    // A false result is the sign to stop, so the window is not shown. The user has been told
    // exactly once by then, and no database file is left behind.
    QVERIFY(!window.FormCreate());
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, UserDialogs::Icon::Plain);
    QCOMPARE(dialogs.messages[0].text,
             QStringLiteral("Dogodila se greška prilikom otvaranja baze, program će biti ugašen!"));
    QVERIFY(!QFileInfo::exists(inst.DataFolder() + "baza.db"));
}

void MainWindowTest::settingsRoundTrip()
{
    Installation inst;
    QDir().mkpath(inst.DataFolder());
    // This one object writes the starting values, then reads what the window has written, both
    // while it is open and after it is gone. The test depends on its reads following the file's
    // current content.
    IniFile ini(inst.DataFolder() + "Opcije.ini");
    ini.WriteInteger("Program", "ActivePage", 9); // out of range: the orders tab stays
    ini.WriteInteger("Program", "IdFirmeDef", 17);
    ini.WriteInteger("Program", "id_statusa", 2);
    ini.WriteInteger("Program", "id_onprintstatus", 7); // out of range: becomes 0
    ini.WriteBool("Program", "AutoFil", false);
    ini.WriteBool("Program", "BezDatuma", false);
    ini.WriteInteger("Opcije", "PrinterVir", 5);
    ini.WriteInteger("Opcije", "PapirVel", 9);
    ini.WriteString("Opcije", "valuta", "EUR");
    ini.WriteBool("Opcije", "StampajIpsQr", true);
    ini.WriteString("Backup", "RetentionDays", "14");

    ScriptedDialogs dialogs;
    {
        MainWindow window(inst.Paths(), dialogs);
        QVERIFY(window.FormCreate());
        window.show();
        // The stored page 9 ends on tab 2, whereas a missing key ends on tab 4, as
        // existingSettingsKeepTheirDefaults shows.
        QCOMPARE(Find<QTabWidget>(window, "Stranice")->currentIndex(), 2);
        QCOMPARE(Find<QComboBox>(window, "NalogStatus")->currentIndex(), 2);
        QCOMPARE(Find<QComboBox>(window, "OpcijeOnPrintStatus")->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>(window, "PapirVel")->currentText(),
                 QStringLiteral("A4 210 x 297 mm"));
        QCOMPARE(Find<QComboBox>(window, "PapirVel")->count(), 117);
        // The stored 14 comes up as "30 dana".
        QCOMPARE(Find<QComboBox>(window, "BackupRetentionCombo")->currentText(),
                 QStringLiteral("30 dana"));
        QVERIFY(!Find<QCheckBox>(window, "AutoFil")->isChecked());
        QVERIFY(!Find<QCheckBox>(window, "BezDatuma")->isChecked());
        QVERIFY(Find<QCheckBox>(window, "StampajIpsQr")->isChecked());
        QCOMPARE(Find<QSpinBox>(window, "Limit")->value(), -1);

        // Each of these changes moves a control away from the state it started in, so the values
        // read after the block can only come from the save.
        Find<QComboBox>(window, "PapirOrent")->setCurrentIndex(1);
        Find<QCheckBox>(window, "BlankoNalog")->setChecked(false);
        Find<QTabWidget>(window, "Stranice")->setCurrentIndex(3);
        window.resize(900, 700);
        // The retention is written at once when the user picks it.
        auto* retention = Find<QComboBox>(window, "BackupRetentionCombo");
        retention->setCurrentIndex(3);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends the signal itself. Entry 3 is stored as 0.
        Q_EMIT retention->activated(3);
        QCOMPARE(ini.ReadInteger("Backup", "RetentionDays", -1), 0);
    }
    // The window is gone now and has saved its state. IdFirmeDef comes back as the 17 it was
    // given, id_onprintstatus as the corrected 0, and the size as the 900 x 700 set by resize.
    QCOMPARE(ini.ReadInteger("Program", "ActivePage", -1), 3);
    QCOMPARE(ini.ReadInteger("Program", "IdFirmeDef", -1), 17);
    QCOMPARE(ini.ReadInteger("Program", "id_onprintstatus", -1), 0);
    QCOMPARE(ini.ReadInteger("Program", "Width", -1), 900);
    QCOMPARE(ini.ReadInteger("Program", "Height", -1), 700);
    QCOMPARE(ini.ReadBool("Program", "WS", true), false);
    QCOMPARE(ini.ReadBool("Program", "BezDatuma", true), false);
    QCOMPARE(ini.ReadInteger("Opcije", "PapirOrent", -1), 1);
    QCOMPARE(ini.ReadBool("Opcije", "BlankoNalog", true), false);
    QCOMPARE(ini.ReadString("Opcije", "valuta", {}), QStringLiteral("EUR"));
    // The stored 5 must not survive. Both 0 and -1 are accepted, and -1 is also what a missing key
    // would give.
    QVERIFY2(ini.ReadInteger("Opcije", "PrinterVir", -1) <= 0,
             "a printer beyond the list is not kept");
}

// The start-up steps (tab, filter, the "Bez datuma" box) may each load the order list; it is
// read once and shows the rows of the last load the steps ask for.
void MainWindowTest::startupReadsTheListOnce()
{
    // The box is checked in both cases, so the row count is what tells which load came last: 2 for
    // the undated orders, 3 for the dated ones.
    const struct {
        bool autoFilter;
        int rows; // three dated orders, two without a date
    } cases[] = {{true, 2}, {false, 3}};
    for (const auto& c : cases) {
        Installation inst;
        QDir().mkpath(inst.DataFolder());
        const QString database = inst.DataFolder() + "baza.db";
        CreateVerifiedCopy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"), database);
        {
            // The inner block closes this connection before the window opens the same file.
            Database db;
            db.Open(database);
            // Three orders of today, two without a date.
            for (int i = 0; i < 5; ++i)
                test::InsertStoredOrder(
                    db,
                    {{OrderField::Kind, 1},
                     {OrderField::Payer, "A"},
                     {OrderField::Recipient, "B"},
                     {OrderField::Amount, 10},
                     {OrderField::Currency, "RSD"},
                     {OrderField::IssueDate,
                      i < 3 ? QVariant(StoredDate::ToJulianDay(QDate::currentDate())) : QVariant()},
                     {OrderField::Status, 1},
                     {OrderField::Deleted, 0}});
        }
        IniFile ini(inst.DataFolder() + "Opcije.ini");
        ini.WriteInteger("Program", "ActivePage", 2);
        ini.WriteBool("Program", "AutoFil", c.autoFilter);
        ini.WriteBool("Program", "BezDatuma", true);

        ScriptedDialogs dialogs;
        MainWindow window(inst.Paths(), dialogs);
        QVERIFY(window.FormCreate());
        QAbstractItemModel* list = Find<QTableView>(window, "ListaNalogPrenos")->model();
        // The spy is attached after FormCreate and before show(), so it counts just the loads
        // caused by showing the window. The model is fetched once and must remain the view's model
        // through the start.
        QSignalSpy loads(list, &QAbstractItemModel::modelReset);
        window.show();
        // A model reset stands for one reading of the list. Two start-up steps that each loaded it
        // would give 2 here even if the rows came out right.
        QCOMPARE(loads.count(), 1);
        QCOMPARE(list->rowCount(), c.rows);
        QVERIFY(Find<QCheckBox>(window, "BezDatuma")->isChecked());
        QVERIFY(Find<QLabel>(window, "StatusNaloziPanel")
                    ->text()
                    .startsWith(QStringLiteral("Izabrano naloga: 0/%1").arg(c.rows)));
    }
}

void MainWindowTest::marginsFollowPaperKind()
{
    Installation inst;
    ScriptedDialogs dialogs;
    MainWindow window(inst.Paths(), dialogs);
    QVERIFY(window.FormCreate());
    window.show();
    auto* kind = Find<QComboBox>(window, "PapirTip");
    auto* top = Find<QSpinBox>(window, "MariginaTop");
    auto* left = Find<QSpinBox>(window, "MariginaLeft");
    auto* line = Find<QCheckBox>(window, "PrikazLinije");
    // These are the starting values of paper kind 0: 30 and 40 without the line. Kind 1 below has
    // 20 and 0 with the line.
    QCOMPARE(top->value(), 30);
    QCOMPARE(left->value(), 40);
    QVERIFY(!line->isChecked());

    top->setValue(77); // typed, not saved
    kind->setCurrentIndex(1);
    QCOMPARE(top->value(), 20);
    QCOMPARE(left->value(), 0);
    QVERIFY(line->isChecked());
    // Going back to kind 0 loads its margins again, so the unsaved 77 is replaced by 30.
    kind->setCurrentIndex(0);
    QCOMPARE(top->value(), 30);

    top->setValue(35);
    // The button saves the margins of the kind on display. The key ends in the list index plus
    // one, so kind 0 is written to MariginaTop1 and MariginaLeft1.
    Find<QToolButton>(window, "SpeedButton1")->click();
    const IniFile ini(window.Folders().SettingsFile());
    QCOMPARE(ini.ReadInteger("Opcije", "MariginaTop1", -1), 35);
    QCOMPARE(ini.ReadInteger("Opcije", "MariginaLeft1", -1), 40);
    // The default "#" coming back means that the other kind's key was not written.
    QVERIFY(ini.ReadString("Opcije", "MariginaTop2", "#") == "#");
}

void MainWindowTest::printerKindAdaptsTab()
{
    Installation inst;
    ScriptedDialogs dialogs;
    MainWindow window(inst.Paths(), dialogs);
    QVERIFY(window.FormCreate());
    window.show();
    // isVisible() is false for anything on a tab that is not current. Without this switch the "not
    // visible" checks would pass whatever the printer kind did.
    Find<QTabWidget>(window, "Stranice")->setCurrentIndex(3);
    auto* printerKind = Find<QComboBox>(window, "StampacVirTip");
    printerKind->setCurrentIndex(0);
    QVERIFY(!Find<QCheckBox>(window, "StampajIpsQr")->isEnabled());
    QVERIFY(!Find<QGroupBox>(window, "GroupBox2")->isVisible());
    QVERIFY(!Find<QComboBox>(window, "PapirTip")->isVisible());
    QVERIFY(Find<QGroupBox>(window, "VrstaPismaPanel")->isVisible());
    // The second kind turns each checked state round: the QR box is enabled, GroupBox2 is shown
    // and the font panel hidden.
    printerKind->setCurrentIndex(1);
    QVERIFY(Find<QCheckBox>(window, "StampajIpsQr")->isEnabled());
    QVERIFY(Find<QGroupBox>(window, "GroupBox2")->isVisible());
    QVERIFY(!Find<QGroupBox>(window, "VrstaPismaPanel")->isVisible());
}

void MainWindowTest::helpAndCaption()
{
    Installation inst;
    ScriptedDialogs dialogs;
    MainWindow window(inst.Paths(), dialogs);
    QVERIFY(window.FormCreate());
    QVERIFY(
        window.windowTitle().startsWith(QStringLiteral("ZORNIK APP - v." ZORNIK_VERSION "  [")));
    QVERIFY(window.windowTitle().endsWith(']'));
    // The trailing spaces are part of the tab texts, so the comparison needs them too.
    QCOMPARE(Find<QTabWidget>(window, "Stranice")->tabText(0), QStringLiteral("Komitenti       "));
    QCOMPARE(Find<QTabWidget>(window, "Stranice")->tabText(1),
             QStringLiteral("Šifre plaćanja      "));
    // The manual is looked for beside the program; each way it cannot be opened is said.
    auto* help = Find<QToolButton>(window, "SpeedButton5");
    const QString manual = QDir(inst.program.path()).filePath("help.pdf");
    // The three clicks take the cases in turn: no file gives a message and opens nothing, a
    // present file is opened without a message, and a failed opening gives a second message.
    help->click();
    QVERIFY(dialogs.openedUrls.isEmpty());
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Uputstvo"));
    QCOMPARE(dialogs.messages[0].text,
             QStringLiteral("Uputstvo %1 nije pronađeno.").arg(QDir::toNativeSeparators(manual)));
    QVERIFY(QFile::copy(QStringLiteral(ZORNIK_BIN_DIR "/help.pdf"), manual));
    help->click();
    QCOMPARE(dialogs.openedUrls.size(), 1);
    QCOMPARE(dialogs.openedUrls[0].toLocalFile(), manual);
    QCOMPARE(dialogs.messages.size(), 1);
    dialogs.openUrlSucceeds = false; // no program opens PDF files
    help->click();
    QCOMPARE(dialogs.messages.size(), 2);
    QCOMPARE(dialogs.messages[1].icon, UserDialogs::Icon::Warning);
    QCOMPARE(dialogs.messages[1].text,
             QStringLiteral("Uputstvo %1 nije moguće otvoriti. Instalirajte program za čitanje PDF "
                            "datoteka.")
                 .arg(QDir::toNativeSeparators(manual)));
}

// xdg-open starts whatever the system has and reports no viewer only later: the program asks
// first, and without a viewer for PDF files the help button says so.
void MainWindowTest::helpWithoutPdfViewerSaysSo()
{
#ifndef Q_OS_WIN
    QTemporaryDir tools;
    const QString query = tools.filePath("xdg-mime");
    QFile script(query);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 0\n"); // knows no default application for any type
    script.close();
    // Without the execute permission the search through PATH would pass over the script and find
    // the system's own tool.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front so that the script hides the real xdg-mime, and the old PATH stays
    // behind it so that other tools are still found.
    qputenv("PATH", tools.path().toUtf8() + ':' + path);
    // This is the real dialogs class, not the scripted one, because its OpenUrl is what is being
    // tested.
    QtUserDialogs dialogs;
    const bool opened =
        dialogs.OpenUrl(QUrl::fromLocalFile(QStringLiteral(ZORNIK_BIN_DIR "/help.pdf")));
    // PATH is put back before the result is checked: a failing QVERIFY returns at once and would
    // leave the changed PATH to the tests that follow.
    qputenv("PATH", path);
    QVERIFY(!opened);
#endif
}

void MainWindowTest::windowAsTheUserSeesIt()
{
    Installation inst;
    ScriptedDialogs dialogs;
    MainWindow window(inst.Paths(), dialogs);
    QVERIFY(window.FormCreate());
    // Centred on the screen before it is first shown.
    const QRect area = window.screen()->availableGeometry();
    QCOMPARE(window.pos(), area.center() - QPoint(window.width() / 2, window.height() / 2));
    window.show();
    // The positions compared below are final only after the window has been laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The title is centred over the whole header band.
    auto* band = Find<QWidget>(window, "Panel1");
    auto* title = Find<QLabel>(window, "Label3");
    // Integer halves may differ by one pixel: a title 100 wide at x 350 has its centre at 399,
    // while half of an 800 wide band is 400.
    QVERIFY(qAbs(title->geometry().center().x() - band->width() / 2) <= 1);

    // Every picture is the program's own, the print button's a printer; a disabled button's
    // picture is drawn greyed.
    const QSize size(24, 24);
    for (auto* button : window.findChildren<QAbstractButton*>()) {
        if (button->icon().isNull())
            continue;
        QVERIFY2(!button->icon().pixmap(size).isNull(), qPrintable(button->objectName()));
    }
    // The picture drawn for the size is the one shown, not another one scaled.
    const auto drawn = [](const char* file) {
        // QImage compares the format along with the pixels, so both sides are brought to the same
        // one. Otherwise an equal picture could count as different.
        return QImage(QLatin1String(file)).convertToFormat(QImage::Format_ARGB32);
    };
    const auto shown = [&size](QAbstractButton* button, QIcon::Mode mode = QIcon::Normal) {
        return button->icon().pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // Two null images compare equal, so the file must be proved to load before it serves as the
    // expected picture.
    QVERIFY(!drawn(":/icons/print-24.png").isNull());
    QCOMPARE(shown(Find<QPushButton>(window, "BitBtn13")), drawn(":/icons/print-24.png"));
    auto* newOrder = Find<QPushButton>(window, "BitBtn10");
    QCOMPARE(shown(newOrder), drawn(":/icons/new-24.png"));
    QVERIFY(shown(newOrder, QIcon::Disabled) != shown(newOrder));

    // The information tab speaks Serbian.
    QStringList infoLabels;
    for (auto* label : Find<QWidget>(window, "TabSheet6")->findChildren<QLabel*>())
        infoLabels << label->text();
    // The texts are joined with a bar so that a word cannot arise from the end of one label and
    // the start of the next.
    for (const char* english : {"Company", "Phone", "Product", "Legal"})
        QVERIFY2(!infoLabels.join('|').contains(QLatin1String(english)),
                 qPrintable(infoLabels.join('|')));
    // This also proves that labels were found at all; with an empty list the loop above would have
    // nothing to object to.
    QVERIFY(infoLabels.contains(QStringLiteral("Verzija programa:")));

    // The options tab fits the smallest window: nothing hidden behind a scroll bar.
    window.showNormal();
    // showNormal() comes first because a maximised window would not keep the requested size.
    window.resize(840, 600);
    Find<QTabWidget>(window, "Stranice")->setCurrentIndex(3);
    // The new layout is worked out in the event loop, so the geometry is read only after a short
    // wait.
    QTest::qWait(50);
    auto* options = Find<QWidget>(window, "TabSheet5");
    for (auto* frame : options->findChildren<QGroupBox*>()) {
        // Frames hidden for the current printer kind take no room and are skipped.
        if (!frame->isVisibleTo(options))
            continue;
        // A frame's own position is relative to its parent, so it is mapped to the tab before the
        // two rectangles are compared.
        const QRect shown = QRect(frame->mapTo(options, QPoint(0, 0)), frame->size());
        QVERIFY2(options->rect().contains(shown), qPrintable(frame->title()));
        // Lying inside the tab is not enough, as a layout short of room could also squeeze a frame
        // below the height its content needs.
        QVERIFY2(frame->height() >= frame->minimumSizeHint().height(), qPrintable(frame->title()));
    }
}

void MainWindowTest::secondStartEndsAtOnce()
{
    // The two starts share the home folder but have separate data folders. The second must be
    // recognised although its data folder differs, and any file it wrote would stand out in its
    // own empty one.
    QTemporaryDir home, firstData, secondData;
    auto start = [&](QProcess& process, const QTemporaryDir& local) {
        QStringList env = QProcess::systemEnvironment();
        env << "QT_QPA_PLATFORM=offscreen"
            << "HOME=" + home.path() << "LOCALAPPDATA=" + local.path();
        process.setEnvironment(env);
        process.start(QStringLiteral(ZORNIK_BIN_DIR "/zornik"), {"--neki-argument"});
        QVERIFY(process.waitForStarted());
    };
    QProcess first;
    start(first, firstData);
    const QString firstDb = firstData.path() + "/Qelvo/ZORNIK APP/data/baza.db";
    // The database file is the sign from outside that the first program is up. The extra half
    // second lets it get past that step before the second one starts.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(firstDb), 20000);
    QTest::qWait(500);

    QProcess second;
    start(second, secondData);
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(QDir(secondData.path()).isEmpty(), "the second start touches no file");
    // The second start must end by itself with code 0 and leave the first one running.
    QCOMPARE(first.state(), QProcess::Running);
    // The first program must be gone before its temporary folders are. If it does not end within
    // five seconds, the QProcess destructor kills it, and that runs before the folders are
    // removed.
    first.terminate();
    first.waitForFinished(5000);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
