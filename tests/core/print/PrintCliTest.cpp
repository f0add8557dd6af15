/*
 * Runs the print-matrix command on a fresh database and compares the file it writes with what
 * MatrixStreamOf returns for the same stored order. Three orders are stored first, and a table of
 * arguments then covers successful runs as well as refused ones. Exit code 2 stands for arguments
 * that cannot be used, 1 for a proper request that fails, and 0 for a written stream. The last
 * part sends the job to a printer queue instead of a file.
 */
#include "TestSupport.h"
#include "core/orders/OrderRow.h"
#include "core/print/MatrixStreams.h"
#include "support/StoredOrders.h"

#include <gtest/gtest.h>

namespace {

const QStringList kSerbian = {QStringLiteral("LC_ALL=sr_RS.UTF-8@latin")};

TEST(PrintMatrixCli, WritesTheStreamOfEveryCopyOrRefuses)
{
    QTemporaryDir dir;
    const QString path = test::NewDatabase(dir);
    Database db;
    db.Open(path);
    // The cases below address orders by number and rely on a new database numbering them from 1 in
    // the order of insertion: this one is 1, the third-kind order 2 and the deleted one 3. It
    // mixes a Cyrillic payer with Latin texts, so --cyrillic meets both scripts.
    test::InsertStoredOrder(db,
                            {{OrderField::Kind, 1},
                             {OrderField::Payer, QString::fromUtf8("Петар Петровић\r\nНиш\r\n")},
                             {OrderField::Recipient, QString::fromUtf8("Šumadija\r\n")},
                             {OrderField::PaymentCode, 221},
                             {OrderField::Purpose, QString::fromUtf8("Račun")},
                             {OrderField::Currency, "RSD"},
                             {OrderField::Amount, 1500},
                             {OrderField::DebitModel, 0},
                             {OrderField::DebitReference, ""},
                             {OrderField::PayerAccount, "160-1-12"},
                             {OrderField::CreditModel, 97},
                             {OrderField::CreditReference, "20-12345"},
                             {OrderField::RecipientAccount, "160-12345-95"},
                             {OrderField::Place, QString::fromUtf8("Niš")},
                             {OrderField::Deleted, 0}});
    // A third-kind order, and a deleted one.
    for (const auto& [kind, code, deleted] : {std::tuple{3, 289, 0}, std::tuple{1, 221, 1}})
        test::InsertStoredOrder(db, {{OrderField::Kind, kind},
                                     {OrderField::Payer, "A\r\n"},
                                     {OrderField::Recipient, "B\r\n"},
                                     {OrderField::PaymentCode, code},
                                     {OrderField::Purpose, ""},
                                     {OrderField::Currency, "RSD"},
                                     {OrderField::Amount, 1},
                                     {OrderField::DebitModel, 0},
                                     {OrderField::DebitReference, ""},
                                     {OrderField::PayerAccount, ""},
                                     {OrderField::CreditModel, 0},
                                     {OrderField::CreditReference, ""},
                                     {OrderField::RecipientAccount, ""},
                                     {OrderField::Place, ""},
                                     {OrderField::Deleted, deleted}});
    const QString out = dir.filePath("slip.prn");

    // Two copies are the whole stream twice, header and form feed included. Without --copies one
    // is written, and without --cyrillic the script is Latin. Zero copies, a number that is not
    // one and a missing --id end with 2; a deleted and an unknown order both end with 1.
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
        // A file left by the previous case would hide a run that wrote nothing, and would break
        // the check that a refused run leaves no file.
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
    // A deleted order gets the message of one that does not exist.
    EXPECT_EQ(test::RunCli({"--db", path, "print-matrix", "--id", "3", "--out", out}).err,
              QStringLiteral("Nalog 3 ne postoji.\n"));

    // A printer instead of the file: one of the two, and a queue that refuses says why.
    const QStringList base = {"--db", path, "print-matrix", "--id", "1"};
    // Both targets at once are refused as an argument error, as is an empty printer name on the
    // next line.
    EXPECT_EQ(test::RunCli(base + QStringList{"--out", out, "--printer", "x"}).exitCode, 2);
    EXPECT_EQ(test::RunCli(base + QStringList{"--printer", ""}).exitCode, 2);
    // Relies on the machine having no queue of this name. Only the start of the message is
    // compared, since the reason after the colon comes from outside the test.
    const test::CliResult refused = test::RunCli(base + QStringList{"--printer", "nema_takvog"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(
        refused.err.startsWith(QString::fromUtf8("Štampač nema_takvog nije prihvatio posao: ")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty());
}

} // namespace
