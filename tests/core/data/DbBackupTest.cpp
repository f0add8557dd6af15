/*
 * Checks verification and copying on sound, damaged, locked and half-written databases, both
 * in-process and through zornik-cli. The helpers build each state from a fresh template:
 * AlteredDatabase runs SQL on it, CorruptedDatabase overwrites bytes, and CrashedMidWrite copies a
 * file in the middle of a transaction. Results are mostly compared as text through MessageOf,
 * which gives "ok" where nothing was thrown. Locks are held through raw sqlite3 handles, so they
 * belong to a connection separate from the one under test.
 */
#include "core/data/DbBackup.h"
#include "TestSupport.h"
#include "core/ZornikError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

using test::MessageOf;

// Expected both when a copy cannot read its source and when a verification runs out of waiting
// time.
const QString kBusy =
    QString::fromUtf8("Baza je zauzeta (otvorena u drugom programu). Pokušajte ponovo.");

// A copy of the template changed by SQL.
QString AlteredDatabase(const QTemporaryDir& dir, const QString& name, const char* sql)
{
    // The connection ends with this function, so callers get a file they can lock, overwrite or
    // copy.
    const QString path = test::NewDatabase(dir, name);
    Database db;
    db.Open(path);
    db.ExecuteScript(QString::fromUtf8(sql));
    return path;
}

QString CorruptedDatabase(const QTemporaryDir& dir)
{
    // Enough rows for several pages, then garbage over an inner page: the header stays readable.
    const QString path = test::NewDatabase(dir, "pokvarena.db");
    {
        // The inner block ends the connection before the bytes are read and rewritten behind
        // SQLite's back.
        Database db;
        db.Open(path);
        db.ExecuteScript(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
            "INSERT INTO komitenti(naziv, mesto) SELECT 'Klijent ' || i, 'Beograd' FROM n");
    }
    QByteArray bytes = test::ReadFile(path);
    // Overwrites offsets 12288 to 16383, the fourth block of 4096 bytes. The size check keeps the
    // loop inside a shorter file.
    for (qsizetype i = 4096 * 3; i < 4096 * 4 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5);
    test::WriteFile(path, bytes);
    return path;
}

TEST(VerifyDatabase, EveryMessage)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath("tekst.db"), "Ovo nije baza, samo tekst.\n");
    // The helpers run while this table is being built, so all the files exist before the first
    // check. A folder counts as a missing file. The last two databases are intact for SQLite, so
    // only a look at the tables and columns can reject them.
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {test::NewDatabase(dir), "ok"},
        {dir.filePath("nema.db"), "Datoteka baze ne postoji."},
        {dir.path(), "Datoteka baze ne postoji."},
        {dir.filePath("tekst.db"), "Datoteka nije ispravna SQLite baza."},
        {CorruptedDatabase(dir), "Provera ispravnosti baze nije prošla."},
        {AlteredDatabase(dir, "bez-mesta.db", "DROP TABLE mesta"),
         "Baza nema očekivanu strukturu ZORNIK APP."},
        {AlteredDatabase(dir, "bez-ptt.db", "ALTER TABLE komitenti DROP COLUMN ptt"),
         "Baza nema očekivanu strukturu ZORNIK APP."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf([&] { VerifyDatabase(c.path); }), QString::fromUtf8(c.message))
            << c.path.toStdString();
}

TEST(VerifyDatabase, UnreadableFileCannotBeOpened)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows keeps a file readable whatever its permission bits say";
#else
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
#endif
    QTemporaryDir dir;
    const QString path = test::NewDatabase(dir);
    // The file exists but may not be read, which must give a different message from a missing one.
    // The temporary folder can still be cleaned up, since deleting depends on the folder's
    // permissions.
    QFile::setPermissions(path, QFileDevice::Permissions());
    EXPECT_EQ(MessageOf([&] { VerifyDatabase(path); }), "Bazu nije moguće otvoriti.");
}

TEST(CreateVerifiedCopy, CopiesAndVerifies)
{
    QTemporaryDir dir;
    const QString source =
        AlteredDatabase(dir, "izvor.db", "INSERT INTO komitenti(naziv) VALUES ('Petrović d.o.o.')");
    // The folders a and b do not exist, so the copy has to create them.
    const QString target = dir.filePath("a/b/kopija.db");
    ASSERT_EQ(MessageOf([&] { CreateVerifiedCopy(source, target); }), "ok");
    Database copy;
    copy.Open(target);
    Statement q = copy.Prepare("SELECT naziv FROM komitenti");
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), QString::fromUtf8("Petrović d.o.o."));
}

TEST(CreateVerifiedCopy, RefusalsLeaveNoTarget)
{
    QTemporaryDir dir;
    const QString source = test::NewDatabase(dir, "izvor.db");
    test::WriteFile(dir.filePath("postoji.db"), "staro");
    test::WriteFile(dir.filePath("tekst.db"), "nije baza");
    const QString mustBeNew =
        QString::fromUtf8("Rezervna kopija mora biti nova datoteka, različita od izvorne baze.");

    // Source as target and an existing target get the same refusal. The second must come before
    // anything is written, or the old file would be lost.
    EXPECT_EQ(MessageOf([&] { CreateVerifiedCopy(source, source); }), mustBeNew);
    EXPECT_EQ(MessageOf([&] { CreateVerifiedCopy(source, dir.filePath("postoji.db")); }),
              mustBeNew);
    EXPECT_EQ(test::ReadFile(dir.filePath("postoji.db")), "staro") << "an existing file stays";
    EXPECT_EQ(
        MessageOf([&] { CreateVerifiedCopy(dir.filePath("tekst.db"), dir.filePath("k1.db")); }),
        "Datoteka nije ispravna SQLite baza.");
    // A source that fails verification must not leave an empty or partial target behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("k1.db")));

    // A source held under an exclusive lock cannot be read by the online backup.
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(source.toUtf8().constData(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  locker, "BEGIN EXCLUSIVE; INSERT INTO mesta(ptt,naziv) VALUES (11000,'Beograd');",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The message is kept and the lock released first, so the checks below run with the source
    // free again.
    const QString message = MessageOf([&] { CreateVerifiedCopy(source, dir.filePath("k2.db")); });
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    EXPECT_EQ(message, kBusy);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("k2.db")));
    // The pattern also matches a temporary file's own journal, so neither may remain after these
    // failures.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp*"}, QDir::Files), QStringList());
}

// A program killed in the middle of a write leaves a hot journal: the file and its journal as
// they were at that moment, copied while a writer's transaction has spilled into the file.
QString CrashedMidWrite(const QTemporaryDir& dir)
{
    // Gives each call its own pair of files: ziva1.db and pala1.db, then ziva2.db and pala2.db.
    // The caller relies on the first live file being ziva1.db, so this helper must not be called
    // earlier in the same run.
    static int number = 0;
    ++number;
    const QString live = AlteredDatabase(dir, QStringLiteral("ziva%1.db").arg(number),
                                         "INSERT INTO komitenti(naziv) VALUES ('Pre')");
    const QString crashed = dir.filePath(QStringLiteral("pala%1.db").arg(number));
    Database writer;
    writer.Open(live);
    // With room for only two pages in the cache, 3000 rows of over 200 characters force SQLite to
    // write changed pages into the file before the commit. It first saves the old pages in the
    // journal.
    writer.ExecuteScript(
        "PRAGMA cache_size=2; BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
        "INSERT INTO komitenti(naziv, adresa) SELECT 'Posle ' || i, hex(randomblob(100)) FROM n");
    // Both files must be copied while the transaction is open, and the journal must keep the
    // database's name plus -journal, or SQLite would not connect the two.
    EXPECT_TRUE(QFile::copy(live, crashed));
    EXPECT_TRUE(QFile::copy(live + "-journal", crashed + "-journal"));
    writer.ExecuteScript("ROLLBACK");
    return crashed;
}

TEST(VerifyDatabase, RollsBackWhatACrashLeftInsteadOfCallingItDamaged)
{
    QTemporaryDir dir;
    const QString crashed = CrashedMidWrite(dir);
    EXPECT_NE(test::ReadFile(crashed), test::ReadFile(dir.filePath("ziva1.db")))
        << "the crash left pages of the unfinished write in the file";
    // Verification can change the file: opening it lets SQLite put the old pages back and delete
    // the journal. Only the committed row, Pre, may remain.
    EXPECT_EQ(MessageOf([&] { VerifyDatabase(crashed); }), "ok");
    EXPECT_FALSE(QFileInfo::exists(crashed + "-journal"));
    Database db;
    db.Open(crashed);
    Statement q = db.Prepare("SELECT group_concat(naziv) FROM komitenti");
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), "Pre");

    // The copy and the command-line tool see the same.
    EXPECT_EQ(
        MessageOf([&] { CreateVerifiedCopy(CrashedMidWrite(dir), dir.filePath("kopija.db")); }),
        "ok");
    // A new crashed file is needed for each check, because the first reader repairs the one it
    // opens.
    const QString third = CrashedMidWrite(dir);
    const test::CliResult r = test::RunCli({"verify", third});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST(VerifyDatabase, WaitsForALockAndCallsAHeldFileBusyNotDamaged)
{
    QTemporaryDir dir;
    const QString path = test::NewDatabase(dir);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);

    // Released after a moment: the verification waits for it.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The main thread leaves holder alone until the join, so the handle is never used from two
    // threads at once. The verification must be willing to wait longer than 400 ms.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(MessageOf([&] { VerifyDatabase(path); }), "ok");
    release.join();

    // Held longer than the timeout: its own message, never the damaged-file one.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QString message;
    // The type matters as well as the text: another ZornikError gets a prefix and fails the
    // comparison even with the same wording. If nothing is thrown, message stays empty and fails
    // too.
    try {
        VerifyDatabase(path);
    } catch (const DatabaseBusyError& busy) {
        message = busy.message();
    } catch (const ZornikError& other) {
        message = "wrong kind: " + other.message();
    }
    EXPECT_EQ(message, kBusy);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

TEST(CreateVerifiedCopy, TwoCopiesToOneNameAtOnceMakeOneAndRefuseTheOther)
{
    QTemporaryDir dir;
    // Big enough that both copies are under way before either finishes.
    const QString source = AlteredDatabase(
        dir, "izvor.db",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40000) "
        "INSERT INTO komitenti(naziv, adresa) SELECT 'K' || i, hex(randomblob(60)) FROM n");
    const QString mustBeNew =
        QString::fromUtf8("Rezervna kopija mora biti nova datoteka, različita od izvorne baze.");
    // Each round uses a new target name, since the file from the round before would make both
    // processes refuse.
    for (int round = 0; round < 3; ++round) {
        const QString target = dir.filePath(QStringLiteral("kopija%1.db").arg(round));
        QProcess first, second;
        // Both are started before either is waited for; otherwise they would run one after the
        // other and never compete.
        for (QProcess* p : {&first, &second})
            p->start(test::BinDir() + "/zornik-cli", {"copy", source, target});
        for (QProcess* p : {&first, &second}) {
            // The wait says false also for a process already seen to end: what counts is that it
            // ended on its own.
            p->waitForFinished(60000);
            ASSERT_EQ(p->state(), QProcess::NotRunning) << round;
            // A program that never started is also NotRunning, so the state alone would not reveal
            // a missing zornik-cli.
            ASSERT_NE(p->error(), QProcess::FailedToStart) << qPrintable(p->errorString());
            ASSERT_EQ(p->exitStatus(), QProcess::NormalExit) << round;
        }
        // Either process may win, so the check looks for a zero among the two codes. The exit
        // codes mean something only because a normal exit was asserted above.
        const QList<int> codes{first.exitCode(), second.exitCode()};
        EXPECT_TRUE(codes.contains(0)) << round;
        for (QProcess* p : {&first, &second}) {
            if (p->exitCode() != 0) {
                EXPECT_EQ(QString::fromUtf8(p->readAllStandardError()).trimmed(), mustBeNew);
            }
        }
        EXPECT_EQ(MessageOf([&] { VerifyDatabase(target); }), "ok") << round;
    }
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp*"}, QDir::Files), QStringList());
}

// The exit code separates three outcomes: 0 for success, 1 for a refused operation with its
// message on the error stream, and 2 for a call without the needed path.
TEST(Cli, VerifyCopyInit)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath("tekst.db"), "nije baza");
    auto r = test::RunCli({"verify", dir.filePath("tekst.db")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), "Datoteka nije ispravna SQLite baza.");

    const QString created = dir.filePath("nova.db");
    r = test::RunCli({"init", created});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = test::RunCli({"verify", created});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.trimmed(), "ok");

    r = test::RunCli({"copy", created, created});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(
        r.err.trimmed(),
        QString::fromUtf8("Rezervna kopija mora biti nova datoteka, različita od izvorne baze."));
    r = test::RunCli({"copy", created, dir.filePath("kopija.db")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(test::RunCli({"verify"}).exitCode, 2);
}

} // namespace
