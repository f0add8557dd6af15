// zornik-cli as scripts use it: numbers outside their range are wrong usage, the status change
// of selected orders, and two programs writing one database at once.
#include "core/orders/OrderFixture.h"

#include <QProcess>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace {

// Returns the statuses in id order, so with ids 1, 2, 3 the entry at index 0 belongs to order 1.
// It opens its own connection and therefore sees what another program has committed.
QList<qint64> Statuses(const QString& path)
{
    Database db;
    db.Open(path);
    Statement q = db.Prepare("SELECT id_statusa FROM nalozi ORDER BY id");
    QList<qint64> statuses;
    while (q.Next())
        statuses << q.Integer(0);
    return statuses;
}

// Runs command lines with one bad number each and expects exit code 2, the usage on stderr and no
// output file. The largest allowed number of copies then has to work.
TEST(CliArguments, NumbersOutsideTheirRangeAreWrongUsage)
{
    QTemporaryDir dir;
    const QString path = test::NewDatabase(dir);
    {
        // The block ends this Database object before zornik-cli opens the same file.
        Database db;
        db.Open(path);
        test::AddStoredOrder(db, 1, 1, "Petar\r\n", "", QVariant(), 10);
    }
    const QString out = dir.filePath("izlaz");
    // The copies 0 and 1000 lie just outside the range 1 to 999. 99999999999 and 3000000000 exceed
    // the largest 32-bit signed number, 2147483647, so they must be refused and not wrapped
    // around. In "1,0" and "1,-2" one bad id spoils a list that starts with a good one.
    const QStringList wrong[] = {
        {"print-matrix", "--id", "1", "--copies", "0", "--out", out},
        {"print-matrix", "--id", "1", "--copies", "-3", "--out", out},
        {"print-matrix", "--id", "1", "--copies", "1000", "--out", out},
        {"print-matrix", "--id", "1", "--copies", "99999999999", "--out", out},
        {"print-matrix", "--id", "0", "--out", out},
        {"qr", "--id", "-1"},
        {"print-pdf", "--ids", "1,0", "--out", out},
        {"export", "--format", "10", "--ids", "1", "--out", out},
        {"export", "--format", "-1", "--ids", "1", "--out", out},
        {"export", "--format", "0", "--ids", "1,-2", "--out", out},
        {"envelopes", "--ids", "0", "--out", out},
        {"list", "--kind", "0", "--status", "1"},
        {"list", "--kind", "1", "--status", "1", "--limit", "-2"},
        {"export-xls", "--kind", "1", "--status", "99999999999", "--out", out},
        {"clients", "--limit", "-5"},
        {"codes", "--limit", "3000000000"},
        {"demo-data", "--clients", "-1", "--orders", "1"},
        {"status", "--ids", "1", "--to", "0"},
        {"status", "--ids", "x", "--to", "2"},
    };
    for (const QStringList& args : wrong) {
        const test::CliResult r = test::RunCli(QStringList{"--db", path} + args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Upotreba: zornik-cli")) << r.err.toStdString();
        // The rows share one output path, so a file left by one of them would make the later rows
        // fail as well.
        EXPECT_FALSE(QFile::exists(out)) << args.join(' ').toStdString();
    }
    const test::CliResult most =
        test::RunCli({"--db", path, "print-matrix", "--id", "1", "--copies", "999", "--out", out});
    EXPECT_EQ(most.exitCode, 0) << most.err.toStdString();
    // Equal copies make the size a multiple of their number: 50 bytes a copy would give 49950, and
    // 49950 % 999 is 0.
    EXPECT_EQ(QFileInfo(out).size() % 999, 0);
}

// Uses four orders, all starting in status 1. A change that fails for one of the listed orders
// must leave the others as they were.
TEST(CliStatus, ChangesTheStatusOfTheOrdersAllOrNothing)
{
    QTemporaryDir dir;
    const QString path = test::NewDatabase(dir);
    {
        Database db;
        db.Open(path);
        for (int i = 0; i < 3; ++i)
            test::AddStoredOrder(db, 1, 1, "Petar\r\n", "", QVariant(), 10);
        // The fourth order differs by its last argument; asking to change it is what makes the
        // second command below fail.
        test::AddStoredOrder(db, 1, 1, "Obrisan\r\n", "", QVariant(), 10, "RSD", {}, true);
    }
    test::CliResult r = test::RunCli({"--db", path, "status", "--ids", "1,3", "--to", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Nalozi su promenili status u \"")) << r.out.toStdString();
    // Orders 1 and 3 moved to status 2, while 2 and 4, which were not named, stayed at 1.
    EXPECT_EQ(Statuses(path), (QList<qint64>{2, 1, 2, 1}));

    r = test::RunCli({"--db", path, "status", "--ids", "2,4", "--to", "3"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("Nalozi nisu izmenjeni.")) << r.err.toStdString();
    // Order 2 alone could have been changed, so its unchanged 1 shows that the whole command was
    // undone or never begun.
    EXPECT_EQ(Statuses(path), (QList<qint64>{2, 1, 2, 1}));

    // 9 is an acceptable number but no existing status, so this is a failed command with exit code
    // 1, not wrong usage with 2.
    r = test::RunCli({"--db", path, "status", "--ids", "2", "--to", "9"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), "Status 9 ne postoji.");
}

// Holds the database's write lock from a second connection, once briefly and once for long, while
// zornik-cli tries to change a status.
TEST(CliStatus, ASecondWriterWaitsForTheLockAndThenSaysTheDatabaseIsBusy)
{
    QTemporaryDir dir;
    const QString path = test::NewDatabase(dir);
    {
        Database db;
        db.Open(path);
        test::AddStoredOrder(db, 1, 1, "Petar\r\n", "", QVariant(), 10);
    }
    // Another program in the middle of its own write.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &writer), SQLITE_OK);
    // Takes the lock, starts zornik-cli, keeps the lock for heldMs more and then commits. It
    // returns the exit code and the error text.
    const auto cliWhileHeld = [&](int heldMs) {
        // BEGIN IMMEDIATE takes the write lock at once, and the open transaction keeps it until
        // the COMMIT.
        sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE nalozi SET opis='drugi'", nullptr, nullptr,
                     nullptr);
        QProcess cli;
        cli.start(test::BinDir() + "/zornik-cli",
                  {"--db", path, "status", "--ids", "1", "--to", "2"});
        // The holding time must count from a running process; otherwise a slow start would use up
        // part of it.
        cli.waitForStarted();
        std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
        cli.waitForFinished(30000);
        return std::make_pair(cli.exitCode(), QString::fromUtf8(cli.readAllStandardError()));
    };

    // The two times bracket how long zornik-cli waits for a lock: it must outlast 500 ms and give
    // up before 4000 ms. Changing that wait beyond these bounds means changing these numbers too.
    const auto waited = cliWhileHeld(500);
    EXPECT_EQ(waited.first, 0) << waited.second.toStdString();
    EXPECT_EQ(Statuses(path), QList<qint64>{2});

    // The order already has status 2 by now, yet the command must still report the lock.
    const auto refused = cliWhileHeld(4000);
    EXPECT_EQ(refused.first, 1);
    EXPECT_EQ(refused.second.trimmed(),
              QString::fromUtf8("Baza je zauzeta (otvorena u drugom programu). Pokušajte ponovo."));
    sqlite3_close(writer);
}

} // namespace
