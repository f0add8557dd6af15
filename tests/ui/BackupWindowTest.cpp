// Backups through the main window: the daily copy at start-up, a manual copy and a restore with
// scripted dialogs, and the refilled list afterwards.
#include "core/data/Database.h"
#include "support/ScriptedDialogs.h"
#include "ui/app/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// The tests share no fixture: each makes its own temporary folders and points LOCALAPPDATA at them
// before it builds the window, which keeps its data below that path. The variable outlives a test,
// so a new one must set it again. The folders are declared before the window and so outlive it.
class BackupWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dailyCopyManualCopyAndRestore();
    void damagedDatabaseAtStartIsRestoredFromTheNewestCopy();
    void settingsNotSavedAtShutDownAreReportedOnce();
};

// Takes the copy while one client exists and adds a second afterwards, so the row count tells
// which state the window shows: 2 before the restore, 1 after it.
void BackupWindowTest::dailyCopyManualCopyAndRestore()
{
    QTemporaryDir program, local;
    QFile::copy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"),
                program.filePath("baza-template.db"));
    qputenv("LOCALAPPDATA", local.path().toUtf8());
    const QString backups = local.path() + "/Qelvo/ZORNIK APP/data/backups";

    ScriptedDialogs dialogs;
    MainWindow window{AppData(program.path()), dialogs};
    QVERIFY(window.FormCreate());
    window.show();
    QCOMPARE(QDir(backups).entryList({"auto-*.db"}, QDir::Files).size(), 1);
    auto* info = window.findChild<QLabel*>("BackupInfo");
    QVERIFY(info->text().startsWith(QStringLiteral("Poslednja uspešna kopija: ")));
    QVERIFY(!info->text().contains(QStringLiteral("nije pronađena")));

    window.Connection().ExecuteScript("INSERT INTO komitenti (naziv) VALUES ('Stari')");
    const QString manual = QDir(backups).filePath("moja-kopija.db");
    dialogs.Answer(manual);
    window.findChild<QPushButton*>("BackupNow")->click();
    QCOMPARE(dialogs.messages.last().text,
             QStringLiteral("Rezervna kopija je napravljena i proverena."));
    QVERIFY(dialogs.lastProposedPath.contains("rucna-"));
    QVERIFY(QFile::exists(manual));

    // Over an existing file: refused, the file untouched.
    const QByteArray before = [&] {
        QFile f(manual);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    dialogs.Answer(manual);
    window.findChild<QPushButton*>("BackupNow")->click();
    QCOMPARE(dialogs.messages.last().icon, UserDialogs::Icon::Error);
    QCOMPARE(dialogs.messages.last().text,
             QStringLiteral("Rezervna kopija mora biti nova datoteka, različita od izvorne baze."));

    window.Connection().ExecuteScript("INSERT INTO komitenti (naziv) VALUES ('Novi')");
    window.findChild<QTabWidget*>("Stranice")->setCurrentIndex(0);
    auto* clients = window.findChild<QTableView*>("ListaPlatioca");
    QCOMPARE(clients->model()->rowCount(), 2);

    // The live file itself is refused before the question.
    dialogs.Answer(window.Connection().Path());
    // Just the path is queued: a question here would find no answer and fail the test.
    window.findChild<QPushButton*>("RestoreBackup")->click();
    QCOMPARE(dialogs.messages.last().text,
             QStringLiteral("Izaberite rezervnu kopiju, a ne aktivnu bazu."));
    QVERIFY(dialogs.questions.isEmpty());

    // Taken in this order: the file dialog gets the path, the question gets Yes.
    dialogs.Answer(manual);
    dialogs.Answer(true);
    window.findChild<QPushButton*>("RestoreBackup")->click();
    QCOMPARE(dialogs.messages.last().text, QStringLiteral("Baza je uspešno vraćena."));
    QCOMPARE(clients->model()->rowCount(), 1);
    QCOMPARE(clients->model()->index(0, 1).data().toString(), QStringLiteral("Stari"));
    // The state replaced by the restore is kept in a copy of its own, and no preparation file
    // stays behind.
    QCOMPARE(QDir(backups).entryList({"pre-vracanja-*.db"}, QDir::Files).size(), 1);
    QVERIFY(
        QDir(local.path() + "/Qelvo/ZORNIK APP/data").entryList({"restore-priprema*"}).isEmpty());
    // Asked through the window's own connection, so it must be open again and on the restored
    // file.
    Statement q = window.Connection().Prepare("SELECT count(*) FROM komitenti");
    QVERIFY(q.Next());
    QCOMPARE(q.Integer(0), 1);
}

// Builds a sound database, copies it as a backup and only then damages the live file; a copy made
// after the damage would leave nothing to restore from.
void BackupWindowTest::damagedDatabaseAtStartIsRestoredFromTheNewestCopy()
{
    QTemporaryDir program, local;
    qputenv("LOCALAPPDATA", local.path().toUtf8());
    const QString data = local.path() + "/Qelvo/ZORNIK APP/data/";
    const QString backups = data + "backups/";
    QVERIFY(QDir().mkpath(backups));
    const QString live = data + "baza.db";
    QVERIFY(QFile::copy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"), live));
    // QFile::copy takes the permissions along, so a read-only template would give a live file that
    // cannot be written.
    QFile::setPermissions(live, QFile::ReadOwner | QFile::WriteOwner);
    {
        Database db;
        db.Open(live);
        // The 2000 places make the file long enough to have a page in use where the garbage goes.
        db.ExecuteScript(
            "INSERT INTO komitenti (naziv) VALUES ('Iz kopije');"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
            "INSERT INTO mesta(ptt, naziv) SELECT i, 'Mesto ' || i FROM n");
    }
    // The question below takes its date from this name: 20240601-081502 is shown as 01.06.2024.
    // 08:15.
    QVERIFY(QFile::copy(live, backups + "auto-20240601-081502-0000000A.db"));
    // Garbage over an inner page: the file opens, its integrity check fails.
    QByteArray bytes = [&] {
        QFile f(live);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Overwrites bytes 20480 to 24575. The file keeps its length and its beginning, where SQLite
    // looks for the header.
    bytes.replace(4096 * 5, 4096, QByteArray(4096, '\xA5'));
    {
        QFile f(live);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    ScriptedDialogs dialogs;
    // The question comes during start-up, so Yes has to be queued before the window is built.
    dialogs.Answer(true);
    MainWindow window{AppData(program.path()), dialogs};
    QVERIFY(window.FormCreate());
    window.show();
    QCOMPARE(dialogs.questions,
             QStringList{QStringLiteral(
                 "Baza je oštećena. Vratiti rezervnu kopiju od 01.06.2024. 08:15?")});
    QCOMPARE(dialogs.dialogCaptions, QStringList{QStringLiteral("Baza podataka")});
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, UserDialogs::Icon::Information);
    QVERIFY(
        dialogs.messages[0].text.startsWith(QStringLiteral("Baza je vraćena iz rezervne kopije.")));

    const QStringList kept = QDir(data).entryList({"baza-ostecena-*.db"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QFile keptFile(data + kept[0]);
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QVERIFY(keptFile.readAll() == bytes);

    window.findChild<QTabWidget*>("Stranice")->setCurrentIndex(0);
    auto* clients = window.findChild<QTableView*>("ListaPlatioca");
    QCOMPARE(clients->model()->rowCount(), 1);
    QCOMPARE(clients->model()->index(0, 1).data().toString(), QStringLiteral("Iz kopije"));
    // The daily copy is made of the restored database.
    QCOMPARE(
        QDir(backups)
            .entryList({"auto-" + QDate::currentDate().toString("yyyyMMdd") + "-*.db"}, QDir::Files)
            .size(),
        1);
}

// Fills the disk while the window is open and lets its destruction save the settings: the save
// must fail with one message and leave the old file whole.
void BackupWindowTest::settingsNotSavedAtShutDownAreReportedOnce()
{
    // The data folder on a small file system of its own, full when the program closes.
    QTemporaryDir program, disk;
    // execute returns the exit code, or a negative value when the program cannot be started, so a
    // missing mount skips the test too.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", disk.path()}) != 0)
        QSKIP("mounting a small file system is not allowed here");
    QFile::copy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"),
                program.filePath("baza-template.db"));
    qputenv("LOCALAPPDATA", disk.path().toUtf8());
    const QString settings = disk.path() + "/Qelvo/ZORNIK APP/data/Opcije.ini";
    ScriptedDialogs dialogs;
    QByteArray before;
    {
        MainWindow window{AppData(program.path()), dialogs};
        QVERIFY(window.FormCreate());
        window.show();
        window.CurrentOptions().valuta = "EUR";
        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        before = file.readAll();
        // Shows that the file already has content after start-up, so the comparison at the end is
        // not between two empty ones.
        QVERIFY(before.contains("LastFile="));
        QFile filler(disk.filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        // QFile buffers, so write alone could succeed on a full disk; the flush after each 1 KB
        // block makes the failure show.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // Drops what start-up reported; the one message counted below then comes from closing the
        // window at the end of this block.
        dialogs.messages.clear();
    }
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, UserDialogs::Icon::Error);
    QCOMPARE(dialogs.messages[0].caption, QString::fromUtf8("Podešavanja"));
    QVERIFY2(dialogs.messages[0].text.startsWith(QString::fromUtf8("Podešavanja nisu sačuvana.")),
             qPrintable(dialogs.messages[0].text));
    QFile file(settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // An open file would keep the file system busy and umount would fail.
    file.close();
    QProcess::execute("umount", {disk.path()});
}

QTEST_MAIN(BackupWindowTest)
#include "BackupWindowTest.moc"
