/*
 * Exercises making, recording, pruning and restoring backups against real SQLite files in
 * temporary folders. Most tests build an Installation, call one step with a fixed time where names
 * or dates matter, then compare files on disk with the Backup section of the settings. LastFile in
 * that section ties the steps together: a successful copy moves it, a failed one must leave it
 * alone. Restore and repair tests also compare raw bytes and client names, to show which database
 * ended up live and which was set aside. The last test drives the same recording through the
 * command line tool.
 */
#include "core/data/BackupSteps.h"
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/data/AppData.h"
#include "core/data/DbBackup.h"
#include "core/data/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using test::MessageOf;
using test::SetModified;

void AddClient(Database& db, const QString& name)
{
    db.Prepare("INSERT INTO komitenti(naziv) VALUES (:naziv)").Bind(":naziv", name).Execute();
}

QStringList Clients(Database& db)
{
    // Ordering by id gives insertion order, so tests can compare whole lists.
    Statement q = db.Prepare("SELECT naziv FROM komitenti ORDER BY id");
    QStringList names;
    while (q.Next())
        names << q.Text(0);
    return names;
}

QStringList Clients(const QString& path)
{
    // Uses a connection of its own, so the result shows what is stored in the file and not what
    // another connection has pending.
    Database db;
    db.Open(path);
    return Clients(db);
}

QStringList Matching(const QString& folder, const QString& pattern)
{
    // A folder that does not exist gives an empty list, so checks that no copy was made also hold
    // when the backup folder was never created.
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

// A portable installation in a temporary folder: the program folder holds baza.db, so the data
// folder, the settings file and the default backup folder are all there.
struct Installation {
    // The folder must be declared first: database and appData are initialised from it in this
    // order, and it is removed last.
    QTemporaryDir dir;
    QString database = test::NewDatabase(dir);
    AppData appData{dir.path()};

    // Builds a new IniFile on each call, so a check does not lean on an object created before the
    // tested step wrote its values.
    IniFile Settings() const { return IniFile(appData.SettingsFile()); }
    QString LastFile() const { return Settings().ReadString("Backup", "LastFile", {}); }
};

const QString kNotFound = QString::fromUtf8("Poslednja uspešna kopija: nije pronađena");

TEST(BackupRecord, RecordsAbsolutePathAndFileTime)
{
    Installation inst;
    EXPECT_EQ(LoadBackupInfo(inst.appData).text, kNotFound);
    EXPECT_EQ(LoadBackupInfo(inst.appData).hint, "");

    const QString copy = inst.dir.filePath("backups/rucna.db");
    CreateVerifiedCopy(inst.database, copy);
    // A fixed file time with seconds shows that the text stops at minutes (08:15) while LastTime
    // keeps 08:15:40.
    SetModified(copy, QDateTime(QDate(2024, 5, 31), QTime(8, 15, 40)));
    // The path is given relative to the current folder and with a detour through x, which is never
    // created. The record must hold the plain absolute path, or it would depend on where the
    // program was started.
    const BackupInfoLine recorded = RecordBackup(
        inst.appData, QDir::current().relativeFilePath(inst.dir.filePath("x/../backups/rucna.db")));
    EXPECT_EQ(recorded.text, QString::fromUtf8("Poslednja uspešna kopija: 31.05.2024 08:15"));
    EXPECT_EQ(recorded.hint, QDir::toNativeSeparators(copy));
    EXPECT_EQ(inst.LastFile(), QDir::toNativeSeparators(copy));
    EXPECT_EQ(inst.Settings().ReadDateTime("Backup", "LastTime"),
              QDateTime(QDate(2024, 5, 31), QTime(8, 15, 40)));

    // The remembered time wins over the file's; without one the file's time is used.
    SetModified(copy, QDateTime(QDate(2024, 6, 2), QTime(10, 0)));
    EXPECT_EQ(LoadBackupInfo(inst.appData).text, recorded.text);
    inst.Settings().WriteString("Backup", "LastTime", "");
    EXPECT_EQ(LoadBackupInfo(inst.appData).text,
              QString::fromUtf8("Poslednja uspešna kopija: 02.06.2024 10:00"));

    QFile::remove(copy);
    // Losing the file changes the text but not the hint, so the user can still see where the copy
    // used to be.
    EXPECT_EQ(LoadBackupInfo(inst.appData).text, kNotFound);
    EXPECT_EQ(LoadBackupInfo(inst.appData).hint, QDir::toNativeSeparators(copy));
}

TEST(StartupDailyBackup, RecordsTodaysCopyOrWarns)
{
    Installation inst;
    const QDateTime morning(QDate(2024, 5, 31), QTime(8, 15, 2));
    StartupBackupResult start = StartupDailyBackup(inst.appData, morning);
    EXPECT_EQ(start.warning, "");
    const QStringList autos = Matching(inst.dir.filePath("backups"), "auto-20240531-*.db");
    ASSERT_EQ(autos.size(), 1);
    const QString daily = inst.dir.filePath("backups/" + autos[0]);
    EXPECT_EQ(inst.LastFile(), QDir::toNativeSeparators(daily));
    EXPECT_EQ(start.line.hint, QDir::toNativeSeparators(daily));

    // A later manual copy is recorded, and the next start of the day names the daily copy again.
    const QString manual = ProposedManualBackup(inst.appData, morning.addSecs(60));
    MakeManualBackup(inst.appData, inst.database, manual);
    EXPECT_EQ(inst.LastFile(), QDir::toNativeSeparators(manual));
    start = StartupDailyBackup(inst.appData, morning.addSecs(3600));
    EXPECT_EQ(inst.LastFile(), QDir::toNativeSeparators(daily));
    // The start an hour later makes no second automatic copy, since one already exists for that
    // day.
    EXPECT_EQ(Matching(inst.dir.filePath("backups"), "auto-*.db").size(), 1);

    test::WriteFile(inst.database, "oštećena baza");
    // The next day is needed here: on 31.05. the existing daily copy would do, and the ruined
    // database would not have to be copied.
    start = StartupDailyBackup(inst.appData, morning.addDays(1));
    EXPECT_EQ(start.line.text,
              QString::fromUtf8("Dnevna kopija nije uspela; proverite prethodnu kopiju."));
    // The failure is reported in the line and the warning, while the hint and the record still
    // lead to the last good copy.
    EXPECT_EQ(start.line.hint, QDir::toNativeSeparators(daily));
    EXPECT_EQ(start.warning, "Datoteka nije ispravna SQLite baza.");
    EXPECT_EQ(inst.LastFile(), QDir::toNativeSeparators(daily));
}

TEST(StartupDailyBackup, PrunesByTheRetentionSetting)
{
    Installation inst;
    // The old file is dated 40 days before this moment, past the 30-day limit but kept when
    // retention is 0 days.
    const QDateTime now = QDateTime::currentDateTime();
    QDir().mkpath(inst.appData.BackupFolder());
    const QString old = inst.appData.BackupFolder() + "auto-20240101-120000-3F2A9C1B.db";
    test::WriteFile(old, "stara");
    SetModified(old, now.addDays(-40));

    SaveBackupRetention(inst.appData, 3); // "Zauvek"
    StartupDailyBackup(inst.appData, now);
    EXPECT_TRUE(QFileInfo::exists(old));
    SaveBackupRetention(inst.appData, 1); // "30 dana"
    // Today's copy already exists from the start above, so this also shows that pruning does not
    // depend on a new copy being made.
    StartupDailyBackup(inst.appData, now);
    EXPECT_FALSE(QFileInfo::exists(old));
}

TEST(BackupSettings, RetentionEntriesAndFolderChoice)
{
    Installation inst;
    // Pairs the position in the retention list with the days stored; 0 days means copies are kept
    // forever. Both directions of the mapping are checked.
    const struct {
        int index;
        int days;
    } entries[] = {{0, 7}, {1, 30}, {2, 90}, {3, 0}};
    for (const auto& e : entries) {
        SaveBackupRetention(inst.appData, e.index);
        EXPECT_EQ(inst.appData.BackupRetentionDays(), e.days);
        EXPECT_EQ(BackupRetentionIndex(e.days), e.index);
    }
    // Positions outside 0 to 3 are ignored, so the 0 days saved last by the loop remain.
    SaveBackupRetention(inst.appData, 4);
    SaveBackupRetention(inst.appData, -1);
    EXPECT_EQ(inst.appData.BackupRetentionDays(), 0);
    // A number of days not in the list shows as entry 1, the same 30 days that AppData falls back
    // to.
    EXPECT_EQ(BackupRetentionIndex(14), 1);

    const QString chosen = inst.dir.filePath("kopije/nove/");
    // The folder is created on the spot. The returned path keeps its closing separator, the stored
    // one drops it, and BackupFolder adds it again.
    EXPECT_EQ(SetBackupDirectory(inst.appData, chosen), QDir::toNativeSeparators(chosen));
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    EXPECT_EQ(inst.Settings().ReadString("Backup", "Directory", {}),
              QDir::toNativeSeparators(inst.dir.filePath("kopije/nove")));
    EXPECT_EQ(inst.appData.BackupFolder(), chosen);
    // A root folder stays one ("/", "C:\\").
    const QString root = QDir::toNativeSeparators(QDir::rootPath());
    EXPECT_EQ(SetBackupDirectory(inst.appData, QDir::rootPath()), root);
    EXPECT_EQ(inst.appData.BackupFolder(), QDir::rootPath());

    // A plain file stands where a parent folder is needed, so the folder cannot be made. The
    // setting must then keep the root chosen before.
    test::WriteFile(inst.dir.filePath("datoteka"), "x");
    EXPECT_EQ(
        MessageOf([&] { SetBackupDirectory(inst.appData, inst.dir.filePath("datoteka/pod")); }),
        QString::fromUtf8("Izabrani folder nije moguće napraviti."));
    EXPECT_EQ(inst.Settings().ReadString("Backup", "Directory", {}), root);
}

TEST(ManualBackup, CopiesRecordsAndRefusesAnExistingFile)
{
    Installation inst;
    const QString proposed = ProposedManualBackup(inst.appData);
    EXPECT_TRUE(proposed.startsWith(inst.appData.BackupFolder() + "rucna-"))
        << proposed.toStdString();
    const BackupInfoLine info = MakeManualBackup(inst.appData, inst.database, proposed);
    EXPECT_EQ(info.hint, QDir::toNativeSeparators(proposed));
    EXPECT_EQ(inst.LastFile(), QDir::toNativeSeparators(proposed));
    EXPECT_EQ(MessageOf([&] { VerifyDatabase(proposed); }), "ok");

    // Any existing file is refused, not just the live database. Its content stays, and the record
    // still names the copy made above.
    const QString existing = inst.dir.filePath("postoji.db");
    test::WriteFile(existing, "moj dokument");
    EXPECT_EQ(
        MessageOf([&] { MakeManualBackup(inst.appData, inst.database, existing); }),
        QString::fromUtf8("Rezervna kopija mora biti nova datoteka, različita od izvorne baze."));
    EXPECT_EQ(test::ReadFile(existing), "moj dokument");
    EXPECT_EQ(inst.LastFile(), QDir::toNativeSeparators(proposed));

    // The copy made before an import is recorded as well, replacing the manual one in LastFile.
    const BackupInfoLine import = BackupBeforeImport(inst.appData, inst.database);
    EXPECT_TRUE(QFileInfo(import.hint).fileName().startsWith("pre-uvoza-"));
    EXPECT_EQ(inst.LastFile(), import.hint);
}

TEST(RestoreFromBackup, ReplacesTheDataAndReopens)
{
    Installation inst;
    Database db;
    db.Open(inst.database);
    AddClient(db, "Stari");
    const QString chosen = inst.dir.filePath("izbor.db");
    // The copy starts out equal to the live database and then gets one more client, so the two can
    // be told apart: Stari alone is the old data, Stari and Novi the restored.
    CreateVerifiedCopy(inst.database, chosen);
    {
        Database other;
        other.Open(chosen);
        AddClient(other, "Novi");
    }
    // An unfinished transaction is rolled back, not carried into the restored file.
    db.ExecuteScript("BEGIN; INSERT INTO komitenti(naziv) VALUES ('Nedovršen');");

    int asked = 0;
    BackupInfoLine shown;
    // The comma expression counts the question and then answers yes.
    EXPECT_TRUE(RestoreFromBackup(
        inst.appData, db, chosen, [&] { return ++asked, true; },
        [&](const BackupInfoLine& info) { shown = info; }));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.Path(), inst.database);
    EXPECT_EQ(Clients(db), (QStringList{"Stari", "Novi"}));
    // Writing through the same Database object shows that the connection was really reopened on
    // the new file.
    AddClient(db, "Posle vraćanja");

    const QStringList safety = Matching(inst.appData.BackupFolder(), "pre-vracanja-*.db");
    ASSERT_EQ(safety.size(), 1);
    // The safety copy holds Stari alone: it was taken before the data was replaced, and without
    // the unfinished row.
    EXPECT_EQ(Clients(inst.appData.BackupFolder() + safety[0]), QStringList{"Stari"});
    EXPECT_EQ(inst.LastFile(), QDir::toNativeSeparators(inst.appData.BackupFolder() + safety[0]));
    EXPECT_EQ(shown.hint, inst.LastFile());
    EXPECT_TRUE(Matching(inst.dir.path(), "restore-priprema*").isEmpty());
    // The chosen copy is only read, so it can be used for another restore.
    EXPECT_EQ(Clients(chosen), (QStringList{"Stari", "Novi"}));
}

TEST(RestoreFromBackup, FailuresLeaveTheLiveDatabaseAndConnection)
{
    const QString journal = QString::fromUtf8("Bazu koristi drugi proces ili je ostao aktivan "
                                              "dnevnik. Zatvorite druge programe i pokušajte "
                                              "ponovo.");
    // The flags tell how far each case gets. The first three stop before the question; a refusal
    // by the user ends quietly, with no error and no copy; the journal case fails only after the
    // question and the safety copy. A null message stands for the journal text above.
    const struct {
        const char* situation;
        const char* message;
        bool asked;
        bool safetyCopy;
    } cases[] = {
        {"the live file", "Izaberite rezervnu kopiju, a ne aktivnu bazu.", false, false},
        {"not a database", "Datoteka nije ispravna SQLite baza.", false, false},
        {"missing", "Datoteka baze ne postoji.", false, false},
        {"answered no", "ok", true, false},
        {"-journal", nullptr, true, true},
    };
    for (const auto& c : cases) {
        const QString situation = QString::fromUtf8(c.situation);
        Installation inst;
        Database db;
        db.Open(inst.database);
        AddClient(db, "Stari");
        QString chosen = test::NewDatabase(inst.dir, "izbor.db");
        // The live file is reached by way of the parent folder, so comparing the path as text
        // would not recognise it.
        if (situation == "the live file")
            chosen = inst.dir.path() + "/../" + QFileInfo(inst.dir.path()).fileName() + "/baza.db";
        if (situation == "not a database")
            test::WriteFile(chosen, "nije baza");
        if (situation == "missing")
            chosen = inst.dir.filePath("nema.db");
        // An empty journal gives SQLite nothing to roll back, so the live database stays readable
        // and the safety copy can still be made.
        if (situation == "-journal")
            test::WriteFile(inst.database + "-journal", "");
        const QByteArray liveBytes = test::ReadFile(inst.database);

        bool asked = false;
        // Starts as true because a thrown error leaves it untouched. It turns false only when the
        // call returns false, which the check below expects just for the answer no.
        bool result = true;
        const QString message = MessageOf([&] {
            result =
                RestoreFromBackup(inst.appData, db, chosen,
                                  [&] { return asked = true, situation != "answered no"; }, {});
        });
        EXPECT_EQ(message, c.message ? QString::fromUtf8(c.message) : journal) << c.situation;
        EXPECT_EQ(result, situation != "answered no") << c.situation;
        EXPECT_EQ(asked, c.asked) << c.situation;
        EXPECT_EQ(test::ReadFile(inst.database), liveBytes) << c.situation;
        ASSERT_TRUE(db.IsOpen()) << c.situation;
        EXPECT_EQ(db.Path(), inst.database);
        EXPECT_EQ(Clients(db), QStringList{"Stari"}) << c.situation;
        EXPECT_TRUE(Matching(inst.dir.path(), "restore-priprema*").isEmpty()) << c.situation;
        const QStringList safety = Matching(inst.appData.BackupFolder(), "pre-vracanja-*.db");
        EXPECT_EQ(safety.size(), c.safetyCopy ? 1 : 0) << c.situation;
        // Where no safety copy is expected, nothing may have been recorded either. value(0) yields
        // an empty string when the list is empty, where an index would be out of range.
        const QString recorded =
            c.safetyCopy ? QDir::toNativeSeparators(inst.appData.BackupFolder() + safety.value(0))
                         : "";
        EXPECT_EQ(inst.LastFile(), recorded) << c.situation;
    }
}

// Garbage over an inner page of a database with enough rows: the header stays readable, the
// integrity check fails.
void Damage(const QString& path)
{
    {
        // The inner block ends the connection before the file is read as bytes, so the rows are on
        // disk and no open connection works on the file while it is overwritten.
        Database db;
        db.Open(path);
        db.ExecuteScript(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
            "INSERT INTO mesta(ptt, naziv) SELECT i, 'Mesto ' || i FROM n");
    }
    QByteArray bytes = test::ReadFile(path);
    // Overwrites bytes 12288 to 16383 and stops early if the file is shorter. The 2000 rows are
    // there to make it long enough.
    for (qsizetype i = 4096 * 3; i < 4096 * 4 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5);
    test::WriteFile(path, bytes);
}

TEST(RepairDamagedDatabase, OffersTheNewestGoodAutomaticCopyAndKeepsTheDamagedFile)
{
    const QDateTime now(QDate(2024, 6, 2), QTime(9, 30, 15));
    // Only yes leads to a restore. In no copy and sound the answer is never asked for, so its
    // value there does not matter.
    const struct {
        const char* situation;
        bool answer;
    } cases[] = {{"yes", true}, {"no", false}, {"no copy", true}, {"sound", true}};
    for (const auto& c : cases) {
        const QString situation = QString::fromUtf8(c.situation);
        Installation inst;
        const QString folder = inst.appData.BackupFolder();
        if (situation != "no copy") {
            Database db;
            db.Open(inst.database);
            AddClient(db, "Iz kopije");
            db.Close();
            CreateVerifiedCopy(inst.database, folder + "auto-20240601-081502-0000000A.db");
            CreateVerifiedCopy(inst.database, folder + "auto-20240530-081502-0000000B.db");
            // The newest file by name is no database, so the search has to pass over it and settle
            // on 01.06. at 08:15, not on the older copy from 30.05.
            test::WriteFile(folder + "auto-20240602-070000-0000000C.db", "pokvarena kopija");
        }
        if (situation != "sound")
            Damage(inst.database);
        // For the sound case these are the intact bytes, so the comparison below also shows that a
        // healthy database is not touched.
        const QByteArray damaged = test::ReadFile(inst.database);

        QStringList asked;
        const StartupNotice notice = RepairDamagedDatabase(
            inst.appData, [&](const QString& q) { return asked << q, c.answer; }, now);
        const QStringList kept = Matching(inst.dir.path(), "baza-ostecena-*.db");
        if (situation == "yes") {
            EXPECT_EQ(asked,
                      QStringList{QString::fromUtf8(
                          "Baza je oštećena. Vratiti rezervnu kopiju od 01.06.2024. 08:15?")});
            // The name of the kept file comes from the time passed in: 02.06.2024 09:30:15 becomes
            // 20240602-093015.
            EXPECT_EQ(kept, QStringList{"baza-ostecena-20240602-093015.db"});
            EXPECT_EQ(test::ReadFile(inst.dir.filePath("baza-ostecena-20240602-093015.db")),
                      damaged);
            EXPECT_EQ(Clients(inst.database), QStringList{"Iz kopije"});
            EXPECT_EQ(notice.kind, StartupNotice::Kind::Information);
            EXPECT_TRUE(notice.text.contains("baza-ostecena-20240602-093015.db"))
                << notice.text.toStdString();
            EXPECT_TRUE(Matching(inst.dir.path(), "restore-priprema*").isEmpty());
            continue;
        }
        // The other three cases must leave the live file in place, byte for byte, with nothing set
        // aside.
        EXPECT_TRUE(kept.isEmpty()) << c.situation;
        EXPECT_EQ(test::ReadFile(inst.database), damaged) << c.situation;
        EXPECT_EQ(asked.size(), situation == "no" ? 1 : 0) << c.situation;
        if (situation == "no copy") {
            EXPECT_EQ(notice.kind, StartupNotice::Kind::Warning);
            EXPECT_TRUE(notice.text.startsWith(
                QString::fromUtf8("Baza je oštećena: Provera ispravnosti baze nije prošla.")))
                << notice.text.toStdString();
        } else {
            // Neither declining the restore nor a sound database produces a notice.
            EXPECT_EQ(notice.text, QString()) << c.situation;
        }
    }
}

TEST(RestoreFromBackup, ADamagedLiveFileIsKeptInsteadOfTheSafetyCopy)
{
    Installation inst;
    const QString chosen = test::NewDatabase(inst.dir, "izbor.db");
    {
        Database other;
        other.Open(chosen);
        AddClient(other, "Iz kopije");
    }
    Damage(inst.database);
    const QByteArray damaged = test::ReadFile(inst.database);
    Database db;
    // Opening succeeds despite the damage, because the header page is intact. The restore
    // therefore starts with a live connection to a broken file.
    db.Open(inst.database);

    const QDateTime now(QDate(2024, 6, 2), QTime(9, 30, 15));
    EXPECT_TRUE(RestoreFromBackup(
        inst.appData, db, chosen, [] { return true; }, {}, now));
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(Clients(db), QStringList{"Iz kopije"});
    EXPECT_EQ(test::ReadFile(inst.dir.filePath("baza-ostecena-20240602-093015.db")), damaged);
    // A damaged database cannot become a verified copy, so the file itself is set aside next to
    // baza.db. That is not a backup, hence no pre-vracanja file and no LastFile entry.
    EXPECT_TRUE(Matching(inst.appData.BackupFolder(), "pre-vracanja-*").isEmpty());
    EXPECT_EQ(inst.LastFile(), QString());
}

TEST(CliBackup, ManualCopyRecordedInTheSettings)
{
    QTemporaryDir dir;
    const QString database = test::NewDatabase(dir);
    const QString local = dir.filePath("local");
    const QStringList env{"LOCALAPPDATA=" + local};
    // The database is given with --db, but the settings and the default backup folder still come
    // from LOCALAPPDATA. The test does not create this folder; the command has to.
    const QString dataFolder = local + "/Qelvo/ZORNIK APP/data/";

    test::CliResult r = test::RunCli({"--db", database, "backup"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split('\n');
    // The first line of output is the message and the second the path of the copy, which the
    // checks below use.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QString::fromUtf8("Rezervna kopija je napravljena i proverena."));
    const QString copy = lines[1];
    EXPECT_TRUE(copy.startsWith(QDir::toNativeSeparators(dataFolder + "backups/rucna-")))
        << copy.toStdString();
    EXPECT_EQ(MessageOf([&] { VerifyDatabase(copy); }), "ok");
    EXPECT_EQ(IniFile(dataFolder + "Opcije.ini").ReadString("Backup", "LastFile", {}),
              QDir::toNativeSeparators(copy));

    const QString target = dir.filePath("moja kopija.db");
    r = test::RunCli({"--db", database, "backup", target}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(IniFile(dataFolder + "Opcije.ini").ReadString("Backup", "LastFile", {}),
              QDir::toNativeSeparators(target));

    // The same command again now meets an existing file, so it is refused and the first copy is
    // not overwritten.
    r = test::RunCli({"--db", database, "backup", target}, env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(
        r.err.trimmed(),
        QString::fromUtf8("Rezervna kopija mora biti nova datoteka, različita od izvorne baze."));
    // Two target paths are a usage error with exit code 2, as opposed to 1 for a copy that was
    // refused.
    EXPECT_EQ(test::RunCli({"backup", "a", "b"}, env).exitCode, 2);
}

} // namespace
