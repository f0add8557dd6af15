// zornik-cli export: the same run and the same bytes as the order list's menu.
#include "ExportTestData.h"
#include "TestSupport.h"
#include "core/export/ExportFormats.h"
#include "core/export/ExportRun.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

class ExportCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = test::NewDatabase(dir);
        Database db;
        db.Open(database);
        QList<QVariantMap> orders = exporttest::FixtureOrders();
        QVariantMap faulty = exporttest::ValidOrder(7);
        faulty["sif_pl"] = 89;
        orders << faulty;
        exporttest::InsertOrders(db, orders);
    }

    test::CliResult Export(const QStringList& arguments)
    {
        return test::RunCli(QStringList{"--db", database, "export"} + arguments);
    }

    QTemporaryDir dir;
    QString database;
};

TEST_F(ExportCli, WritesTheSameBytesAsTheMenu)
{
    for (int format = 0; format < Export::kFormatCount; ++format) {
        SCOPED_TRACE(format);
        const QString cliFile = dir.filePath(QStringLiteral("cli%1").arg(format));
        const QString menuFile = dir.filePath(QStringLiteral("menu%1").arg(format));
        // Orders without dates are written with today's date: run both on the same day.
        QDate day;
        do {
            day = QDate::currentDate();
            // By caption, by short name or by number.
            const QString formatText = format % 2   ? Export::FormatCaptions().at(format)
                                       : format % 4 ? Export::FormatNames().at(format)
                                                    : QString::number(format);
            const test::CliResult result =
                Export({"--format", formatText, "--ids", "3,1,2", "--out", cliFile});
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
            EXPECT_EQ(result.out, QString::fromUtf8("Export naloga je završen.\n"));
            Database db;
            db.Open(database);
            EXPECT_TRUE(Export::RunExport(db, {1, 2, 3}, menuFile, format).exported);
        } while (day != QDate::currentDate());
        EXPECT_EQ(test::ReadFile(cliFile), test::ReadFile(menuFile));
    }
}

TEST_F(ExportCli, SelectsOrdersByIdsFileAndByTheListFilter)
{
    {
        // Orders 1-3 dated inside the range; the faulty order 7 in another status.
        Database db;
        db.Open(database);
        db.Prepare("UPDATE nalozi SET datum=2460744.5").Execute();
        db.Prepare("UPDATE nalozi SET id_statusa=2 WHERE id=7").Execute();
    }
    const QString byIds = dir.filePath("ids.txt");
    ASSERT_EQ(Export({"--format", "0", "--ids", "1,2,3", "--out", byIds}).exitCode, 0);
    const QByteArray expected = test::ReadFile(byIds);

    const QString filtered = dir.filePath("filter.txt");
    const test::CliResult result =
        Export({"--format", "0", "--kind", "1", "--status", "1", "--from", "2025-03-01", "--to",
                "2025-03-31", "--search", "", "--out", filtered});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(test::ReadFile(filtered), expected);

    QFile list(dir.filePath("lista.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("3\r\n1\n\n 2 \n");
    list.close();
    const QString fromFile = dir.filePath("file.txt");
    EXPECT_EQ(Export({"--format", "0", "--ids-file", list.fileName(), "--out", fromFile}).exitCode,
              0);
    EXPECT_EQ(test::ReadFile(fromFile), expected);

    const QString fromStdin = dir.filePath("stdin.txt");
    QProcess process;
    process.start(test::BinDir() + "/zornik-cli", {"--db", database, "export", "--format", "0",
                                                   "--ids-file", "-", "--out", fromStdin});
    process.write("2\n3\n1\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(test::ReadFile(fromStdin), expected);

    // One way of choosing at a time; a line that is not an id is named.
    EXPECT_EQ(Export({"--format", "0", "--ids", "1", "--kind", "1", "--status", "1", "--out",
                      dir.filePath("x")})
                  .exitCode,
              2);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("1\n2x\n");
    list.close();
    const test::CliResult bad =
        Export({"--format", "0", "--ids-file", list.fileName(), "--out", dir.filePath("x")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("Red 2")) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

TEST_F(ExportCli, RefusalsAndUsage)
{
    const QString out = dir.filePath("izvoz.txt");
    const struct {
        QStringList arguments;
        int exitCode;
        QString err;
    } cases[] = {
        {{"--format", "0", "--ids", "1,7", "--out", out},
         1,
         QString::fromUtf8("Nalog 7: Šifra plaćanja mora imati 3 do 3 cifara.\n")},
        {{"--format", "0", "--ids", "", "--out", out},
         1,
         "Niste selektovali nijedan nalog za export.\n"},
        {{"--format", "12", "--ids", "1", "--out", out}, 2, ""},
        {{"--format", "NLB", "--ids", "1", "--out", out}, 2, ""},
        {{"--format", "0", "--ids", "1;drop", "--out", out}, 2, ""},
        {{"--format", "0", "--ids", "1"}, 2, ""},
    };
    for (const auto& c : cases) {
        const test::CliResult result = Export(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        if (c.exitCode == 1) {
            EXPECT_EQ(result.err, c.err);
        }
    }
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
