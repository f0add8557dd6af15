/*
 * Follows automatic backups through their life: naming a copy, recognising the name later, pruning
 * old copies, finding the newest usable one and putting a copy in place of the live database. The
 * file name carries the kind and the time of a copy, so the same name rule decides what may be
 * pruned and what may be offered for recovery. Contents are told apart by one client name per
 * database, written by AddClient and read back by Clients. Fixed times and temporary folders make
 * the names predictable, apart from their hex digits.
 */
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/data/DbBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using test::MessageOf;
using test::SetModified;

// Directories are listed as well as files, so a test also notices a folder that was wrongly
// removed or created.
QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Returns the path it was given, so a test can create, fill and name a database in one expression.
// The connection is local and does not outlive the call, which matters because callers go on to
// move or replace the file.
QString AddClient(const QString& path, const QString& name)
{
    Database db;
    db.Open(path);
    db.Prepare("INSERT INTO komitenti(naziv) VALUES (:naziv)").Bind(":naziv", name).Execute();
    return path;
}

// Reads through a new connection, so the result shows what the file at this path holds now, even
// after another file has been moved there. The order is by id, not by name.
QStringList Clients(const QString& path)
{
    Database db;
    db.Open(path);
    Statement q = db.Prepare("SELECT naziv FROM komitenti ORDER BY id");
    QStringList names;
    while (q.Next())
        names << q.Text(0);
    return names;
}

// Appears in file names as 20240531-081502. The tests rely on it being early enough in the day
// that three hours later is still 31 May.
const QDateTime kMorning(QDate(2024, 5, 31), QTime(8, 15, 2));

TEST(BackupFileName, PrefixLocalTimeAndGuidDigits)
{
    const QString first = BackupFileName("/kopije/dnevne", "auto", kMorning);
    const QString second = BackupFileName("/kopije/dnevne/", "auto", kMorning);
    // The two folders differ only by a trailing slash, and the pattern admits just one slash
    // before the name. With prefix and second equal, only the eight hex digits can keep the two
    // names apart.
    const QRegularExpression shape("^/kopije/dnevne/auto-20240531-081502-[0-9A-F]{8}\\.db$");
    EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(shape.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second) << "two copies of one second differ";
    EXPECT_TRUE(IsAutoBackupName(first));
    EXPECT_TRUE(BackupFileName("/k", "pre-vracanja", kMorning)
                    .startsWith("/k/pre-vracanja-20240531-081502-"));
}

// The hex digits and the extension may be in either case, but the prefix must be lower-case auto
// and the separators must be dashes. Date and time must exist: 20240229 passes because 2024 is a
// leap year, 20230229 fails, and so do hour 24, minute 60 and second 60. A leading folder is
// ignored.
TEST(IsAutoBackupName, EveryRuleOfTheName)
{
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"auto-20240531-081502-3F2A9C1B.db", true},
        {"auto-20240531-081502-3f2a9c1b.db", true},
        {"auto-20240531-081502-3F2A9C1B.DB", true},
        {"/neki/folder/auto-20240229-235959-00000000.db", true},
        {"auto-20240101-120000-ZZZZZZZZ.db", false},
        {"auto-20240531-081502-3F2A9C1B.dbx", false},
        {"auto-20240531-081502-3F2A9C1.db", false},
        {"auto-20240531-081502-3F2A9C1BB.db", false},
        {"Auto-20240531-081502-3F2A9C1B.db", false},
        {"rucna-20240531-081502-3F2A9C1B.db", false},
        {"auto_20240531-081502-3F2A9C1B.db", false},
        {"auto-20240531_081502-3F2A9C1B.db", false},
        {"auto-20240531-081502_3F2A9C1B.db", false},
        {"auto-2024053a-081502-3F2A9C1B.db", false},
        {"auto-20240531-08150x-3F2A9C1B.db", false},
        {"auto-20230229-081502-3F2A9C1B.db", false},
        {"auto-20241301-081502-3F2A9C1B.db", false},
        {"auto-20240500-081502-3F2A9C1B.db", false},
        {"auto-20240531-240000-3F2A9C1B.db", false},
        {"auto-20240531-086000-3F2A9C1B.db", false},
        {"auto-20240531-081560-3F2A9C1B.db", false},
        {"auto-20240531-081502-3F2A9C1B.db.db", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAutoBackupName(QString::fromUtf8(c.name)), c.accepted) << c.name;
}

TEST(PruneAutoBackups, RemovesOnlyOldWellNamedAutomaticCopies)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The first five names are valid and are judged by age alone. The rest are 100 days old, yet
    // must survive every setting, because their date, time, digits or prefix does not fit the
    // rule.
    const struct {
        const char* name;
        int ageDays;
    } files[] = {
        {"auto-20240101-120000-3F2A9C1B.db", 8},
        {"auto-20240102-120000-ABCDEF12.db", 6},
        {"auto-20240103-235959-abcdef12.DB", 8},
        {"auto-20200101-120000-00000000.db", 1}, // the age is the file's, not the name's
        {"auto-20230101-120000-0000000A.db", 100},
        {"auto-20240101-120000-ZZZZZZZZ.db", 100},
        {"auto-20240230-120000-3F2A9C1B.db", 100},
        {"auto-20240101-240000-3F2A9C1B.db", 100},
        {"auto-20240101-120000-3F2A9C1B1.db", 100},
        {"rucna-20240101-120000-3F2A9C1B.db", 100},
        {"pre-uvoza-20240101-120000-3F2A9C1B.db", 100},
        {"pre-vracanja-20240101-120000-3F2A9C1B.db", 100},
        {"restore-priprema-20240101-120000-3F2A9C1B.db", 100},
    };
    // With a limit of 7 days the files aged 8, 8 and 100 days go while the one aged 6 stays; with
    // 30 or 90 only the one aged 100 goes. Zero and negative limits switch this pruning off
    // instead of removing everything.
    const struct {
        int days;
        QStringList removed;
    } cases[] = {
        {7,
         {"auto-20240101-120000-3F2A9C1B.db", "auto-20240103-235959-abcdef12.DB",
          "auto-20230101-120000-0000000A.db"}},
        {30, {"auto-20230101-120000-0000000A.db"}},
        {90, {"auto-20230101-120000-0000000A.db"}},
        {0, {}},
        {-1, {}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QStringList expected;
        for (const auto& f : files) {
            const QString path = dir.filePath(f.name);
            test::WriteFile(path, "sadržaj");
            // The age is set on the file itself, counted back from the same now that is passed to
            // the pruning, so the clock moving on during the test changes nothing.
            SetModified(path, now.addDays(-f.ageDays));
            if (!c.removed.contains(f.name))
                expected << f.name;
        }
        // A folder whose name fits the rule is expected to remain under every limit.
        QDir(dir.path()).mkdir("auto-20240101-120000-3F2A9C1C.db");
        expected << "auto-20240101-120000-3F2A9C1C.db";
        expected.sort();
        PruneAutoBackups(dir.path(), c.days, now);
        EXPECT_EQ(Names(dir.path()), expected) << "days " << c.days;
    }
}

TEST(PruneAutoBackups, RemovesWhatInterruptedCopiesLeftWhateverTheRetention)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Leftovers are known by their ending: eight hex digits and .tmp after the target name, or
    // -journal after the name of a copy. They go at 90 minutes but not at 5, since a younger one
    // may still be in use. A finished copy is no leftover, however old.
    const struct {
        const char* name;
        int ageMinutes;
        bool removed;
    } files[] = {
        {"auto-20240101-120000-3F2A9C1B.db.0A1B2C3D.tmp", 90, true},
        {"auto-20240101-120000-3F2A9C1B.db.0A1B2C3D.tmp-journal", 90, true},
        {"moja kopija.db.DEADBEEF.tmp", 600, true},
        // A copy the user named beleske.txt leaves this name too.
        {"beleske.txt.0A1B2C3D.tmp", 600, true},
        {"rucna-20240101-120000-3F2A9C1B.db-journal", 90, true},
        {"auto-20240101-120000-3F2A9C1B.db-journal", 90, true},
        // A copy still being written by another program.
        {"rucna-20240101-120000-3F2A9C1B.db.0A1B2C3E.tmp", 5, false},
        {"auto-20240102-120000-3F2A9C1B.db-journal", 5, false},
        // Not ours.
        {"baza.db-journal", 600, false},
        {"auto-20240101-120000-3F2A9C1B.db.XYZ.tmp", 600, false},
        {"rucna-20240101-120000-3F2A9C1B.db", 600, false},
    };
    // Retention 0 turns off pruning by age, yet the same leftovers must go as with 30 days.
    for (const int days : {0, 30}) {
        QTemporaryDir dir;
        QStringList expected;
        for (const auto& f : files) {
            const QString path = dir.filePath(f.name);
            test::WriteFile(path, "ostatak");
            SetModified(path, now.addSecs(-60 * f.ageMinutes));
            if (!f.removed)
                expected << f.name;
        }
        expected.sort();
        PruneAutoBackups(dir.path(), days, now);
        EXPECT_EQ(Names(dir.path()), expected) << "days " << days;
    }
}

TEST(NewestVerifiedAutoBackup, TheNewestByItsNameThatVerifies)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("backups");
    QDir().mkpath(folder);
    QDateTime made;
    // With no candidate in the folder the answer is an empty string, not an error.
    EXPECT_EQ(NewestVerifiedAutoBackup(folder, &made), QString());

    const QString source = test::NewDatabase(dir);
    // The first two are genuine candidates. The other two are sound databases with later dates,
    // but one has the manual prefix and the other ends in Z, which is no hex digit, so neither may
    // be chosen.
    for (const char* name :
         {"auto-20240529-090000-00000001.db", "auto-20240530-235900-00000002.db",
          "rucna-20240601-120000-00000003.db", "auto-20240531-081502-0000000Z.db"})
        CreateVerifiedCopy(source, folder + "/" + name);
    // The latest valid name holds plain text, so the search has to verify it, reject it and step
    // back to the copy of 30 May.
    test::WriteFile(folder + "/auto-20240531-120000-00000004.db", "pokvareno");
    SetModified(folder + "/auto-20240529-090000-00000001.db", kMorning.addDays(5));

    EXPECT_EQ(NewestVerifiedAutoBackup(folder, &made),
              folder + "/auto-20240530-235900-00000002.db");
    // The time handed back is the one in the chosen name: 20240530-235900 reads as 30 May, 23:59.
    EXPECT_EQ(made, QDateTime(QDate(2024, 5, 30), QTime(23, 59)));
}

TEST(ReplaceDamagedDatabase, KeepsTheDamagedFileUnderItsOwnName)
{
    QTemporaryDir dir;
    const QString active = dir.filePath("baza.db");
    test::WriteFile(active, "pokvarena baza");
    const QString prepared = AddClient(test::NewDatabase(dir, "priprema.db"), "Iz kopije");

    // The damaged file is renamed, with the time added to its base name, before the prepared one
    // takes its place. The returned path uses native separators, so the expected one is converted
    // too.
    const QString kept = ReplaceDamagedDatabase(prepared, active, kMorning);
    EXPECT_EQ(kept, QDir::toNativeSeparators(dir.filePath("baza-ostecena-20240531-081502.db")));
    EXPECT_EQ(test::ReadFile(kept), "pokvarena baza");
    EXPECT_EQ(Clients(active), QStringList{"Iz kopije"});
    EXPECT_FALSE(QFileInfo::exists(prepared));

    // The same second again: the kept file is never overwritten, the live one stays.
    const QString second = AddClient(test::NewDatabase(dir, "priprema2.db"), "Druga");
    // The same time gives the same name for the kept file, which now exists, so the call must fail
    // before it touches anything. Only the first line of the message is compared; what follows it
    // is left open.
    EXPECT_EQ(
        MessageOf([&] { ReplaceDamagedDatabase(second, active, kMorning); }).section('\n', 0, 0),
        "Bazu nije moguće zameniti. Original i rezervna kopija su sačuvani.");
    EXPECT_EQ(test::ReadFile(kept), "pokvarena baza");
    EXPECT_EQ(Clients(active), QStringList{"Iz kopije"});
    EXPECT_TRUE(QFileInfo::exists(second));
}

TEST(DailyBackup, TwoStartsOnOneDayMakeOneCopy)
{
    QTemporaryDir dir;
    const QString db = AddClient(test::NewDatabase(dir), "Petrović d.o.o.");
    // Neither level of this folder exists yet, so DailyBackup has to create both.
    const QString folder = dir.filePath("rezerve/dnevne");

    const QString first = DailyBackup(db, folder, 30, kMorning);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("auto-20240531-081502-"));
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(Clients(first), QStringList{"Petrović d.o.o."});

    // At 11:15:02 on the same day the earlier copy is still found and its path returned, without a
    // second file. The day is a calendar day, not a span of 24 hours.
    EXPECT_EQ(DailyBackup(db, folder, 30, kMorning.addSecs(3 * 3600)), first);
    EXPECT_EQ(Names(folder).size(), 1);

    const QString nextDay = DailyBackup(db, folder, 30, kMorning.addDays(1));
    EXPECT_NE(nextDay, first);
    EXPECT_TRUE(QFileInfo(nextDay).fileName().startsWith("auto-20240601-"));
    EXPECT_EQ(Names(folder).size(), 2);
}

TEST(DailyBackup, DamagedCopyOfTodayIsSkippedAndKept)
{
    QTemporaryDir dir;
    const QString db = test::NewDatabase(dir);
    const QString folder = dir.filePath("backups");
    QDir().mkpath(folder);
    // The name says a copy was made at 07:00 today. If the name alone were enough, the day would
    // end without a usable backup.
    const QString damaged = folder + "/auto-20240531-070000-DEADBEEF.db";
    test::WriteFile(damaged, "pokvareno");

    const QString copy = DailyBackup(db, folder, 30, kMorning);
    EXPECT_NE(copy, damaged);
    EXPECT_EQ(MessageOf([&] { VerifyDatabase(copy); }), "ok");
    EXPECT_EQ(test::ReadFile(damaged), "pokvareno");
    // The second start must get past the damaged file again and settle on the sound copy instead
    // of making a third file.
    EXPECT_EQ(DailyBackup(db, folder, 30, kMorning.addSecs(60)), copy);
}

TEST(DailyBackup, PrunesAfterTheCopyAndNothingWhenTheCopyFails)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("backups");
    QDir().mkpath(folder);
    const QString old = folder + "/auto-20240101-120000-3F2A9C1B.db";
    test::WriteFile(old, "stara kopija");
    // At ten days old against a limit of seven, this copy is due for removal as soon as pruning
    // runs. Its survival after the failed call shows that pruning waits for a successful copy, so
    // a broken source cannot cost the user the last good backup.
    SetModified(old, kMorning.addDays(-10));

    const QString broken = dir.filePath("tekst.db");
    test::WriteFile(broken, "nije baza");
    EXPECT_EQ(MessageOf([&] { DailyBackup(broken, folder, 7, kMorning); }),
              "Datoteka nije ispravna SQLite baza.");
    EXPECT_EQ(Names(folder), QStringList{"auto-20240101-120000-3F2A9C1B.db"});

    const QString copy = DailyBackup(test::NewDatabase(dir), folder, 7, kMorning);
    EXPECT_EQ(Names(folder), QStringList{QFileInfo(copy).fileName()});
}

TEST(ReplaceDatabase, MovesTheVerifiedCopyInPlace)
{
    QTemporaryDir dir;
    const QString active = AddClient(test::NewDatabase(dir, "baza.db"), "Stari");
    const QString prepared = AddClient(test::NewDatabase(dir, "priprema.db"), "Novi");
    ReplaceDatabase(prepared, active);
    // The prepared file is moved, not copied, so its old path must be empty afterwards.
    EXPECT_FALSE(QFileInfo::exists(prepared));
    EXPECT_EQ(Clients(active), QStringList{"Novi"});
}

TEST(ReplaceDatabase, RefusalsLeaveBothFiles)
{
    const QString journal = QString::fromUtf8("Bazu koristi drugi proces ili je ostao aktivan "
                                              "dnevnik. Zatvorite druge programe i pokušajte "
                                              "ponovo.");
    // A null message stands for the long journal text above, which both journal cases share.
    const struct {
        const char* situation;
        const char* message;
    } cases[] = {
        {"same", "Pripremljena kopija mora biti različita od aktivne baze."},
        {"not a database", "Datoteka nije ispravna SQLite baza."},
        {"-journal", nullptr},
        {"-wal", nullptr},
        {"move fails", "Bazu nije moguće zameniti. Original i rezervna kopija su sačuvani."},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString situation = QString::fromUtf8(c.situation);
        QString active = AddClient(test::NewDatabase(dir, "baza.db"), "Stari");
        QString prepared = AddClient(test::NewDatabase(dir, "priprema.db"), "Novi");
        // The same file spelled differently, so comparing the two path strings as given would not
        // notice it.
        if (situation == "same")
            prepared = dir.path() + "/./baza.db";
        if (situation == "not a database")
            test::WriteFile(prepared, "nije baza");
        // Here the situation is also the suffix, giving baza.db-journal or baza.db-wal. An empty
        // file is enough, because its mere presence has to stop the replacement.
        if (situation.startsWith('-'))
            test::WriteFile(active + situation, "");
        if (situation == "move fails") {
            // A non-empty folder in the live file's place cannot be replaced by a file.
            active = dir.filePath("zauzeto");
            QDir().mkpath(active + "/unutra");
        }
        // Read after the situation is set up and before the call, so the comparison covers just
        // what the call itself does.
        const QByteArray preparedBytes = test::ReadFile(prepared);
        const QString expected = c.message ? QString::fromUtf8(c.message) : journal;
        EXPECT_EQ(MessageOf([&] { ReplaceDatabase(prepared, active); }), expected) << c.situation;
        EXPECT_EQ(test::ReadFile(prepared), preparedBytes) << c.situation;
        // In the last case active points to the folder, so baza.db takes no part and there is
        // nothing to compare.
        if (situation != "move fails") {
            EXPECT_EQ(Clients(dir.filePath("baza.db")), QStringList{"Stari"}) << c.situation;
        }
    }
}

} // namespace
