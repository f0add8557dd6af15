// Every zornik-cli command that writes a file the user names refuses the program's own files,
// names the file, and leaves it as it was.
#include "TestSupport.h"
#include "core/export/ExportTestData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so localAppData has to stay ahead of the three paths
// derived from it. Every command goes through Run, which points LOCALAPPDATA at that temporary
// folder, so the targets count as the program's own files.
class ProgramFileTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(dataFolder);
        QDir().mkpath(dataFolder + "backups");
        ASSERT_TRUE(QFile::copy(test::TemplateDatabase(), database));
        // QFile::copy carries the permissions over, so a read-only template would leave a database
        // that InsertOrders could not write to.
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        Database db;
        db.Open(database);
        exporttest::InsertOrders(db, exporttest::FixtureOrders());
        db.Close();
        test::WriteFile(dataFolder + "Opcije.ini", "[Opcije]\r\nMojaFirma=1\r\n");
        ASSERT_EQ(Run({"copy", database, copy}).exitCode, 0);
    }

    test::CliResult Run(const QStringList& arguments) const
    {
        return test::RunCli(arguments, {"LOCALAPPDATA=" + localAppData.path()});
    }

    QTemporaryDir localAppData;
    const QString dataFolder = localAppData.filePath("Qelvo/ZORNIK APP/data/");
    const QString database = dataFolder + "baza.db";
    const QString copy = dataFolder + "backups/auto-20250101-120000-0A1B2C3D.db";
};

TEST_F(ProgramFileTarget, EveryWriterRefusesTheDatabaseItsJournalTheSettingsAndACopy)
{
    // The picture and PDF writers exist only where the tool draws.
    QTemporaryDir other;
    // A trial run into an unrelated folder decides whether drawing works here. Without it, qr and
    // print-pdf would fail for a reason other than the refusal tested below.
    const bool draws = Run({"qr", "--id", "1", "--png", other.filePath("qr.png")}).exitCode == 0;

    // Each list ends with the option that takes the file name, so appending the target completes
    // the command.
    const QList<QStringList> writers = {
        {"export", "--format", "0", "--ids", "1,2,3", "--out"},
        {"export-xls", "--kind", "1", "--status", "1", "--no-date", "--out"},
        {"envelopes", "--ids", "1", "--out"},
        {"print-matrix", "--id", "1", "--out"},
        {"qr", "--id", "1", "--png"},
        {"print-pdf", "--ids", "1", "--out"},
    };
    const struct {
        QString target;
        QString what;
    } targets[] = {
        {database, "baza"},
        {database + "-journal", "dnevnik baze"},
        {dataFolder + "Opcije.ini", "podešavanja"},
        {copy, "rezervna kopija"},
    };
    for (const QStringList& writer : writers) {
        if (!draws && (writer[0] == "qr" || writer[0] == "print-pdf"))
            continue;
        for (const auto& target : targets) {
            SCOPED_TRACE((writer[0] + " " + target.target).toStdString());
            const QByteArray before = test::ReadFile(target.target);
            // SetUp writes no -journal file, so for that target the check is that a refused
            // command does not create one. Content alone might not tell a missing file from an
            // empty one.
            const bool existed = QFileInfo::exists(target.target);
            // Once as the program's own database, once chosen with --db.
            for (const QStringList& db : {QStringList(), QStringList{"--db", database}}) {
                // With the empty list the tool has to find the database through LOCALAPPDATA. The
                // --db option goes before the command name.
                const test::CliResult result = Run(db + writer + QStringList{target.target});
                EXPECT_EQ(result.exitCode, 1);
                // The PDF writer's GUI application may warn before it.
                const QString message =
                    QStringLiteral("Izabrana datoteka je baza podataka programa (%1): %2. "
                                   "Izaberite drugu datoteku.\n")
                        .arg(target.what, QDir::toNativeSeparators(target.target));
                EXPECT_TRUE(result.err.endsWith(message)) << result.err.toStdString();
                EXPECT_EQ(test::ReadFile(target.target), before);
                EXPECT_EQ(QFileInfo::exists(target.target), existed);
            }
        }
    }
    // The database was a target many times over, so it must still pass a full verification at the
    // end.
    EXPECT_EQ(Run({"verify", database}).exitCode, 0);
}

} // namespace
