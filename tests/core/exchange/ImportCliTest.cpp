// zornik-cli import-orders and import-clients: the backup first, then all rows or none.
#include "PythonWorkbook.h"
#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/exchange/OrdersWorkbook.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Opens the file anew on each call and so counts what is stored in it after a run of the command
// line program. The table name is put into the text because SQL cannot bind a name as a parameter,
// so it must be a fixed name from the test.
qint64 Count(const QString& database, const char* table)
{
    Database db;
    db.Open(database);
    Statement q = db.Prepare(QStringLiteral("select count(*) from %1").arg(table));
    q.Next();
    return q.Integer(0);
}

// The folder lies under the value that the tests give to LOCALAPPDATA. A folder that does not
// exist gives an empty list, so the size is then 0.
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
    // Points the program's data folder into the temporary directory, so the backups counted are
    // those of this test only.
    const QStringList env{QStringLiteral("LOCALAPPDATA=") + local};
    // Taken before any import, as the later checks are relative and do not depend on what a new
    // database already holds.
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
    // Each row is given as a zero-based index and its cells, so index 2 is the row that the
    // messages call 3.
    pyworkbook::Write(good, QStringLiteral("xlsx"),
                      {QJsonArray{0, heading}, QJsonArray{1, order}, QJsonArray{2, order}});
    QJsonArray faulty = order;
    // Index 3 is the purpose of payment. Only the last row loses it; the row before it stays
    // valid.
    faulty[3] = "";
    const QString bad = dir.filePath(QStringLiteral("los.xls"));
    pyworkbook::Write(bad, QStringLiteral("xls"),
                      {QJsonArray{0, heading}, QJsonArray{1, order}, QJsonArray{2, faulty}});

    test::CliResult r = test::RunCli({"--db", database, "import-orders", "--kind", "1", good}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The sheet read is named, and so is the other sheet that holds data.
    EXPECT_EQ(r.out.trimmed(),
              QString::fromUtf8("Pročitan list: Prvi\nPodatke imaju i listovi: Drugi (izaberite "
                                "list sa --sheet).\nUspešno uvezenih redova: 2"));
    EXPECT_EQ(Count(database, "nalozi"), orders + 2);
    EXPECT_EQ(Backups(local).size(), 1);

    r = test::RunCli({"--db", database, "import-orders", "--kind", "1", bad}, env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), QString::fromUtf8("Red 3: Nedostaje svrha plaćanja.\nUvoz nije "
                                                 "izvršen. Ispravite fajl i pokušajte ponovo."));
    // Still just the two orders of the first import: row 2 of the faulty file was valid but must
    // not stay behind.
    EXPECT_EQ(Count(database, "nalozi"), orders + 2);

    EXPECT_EQ(
        test::RunCli({"--db", database, "import-orders", "--kind", "0", good}, env).err.trimmed(),
        QStringLiteral("Izaberite vrstu naloga."));
    // Without --kind the command line itself is incomplete: exit code 2, against 1 for an import
    // that was refused.
    EXPECT_EQ(test::RunCli({"--db", database, "import-orders", good}, env).exitCode, 2);

    const QString clientFile = dir.filePath(QStringLiteral("komitenti.xls"));
    // The name alone is enough for a client row; the other columns may be missing.
    pyworkbook::Write(clientFile, QStringLiteral("xls"),
                      {QJsonArray{0, QJsonArray{"NAZIV"}}, QJsonArray{1, QJsonArray{"Komitent"}}});
    r = test::RunCli({"--db", database, "import-clients", clientFile}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(),
              QString::fromUtf8("Pročitan list: Prvi\nPodatke imaju i listovi: Drugi (izaberite "
                                "list sa --sheet).\nUspešno uvezenih redova: 1"));
    EXPECT_EQ(Count(database, "komitenti"), clients + 1);
    // The path of the workbook is missing, which gives 2 as well.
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
    // ASSERT, because the lines are indexed below; at least two also make sure that the first and
    // the last are different lines.
    ASSERT_GE(lines.size(), 2) << r.err.toStdString();
    EXPECT_FALSE(lines[0].isEmpty());
    // Compared in full, so advice added to this line would fail here.
    EXPECT_EQ(lines.last(), QString::fromUtf8("Uvoz nije izvršen."));
    EXPECT_EQ(Count(database, "nalozi"), orders);
}

// --sheet chooses a sheet by name or by its number among the visible sheets; --skip-hidden
// leaves out hidden rows; the output names the sheet read and counts the hidden rows.
TEST(ImportCli, ChoosesTheSheetAndSaysWhatItDidWithHiddenRows)
{
    QTemporaryDir dir;
    const QString database = test::NewDatabase(dir);
    const QStringList env{QStringLiteral("LOCALAPPDATA=") + dir.filePath(QStringLiteral("l"))};
    // The sheets are, in order, the chart sheet Grafikon, the hidden Staro and Nalozi.
    const QString sheets = test::Fixture(QStringLiteral("exchange/listovi-openpyxl.xlsx"));
    // Four order rows, two of them hidden.
    const QString hidden = test::Fixture(QStringLiteral("exchange/skriveni-redovi-openpyxl.xlsx"));
    const qint64 orders = Count(database, "nalozi");
    // The cases run one after another on the same database, and out and err are the whole trimmed
    // output. Number 2 means Nalozi, as the hidden Staro is not counted, but Staro can still be
    // chosen by name, and STARO finds it despite the capitals.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {{sheets}, 0, "Pročitan list: Nalozi\nUspešno uvezenih redova: 1", ""},
        {{"--sheet", "STARO", sheets}, 0, "Pročitan list: Staro\nUspešno uvezenih redova: 1", ""},
        {{"--sheet", "2", sheets}, 0, "Pročitan list: Nalozi\nUspešno uvezenih redova: 1", ""},
        {{"--sheet", "1", sheets},
         1,
         "",
         "List „Grafikon“ nije radni list.\nUvoz nije izvršen. Ispravite fajl i pokušajte ponovo."},
        {{"--sheet", "Novo", sheets},
         1,
         "",
         "Radna sveska nema list „Novo“. Njeni listovi: Grafikon, Nalozi.\nUvoz nije izvršen. "
         "Ispravite fajl i pokušajte ponovo."},
        {{hidden},
         0,
         "Pročitan list: List1\nSkrivenih redova: 2 (uvezeni su; izostavite ih sa "
         "--skip-hidden).\nUspešno uvezenih redova: 4",
         ""},
        {{"--skip-hidden", hidden},
         0,
         "Pročitan list: List1\nIzostavljeno skrivenih redova: 2\nUspešno uvezenih redova: 2",
         ""},
    };
    // Sum of the counts the program reports, compared with the table at the end: 1 + 1 + 1 + 4 + 2
    // = 9 when the cases pass.
    qint64 imported = 0;
    for (const auto& c : cases) {
        // Names the arguments in a failure message, as the cases share the same checks.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const test::CliResult r = test::RunCli(
            QStringList{"--db", database, "import-orders", "--kind", "1"} + c.arguments, env);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), QString::fromUtf8(c.out));
        EXPECT_EQ(r.err.trimmed(), QString::fromUtf8(c.err));
        // The count follows the last ": " of the output, so a text ending in "redova: 4" adds 4.
        // Refused cases add nothing, so a row stored by one of them would break the final count.
        if (c.exitCode == 0)
            imported += r.out.section(QStringLiteral(": "), -1).trimmed().toLongLong();
    }
    EXPECT_EQ(Count(database, "nalozi"), orders + imported);
}

} // namespace
