// zornik-cli killed (SIGKILL) at random moments of an import, a status change, a bank export and a
// backup: afterwards the database passes its integrity check and holds the rows of before or of
// after, no target file is half written, and the next verification is clean.
#include "TestSupport.h"
#include "core/data/DbBackup.h"
#include "core/exchange/OrdersWorkbook.h"
#include "core/exchange/PythonWorkbook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr int kKills = 7;

class KilledCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = test::NewDatabase(dir);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LOCALAPPDATA", dir.filePath("local"));
        // Enough data that every operation runs for a while.
        ASSERT_EQ(Cli({"demo-data", "--clients", "300", "--orders", "15000"}), 0);
        const unsigned start = std::random_device{}();
        random = std::mt19937(start);
        // The start of the random sequence, so that a failing run can be repeated.
        RecordProperty("random_start", std::to_string(start));
    }

    int Cli(const QStringList& args)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(test::BinDir() + "/zornik-cli", QStringList{"--db", database} + args);
        process.waitForFinished(60000);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Runs the command once to the end to learn how long it takes; returns milliseconds.
    qint64 Measure(const QStringList& args)
    {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(Cli(args), 0) << args.first().toStdString();
        return timer.elapsed();
    }

    // Starts the command and kills it after a random part of its running time.
    void KillSomewhere(const QStringList& args, qint64 duration)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(test::BinDir() + "/zornik-cli", QStringList{"--db", database} + args);
        ASSERT_TRUE(process.waitForStarted());
        const auto delay = std::uniform_int_distribution<qint64>(0, duration * 1000)(random);
        QThread::usleep(static_cast<unsigned long>(delay));
        if (process.state() == QProcess::Running)
            process.kill(); // SIGKILL, or TerminateProcess on Windows
        process.waitForFinished(60000);
    }

    // After every kill: a clean verification (which rolls back what the kill left), an intact
    // file, and the state of before or of after.
    void ExpectWhole(qint64 before, qint64 after, const std::function<qint64(Database&)>& state,
                     const char* operation)
    {
        const test::CliResult verify = test::RunCli({"verify", database});
        EXPECT_EQ(verify.exitCode, 0) << operation << ": " << verify.err.toStdString();
        Database db;
        db.Open(database);
        Statement check = db.Prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.Next());
        EXPECT_EQ(check.Text(0), "ok") << operation;
        const qint64 now = state(db);
        EXPECT_TRUE(now == before || now == after)
            << operation << ": " << now << " is neither " << before << " nor " << after;
    }

    // Every file under a copy's name in folder is a whole, verified copy.
    void ExpectOnlyWholeCopies(const QString& folder, const char* operation)
    {
        for (const QString& name : QDir(folder).entryList({"*.db"}, QDir::Files))
            EXPECT_EQ(test::MessageOf([&] { VerifyDatabase(QDir(folder).filePath(name)); }), "ok")
                << operation << ": " << name.toStdString();
    }

    QTemporaryDir dir;
    QString database;
    QProcessEnvironment environment;
    std::mt19937 random;
};

qint64 OrderCount(Database& db)
{
    Statement q = db.Prepare("SELECT count(*) FROM nalozi");
    q.Next();
    return q.Integer(0);
}

TEST_F(KilledCliTest, Import)
{
    SKIP_WITHOUT_TOOL("python3");
    QJsonArray rows{QJsonArray{0, QJsonArray::fromStringList(OrdersWorkbook::Headings())}};
    const int added = 2000;
    for (int i = 1; i <= added; ++i)
        rows.append(
            QJsonArray{i, QJsonArray{"Platilac " + QString::number(i), "", "", "Svrha", "", "",
                                     "Primalac", "", "", 289, "RSD", i, "160-0000000012345-95", 0,
                                     "", "205-0000000000456-78", 0, "", ""}});
    const QString workbook = dir.filePath("nalozi.xlsx");
    pyworkbook::Write(workbook, "xlsx", rows);
    const QStringList args{"import-orders", "--kind", "1", workbook};
    const QString backups = dir.filePath("local/Qelvo/ZORNIK APP/data/backups");

    const qint64 duration = Measure(args);
    for (int kill = 0; kill < kKills; ++kill) {
        Database db;
        db.Open(database);
        const qint64 before = OrderCount(db);
        db.Close();
        KillSomewhere(args, duration);
        ExpectWhole(before, before + added, OrderCount, "import");
        ExpectOnlyWholeCopies(backups, "import");
    }
}

TEST_F(KilledCliTest, StatusChange)
{
    // Every order moves between two statuses: all of them carry one status, never a mix.
    const auto status = [](Database& db) -> qint64 {
        Statement q = db.Prepare("SELECT min(id_statusa), max(id_statusa) FROM nalozi");
        q.Next();
        return q.Integer(0) == q.Integer(1) ? q.Integer(0) : -1;
    };
    QStringList ids;
    {
        Database db;
        db.Open(database);
        db.ExecuteScript("UPDATE nalozi SET id_statusa=1, obrisan=0");
        Statement q = db.Prepare("SELECT id FROM nalozi");
        while (q.Next())
            ids << QString::number(q.Integer(0));
    }
    // In a file: a Windows command line holds no more than 32,767 characters.
    const QString idsFile = dir.filePath("ids.txt");
    test::WriteFile(idsFile, ids.join('\n').toUtf8());
    const qint64 duration = Measure({"status", "--ids-file", idsFile, "--to", "2"});
    for (int kill = 0; kill < kKills; ++kill) {
        Database db;
        db.Open(database);
        const qint64 before = status(db);
        db.Close();
        const qint64 after = before == 1 ? 2 : 1;
        KillSomewhere({"status", "--ids-file", idsFile, "--to", QString::number(after)}, duration);
        ExpectWhole(before, after, status, "status");
    }
}

TEST_F(KilledCliTest, BankExport)
{
    QStringList ids;
    {
        Database db;
        db.Open(database);
        Statement q = db.Prepare("SELECT id FROM nalozi WHERE id_vrste=1 AND obrisan=0 AND "
                                 "valuta='RSD' LIMIT 3000");
        while (q.Next())
            ids << QString::number(q.Integer(0));
    }
    const QString reference = dir.filePath("referenca.txt");
    const qint64 duration =
        Measure({"export", "--format", "7", "--ids", ids.join(','), "--out", reference});
    const QByteArray whole = test::ReadFile(reference);
    ASSERT_GT(whole.size(), 1000);

    const QString target = dir.filePath("izvoz/postanska.txt");
    QDir().mkpath(dir.filePath("izvoz"));
    const QByteArray old = "prethodni izvoz\r\n";
    test::WriteFile(target, old);
    const auto unchanged = [](Database& db) { return OrderCount(db); };
    for (int kill = 0; kill < kKills; ++kill) {
        Database db;
        db.Open(database);
        const qint64 before = OrderCount(db);
        db.Close();
        KillSomewhere({"export", "--format", "7", "--ids", ids.join(','), "--out", target},
                      duration);
        ExpectWhole(before, before, unchanged, "export");
        const QByteArray now = test::ReadFile(target);
        EXPECT_TRUE(now == old || now == whole) << "export: a half-written file of " << now.size();
    }
}

TEST_F(KilledCliTest, Backup)
{
    const QString folder = dir.filePath("kopije");
    const qint64 duration = Measure({"backup", folder + "/merenje.db"});
    const auto unchanged = [](Database& db) { return OrderCount(db); };
    for (int kill = 0; kill < kKills; ++kill) {
        Database db;
        db.Open(database);
        const qint64 before = OrderCount(db);
        db.Close();
        KillSomewhere({"backup", folder + QStringLiteral("/rucna-%1.db").arg(kill)}, duration);
        ExpectWhole(before, before, unchanged, "backup");
        ExpectOnlyWholeCopies(folder, "backup");
    }
}

} // namespace
