#include "TestSupport.h"
#include "core/orders/OrderRow.h"
#include "core/print/MatrixStreams.h"

#include <gtest/gtest.h>

namespace {

const QStringList kSerbian = {QStringLiteral("LC_ALL=sr_RS.UTF-8@latin")};

TEST(PrintMatrixCli, WritesTheStreamOfEveryCopyOrRefuses)
{
    QTemporaryDir dir;
    const QString path = test::NewDatabase(dir);
    Database db;
    db.Open(path);
    db.ExecuteScript(QString::fromUtf8(
        "INSERT INTO nalozi (id_vrste, platilac, primalac, sif_pl, opis, valuta, iznos, mod_1,"
        " poz_1, rn_pl, mod_2, poz_2, rn_pr, mesto, obrisan) VALUES"
        " (1, 'Петар Петровић\r\nНиш\r\n', 'Šumadija\r\n', 221, 'Račun', 'RSD', 1500, 0, '',"
        "  '160-1-12', 97, '20-12345', '160-12345-95', 'Niš', 0),"
        " (3, 'A\r\n', 'B\r\n', 289, '', 'RSD', 1, 0, '', '', 0, '', '', '', 0),"
        " (1, 'A\r\n', 'B\r\n', 221, '', 'RSD', 1, 0, '', '', 0, '', '', '', 1);"));
    const QString out = dir.filePath("slip.prn");

    const struct {
        QStringList args;
        int exitCode;
        QByteArray bytes;
    } cases[] = {
        {{"--id", "1", "--copies", "2", "--cyrillic"},
         0,
         MatrixStreamOf(*FindOrderRow(db, 1), 0, MatrixScript::Cyrillic).repeated(2)},
        {{"--id", "2"}, 0, MatrixStreamOf(*FindOrderRow(db, 2), 0, MatrixScript::Latin)},
        {{"--id", "2", "--copies", "0"}, 2, QByteArray()},
        {{"--id", "3"}, 1, QByteArray()},
        {{"--id", "99"}, 1, QByteArray()},
        {{"--id", "x"}, 2, QByteArray()},
        {{"--copies", "2"}, 2, QByteArray()},
    };
    for (const auto& c : cases) {
        QFile::remove(out);
        const test::CliResult result = test::RunCli(
            QStringList{"--db", path, "print-matrix", "--out", out} + c.args, kSerbian);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << label << result.err.toStdString();
        if (c.exitCode == 0)
            EXPECT_EQ(test::ReadFile(out).toHex(' '), c.bytes.toHex(' ')) << label;
        else
            EXPECT_FALSE(QFile::exists(out)) << label;
    }
    EXPECT_EQ(test::RunCli({"--db", path, "print-matrix", "--id", "3", "--out", out}).err,
              QStringLiteral("Nalog 3 ne postoji.\n"));

    // A printer instead of the file: one of the two, and a queue that refuses says why.
    const QStringList base = {"--db", path, "print-matrix", "--id", "1"};
    EXPECT_EQ(test::RunCli(base + QStringList{"--out", out, "--printer", "x"}).exitCode, 2);
    EXPECT_EQ(test::RunCli(base + QStringList{"--printer", ""}).exitCode, 2);
    const test::CliResult refused = test::RunCli(base + QStringList{"--printer", "nema_takvog"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(
        refused.err.startsWith(QString::fromUtf8("Štampač nema_takvog nije prihvatio posao: ")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty());
}

} // namespace
