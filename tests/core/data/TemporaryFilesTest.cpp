// What writes and copies leave behind: the next write into a folder removes the temporary files
// that killed ones left there, and every copy is a rollback-journal file, so no "-wal" or
// "-shm" file follows a copy and a restore never turns the live file into WAL mode.
#include "TestSupport.h"
#include "core/data/AppData.h"
#include "core/data/BackupSteps.h"
#include "core/data/DbBackup.h"
#include "core/export/SaveLinesAtomically.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Stands for a write that ended long ago. Files with this time are candidates for removal, while
// the same kind of name with the current time must stay.
const QDateTime kTwoHoursAgo = QDateTime::currentDateTime().addSecs(-7200);

QStringList Files(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // Expected lists are compared element by element, so they have to be in this sorted order too.
    names.sort();
    return names;
}

void Leave(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    // The bytes go first, since writing them after SetModified would move the modification time
    // back to now.
    test::WriteFile(path, bytes);
    test::SetModified(path, modified);
}

// 1 for a rollback-journal file, 2 for WAL mode: the file format bytes of the header.
int JournalModeOf(const QString& path)
{
    const QByteArray header = test::ReadFile(path).left(20);
    // Twenty bytes are just enough to reach offsets 18 and 19, the write and read versions. A
    // shorter file, or one where the two differ, gives -1, which matches neither expected mode.
    return header.size() == 20 && header[18] == header[19] ? header[18] : -1;
}

TEST(TemporaryFiles, TheNextWriteIntoAFolderRemovesWhatKilledWritesLeft)
{
    // Three ways of writing the same target; each gets a fresh folder below and has to clean it up
    // by itself.
    const struct {
        const char* name;
        std::function<void(const QString& target)> write;
    } writers[] = {
        {"lines", [](const QString& t) { Export::SaveLinesAtomically({"a"}, t); }},
        {"bytes", [](const QString& t) { Export::SaveBytesAtomically("a", t); }},
        {"line file",
         [](const QString& t) {
             Export::AtomicLineFile file(t);
             file.Add("a");
             file.Commit();
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir dir;
        const QString killed = "izvoz.txt.{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}.tmp";
        // Belongs to another target than the one written and has its identifier in lower case, so
        // the clean-up must cover the whole folder and both spellings.
        const QString otherTarget = "nalozi.xls.{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}.tmp";
        // A write that may still be running, and files of the user's that only look alike.
        const QString running = "izvoz.txt.{11111111-2222-3333-4444-555555555555}.tmp";
        // The first name differs from a removable one only by its age. The next two are old but
        // lack a full identifier in braces, and the last is the target that the writer itself
        // produces.
        const QStringList kept = {running, "izvoz.txt.tmp", "beleske.{abc}.tmp", "izvoz.txt"};
        Leave(dir.filePath(killed), "stari", kTwoHoursAgo);
        Leave(dir.filePath(otherTarget), "stari", kTwoHoursAgo);
        Leave(dir.filePath(running), "u toku", QDateTime::currentDateTime());
        Leave(dir.filePath("izvoz.txt.tmp"), "korisnik", kTwoHoursAgo);
        Leave(dir.filePath("beleske.{abc}.tmp"), "korisnik", kTwoHoursAgo);

        writer.write(dir.filePath("izvoz.txt"));
        QStringList expected = kept;
        expected.sort();
        EXPECT_EQ(Files(dir.path()), expected);
    }
}

TEST(TemporaryFiles, TheNextCopyIntoAFolderRemovesWhatKilledCopiesLeft)
{
    QTemporaryDir source, target;
    const QString database = test::NewDatabase(source);
    // A copy to a name of the user's choice keeps the target's extension in its temporary name.
    const QStringList killed = {"kopija.bak.0A1B2C3D.tmp", "kopija.bak.0A1B2C3D.tmp-journal",
                                "rucna.db.ABCDEF01.tmp", "rucna.db.ABCDEF01.tmp-wal",
                                "rucna.db.ABCDEF01.tmp-shm"};
    // None of these belongs to nova.db, the copy made below, so their removal shows that the
    // folder is cleaned and not just one target's leftovers. The journal, WAL and shared-memory
    // companions of a temporary file go with it.
    for (const QString& name : killed)
        Leave(target.filePath(name), "stari", kTwoHoursAgo);
    // Has the shape of a killed copy but a current time, so it may still be in use and stays. The
    // old beleske.tmp stays because it has no identifier before its extension.
    Leave(target.filePath("druga.db.99999999.tmp"), "u toku", QDateTime::currentDateTime());
    Leave(target.filePath("beleske.tmp"), "korisnik", kTwoHoursAgo);

    CreateVerifiedCopy(database, target.filePath("nova.db"));
    EXPECT_EQ(Files(target.path()),
              (QStringList{"beleske.tmp", "druga.db.99999999.tmp", "nova.db"}));
}

TEST(TemporaryFiles, ACopyOfAWalDatabaseIsARollbackJournalFileAndLeavesNothingBeside)
{
    QTemporaryDir program, backups;
    const QString database = test::NewDatabase(program);
    // Stays open until the end of the test. Closing the last connection would normally move the
    // WAL into the main file and delete it, and the copies would no longer have to fetch the row
    // from there.
    Database live;
    live.Open(database);
    live.ExecuteScript("PRAGMA journal_mode=WAL;"
                       "INSERT INTO komitenti(naziv) VALUES ('U dnevniku');");
    ASSERT_EQ(JournalModeOf(database), 2);
    ASSERT_TRUE(QFileInfo::exists(database + "-wal"));

    const QString daily = DailyBackup(database, backups.path(), 30);
    const QString manual = backups.filePath("rucna.db");
    CreateVerifiedCopy(database, manual);
    // Both copies are opened before the folder is listed, because reading a file in WAL mode is
    // what would create "-wal" and "-shm" beside it.
    VerifyDatabase(daily);
    VerifyDatabase(manual);
    // Files() sorts, so the name chosen by DailyBackup is expected to come before "rucna.db".
    EXPECT_EQ(Files(backups.path()), (QStringList{QFileInfo(daily).fileName(), "rucna.db"}));
    for (const QString& copy : {daily, manual}) {
        SCOPED_TRACE(copy.toStdString());
        EXPECT_EQ(JournalModeOf(copy), 1);
        Database read;
        read.Open(copy);
        // The row was inserted after the switch to WAL, so a plain copy of the main file alone
        // could miss it.
        Statement query = read.Prepare("SELECT naziv FROM komitenti");
        ASSERT_TRUE(query.Next()) << "the rows still in the source's WAL are copied";
        EXPECT_EQ(query.Text(0), "U dnevniku");
    }
}

TEST(TemporaryFiles, ARestoreFromAWalModeCopyKeepsTheLiveFileInRollbackMode)
{
    QTemporaryDir program, other;
    const QString database = test::NewDatabase(program);
    const AppData appData(program.path());
    // A copy made by an earlier version from a database in WAL mode.
    const QString chosen = test::NewDatabase(other, "stara-kopija.db");
    {
        // The inner block closes this connection before the file is used as a backup, so the
        // inserted row is moved from the WAL into the file itself.
        Database old;
        old.Open(chosen);
        old.ExecuteScript("PRAGMA journal_mode=WAL;"
                          "INSERT INTO komitenti(naziv) VALUES ('Iz kopije');");
    }
    ASSERT_EQ(JournalModeOf(chosen), 2);

    Database db;
    db.Open(database);
    ASSERT_TRUE(RestoreFromBackup(appData, db, chosen, [] { return true; }, {}));
    db.Close();
    // This is the check that settles the mode: a normal last close removes "-wal" and "-shm" even
    // for a WAL database, so their absence alone would not prove it.
    EXPECT_EQ(JournalModeOf(database), 1);
    EXPECT_FALSE(QFileInfo::exists(database + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(database + "-shm"));
    db.Open(database);
    Statement query = db.Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Text(0), "delete");
}

TEST(TemporaryFiles, PruningRemovesJournalsLeftBesideCopiesButNeverAWalWithContent)
{
    QTemporaryDir backups;
    // Just a name: the copy itself is never created, so its companions below stand alone.
    const QString copy = "auto-20250101-120000-0A1B2C3D.db";
    const QStringList stray = {copy + "-shm", copy + "-journal",
                               "rucna-20250101-120000-ABCDEF01.db-wal"};
    // The "-wal" file is left with zero bytes and can therefore hold no rows; the other two get
    // one byte each.
    for (const QString& name : stray)
        Leave(backups.filePath(name), name.endsWith("-wal") ? "" : "x", kTwoHoursAgo);
    // A WAL with bytes in it may hold rows that never reached the database file, so it must
    // survive even though its copy is absent. The "moja.db-shm" file survives because its name
    // does not follow the pattern of the program's own copies.
    Leave(backups.filePath("pre-uvoza-20250101-120000-ABCDEF02.db-wal"), "sadrzaj", kTwoHoursAgo);
    Leave(backups.filePath("moja.db-shm"), "korisnik", kTwoHoursAgo);

    PruneAutoBackups(backups.path(), 0);
    EXPECT_EQ(Files(backups.path()),
              (QStringList{"moja.db-shm", "pre-uvoza-20250101-120000-ABCDEF02.db-wal"}));
}

} // namespace
