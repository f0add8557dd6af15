// zornik-cli import-orders and import-clients: the backup first, then all rows or none.
#include "PythonWorkbook.h"
#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/exchange/OrdersWorkbook.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

qint64 Count(const QString& database, const char* table)
{
    Database db;
    db.Open(database);
    Statement q = db.Prepare(QStringLiteral("select count(*) from %1").arg(table));
    q.Next();
    return q.Integer(0);
}

QStringList Backups(const QString& local)
{
    return QDir(local + QStringLiteral("/Qelvo/ZORNIK APP/data/backups"))
        .entryList({QStringLiteral("pre-uvoza*")}, QDir::Files);
}

TEST(ImportCli, ImportsAfterABackupAndRefusesAFaultyFileWhole)
{
    SKIP_WITHOUT_TOOL("python3");
    QTemporaryDir dir;
    const QString database = test::NewDatabase(dir);
    const QString local = dir.filePath(QStringLiteral("local"));
    const QStringList env{QStringLiteral("LOCALAPPDATA=") + local};
    const qint64 orders = Count(database, "nalozi");
    const qint64 clients = Count(database, "komitenti");

    QJsonArray heading;
    for (const QString& text : OrdersWorkbook::Headings())
        heading.append(text);
    const QJsonArray order{"Platilac",
                           "",
                           "",
                           "Svrha",
                           "",
                           "",
                           "Primalac",
                           "",
                           "",
                           289,
                           "RSD",
                           10,
                           "160-0000000012345-95",
                           0,
                           "",
                           "205-0000000000456-78",
                           0,
                           "",
                           ""};
    const QString good = dir.filePath(QStringLiteral("dobar.xlsx"));
    pyworkbook::Write(good, QStringLiteral("xlsx"),
                      {QJsonArray{0, heading}, QJsonArray{1, order}, QJsonArray{2, order}});
    QJsonArray faulty = order;
    faulty[3] = "";
    const QString bad = dir.filePath(QStringLiteral("los.xls"));
    pyworkbook::Write(bad, QStringLiteral("xls"),
                      {QJsonArray{0, heading}, QJsonArray{1, order}, QJsonArray{2, faulty}});

    test::CliResult r = test::RunCli({"--db", database, "import-orders", "--kind", "1", good}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QString::fromUtf8("Uspešno uvezenih redova: 2"));
    EXPECT_EQ(Count(database, "nalozi"), orders + 2);
    EXPECT_EQ(Backups(local).size(), 1);

    r = test::RunCli({"--db", database, "import-orders", "--kind", "1", bad}, env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), QString::fromUtf8("Red 3: Nedostaje svrha plaćanja.\nUvoz nije "
                                                 "izvršen. Ispravite fajl i pokušajte ponovo."));
    EXPECT_EQ(Count(database, "nalozi"), orders + 2);

    EXPECT_EQ(
        test::RunCli({"--db", database, "import-orders", "--kind", "0", good}, env).err.trimmed(),
        QStringLiteral("Izaberite vrstu naloga."));
    EXPECT_EQ(test::RunCli({"--db", database, "import-orders", good}, env).exitCode, 2);

    const QString clientFile = dir.filePath(QStringLiteral("komitenti.xls"));
    pyworkbook::Write(clientFile, QStringLiteral("xls"),
                      {QJsonArray{0, QJsonArray{"NAZIV"}}, QJsonArray{1, QJsonArray{"Komitent"}}});
    r = test::RunCli({"--db", database, "import-clients", clientFile}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QString::fromUtf8("Uspešno uvezenih redova: 1"));
    EXPECT_EQ(Count(database, "komitenti"), clients + 1);
    EXPECT_EQ(test::RunCli({"--db", database, "import-clients"}, env).exitCode, 2);
}

// When the backup before the import fails, nothing is imported and the second line gives no
// advice to correct the workbook, as in the window.
TEST(ImportCli, AFailedBackupImportsNothing)
{
    SKIP_WITHOUT_TOOL("python3");
    QTemporaryDir dir;
    const QString database = test::NewDatabase(dir);
    const QString local = dir.filePath(QStringLiteral("local"));
    QDir().mkpath(local + QStringLiteral("/Qelvo/ZORNIK APP/data"));
    // A file where the backup folder should be.
    test::WriteFile(local + QStringLiteral("/Qelvo/ZORNIK APP/data/backups"), "x");
    const qint64 orders = Count(database, "nalozi");
    const QString file = dir.filePath(QStringLiteral("nalozi.xlsx"));
    pyworkbook::Write(file, QStringLiteral("xlsx"),
                      QJsonArray{QJsonArray{0, QJsonArray{"Naslov"}}});

    const test::CliResult r = test::RunCli({"--db", database, "import-orders", "--kind", "1", file},
                                           {QStringLiteral("LOCALAPPDATA=") + local});
    EXPECT_EQ(r.exitCode, 1);
    // The backup's message (which may name the file and the system's reason on a line of its
    // own), then the import's.
    const QStringList lines = r.err.trimmed().split(u'\n');
    ASSERT_GE(lines.size(), 2) << r.err.toStdString();
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_EQ(lines.last(), QString::fromUtf8("Uvoz nije izvršen."));
    EXPECT_EQ(Count(database, "nalozi"), orders);
}

} // namespace
