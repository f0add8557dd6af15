// What the user reads when a file cannot be written: the file they chose and the system's reason,
// never the name of a temporary file or "Unknown error", and nothing left behind.
#include "core/orders/OrderFixture.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A database with one order and enough rows to outgrow a small disk.
QString BigDatabase(const QTemporaryDir& dir)
{
    const QString path = test::NewDatabase(dir);
    Database db;
    db.Open(path);
    test::AddStoredOrder(db, 1, 1, "Petar\r\n", "", QVariant(), 10);
    db.ExecuteScript("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                     "INSERT INTO komitenti(naziv, adresa) SELECT 'K' || i, hex(randomblob(100)) "
                     "FROM n");
    return path;
}

// Runs zornik-cli in a shell that first applies limits (ulimit), so writes fail as they would
// on a full or restricted disk.
test::CliResult RunLimitedCli(const QString& limits, const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& a : arguments)
        quoted << "'" + a + "'";
    QProcess shell;
    shell.start("/bin/bash",
                {"-c", limits + "; exec '" + test::BinDir() + "/zornik-cli' " + quoted.join(' ')});
    shell.waitForFinished(60000);
    return {shell.exitCode(), QString::fromUtf8(shell.readAllStandardOutput()),
            QString::fromUtf8(shell.readAllStandardError())};
}

// A file system of its own, 64 KiB large, where the test may mount one.
struct SmallDisk {
    QTemporaryDir dir;
    bool mounted =
        QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", dir.path()}) == 0;
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute("umount", {dir.path()});
    }
};

void ExpectNothingLeft(const QString& folder)
{
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList())
        << folder.toStdString();
}

TEST(FileFailures, AFileTooLargeForTheSystemNamesTheChosenFile)
{
    SKIP_WITHOUT_TOOL("bash");
    QTemporaryDir dir, target;
    const QString database = BigDatabase(dir);
    const QString slips = target.filePath("virmani.prn");
    // Writes beyond 8 KiB fail (the signal that would end the program is ignored).
    const QString limits = "trap '' XFSZ; ulimit -f 8";
    test::CliResult r = RunLimitedCli(
        limits, {"--db", database, "print-matrix", "--id", "1", "--copies", "999", "--out", slips});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(
        r.err,
        QString::fromUtf8("Datoteku %1 nije moguće upisati: datoteka je prevelika.\n").arg(slips));

    const QString copy = target.filePath("kopija.db");
    r = RunLimitedCli(limits, {"--db", database, "copy", database, copy});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QString::fromUtf8("Baza je zauzeta ili kopija nije uspela. Pokušajte ponovo.\n"
                                       "%1: datoteka je prevelika.\n")
                         .arg(copy));
    ExpectNothingLeft(target.path());
}

TEST(FileFailures, AFullDiskNamesTheChosenFileAndSaysItIsFull)
{
    SmallDisk disk;
    if (!disk.mounted)
        GTEST_SKIP() << "no permission to mount a small file system";
    QTemporaryDir dir;
    const QString database = BigDatabase(dir);
    const QString slips = disk.dir.filePath("virmani.prn");
    test::CliResult r = test::RunCli(
        {"--db", database, "print-matrix", "--id", "1", "--copies", "999", "--out", slips});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QString::fromUtf8(
                         "Datoteku %1 nije moguće upisati: na disku nema dovoljno prostora.\n")
                         .arg(slips));

    const QString copy = disk.dir.filePath("kopija.db");
    r = test::RunCli({"--db", database, "copy", database, copy});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QString::fromUtf8("Baza je zauzeta ili kopija nije uspela. Pokušajte ponovo.\n"
                                       "%1: na disku nema dovoljno prostora.\n")
                         .arg(copy));
    ExpectNothingLeft(disk.dir.path());
}

} // namespace
