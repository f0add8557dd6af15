/*
 * Runs the command line tool's qr command against a small database and compares exit code,
 * standard output and standard error exactly. DatabaseWithOrders stores five orders that stand for
 * the outcomes, and the single test walks through a table of argument lists. Ids in the table are
 * the insertion order of those orders, so a change there shifts the expected results.
 */
#include "TestSupport.h"
#include "support/StoredOrders.h"

#include <gtest/gtest.h>

namespace {

// Orders 1 to 5: a transfer order, a payment slip, a euro order, a third-kind slip and a deleted
// transfer order.
QString DatabaseWithOrders(const QTemporaryDir& dir)
{
    // The file lies in the caller's temporary directory and is removed with it, so dir has to
    // outlive each use of the returned path.
    const QString path = test::NewDatabase(dir);
    Database db;
    db.Open(path);
    // In a transfer order the recipient's account, model and reference are in the credit columns.
    // The payload takes those: 160-12345-95 is padded to the 18 digits 160000000001234595, and
    // model 97 with 20-12345 gives RO:972012345, without the hyphen.
    test::InsertStoredOrder(db,
                            {{OrderField::Kind, 1},
                             {OrderField::Payer, QString::fromUtf8("Петар Петровић\r\nНиш\r\n")},
                             {OrderField::Recipient, "Šumadija d.o.o.\r\nBeograd\r\n"},
                             {OrderField::PaymentCode, 221},
                             {OrderField::Purpose, "Račun 7\r\n"},
                             {OrderField::Currency, "RSD"},
                             {OrderField::Amount, 1500},
                             {OrderField::DebitModel, 0},
                             {OrderField::DebitReference, ""},
                             {OrderField::PayerAccount, "160-1-12"},
                             {OrderField::CreditModel, 97},
                             {OrderField::CreditReference, "20-12345"},
                             {OrderField::RecipientAccount, "160-12345-95"},
                             {OrderField::Deleted, 0}});
    // A payment slip has its recipient's account, model and reference in the first pair of
    // columns, under the names PayerAccount and Debit. 205-1-85 becomes 205000000000000185, the
    // space in the reference is dropped, 99.999 rounds to 100,00, the lower-case currency is
    // accepted, and the empty payer leaves out the P tag.
    test::InsertStoredOrder(db, {{OrderField::Kind, 2},
                                 {OrderField::Payer, ""},
                                 {OrderField::Recipient, "JKP Vodovod\r\n"},
                                 {OrderField::PaymentCode, 253},
                                 {OrderField::Purpose, "Voda"},
                                 {OrderField::Currency, "rsd"},
                                 {OrderField::Amount, 99.999},
                                 {OrderField::DebitModel, 97},
                                 {OrderField::DebitReference, "20 12345"},
                                 {OrderField::PayerAccount, "205-1-85"},
                                 {OrderField::CreditModel, QVariant()},
                                 {OrderField::CreditReference, QVariant()},
                                 {OrderField::RecipientAccount, QVariant()},
                                 {OrderField::Deleted, 0}});
    // A euro order, a third-kind order and a deleted one.
    for (const auto& [kind, currency, deleted] :
         {std::tuple{1, "EUR", 0}, std::tuple{3, "RSD", 0}, std::tuple{1, "RSD", 1}})
        test::InsertStoredOrder(db, {{OrderField::Kind, kind},
                                     {OrderField::Payer, ""},
                                     {OrderField::Recipient, "A"},
                                     {OrderField::PaymentCode, 221},
                                     {OrderField::Purpose, ""},
                                     {OrderField::Currency, currency},
                                     {OrderField::Amount, 1},
                                     {OrderField::DebitModel, 0},
                                     {OrderField::DebitReference, ""},
                                     {OrderField::PayerAccount, ""},
                                     {OrderField::CreditModel, 0},
                                     {OrderField::CreditReference, ""},
                                     {OrderField::RecipientAccount, "160-12345-95"},
                                     {OrderField::Deleted, deleted}});
    // The local Database is destroyed on return, so this connection is gone before the tool is
    // given the path.
    return path;
}

TEST(IpsQrCli, PrintsThePayloadOrTheRefusal)
{
    QTemporaryDir dir;
    const QString db = DatabaseWithOrders(dir);
    // Exit code 0 means that the payload was printed, 1 that the order cannot have a code or does
    // not exist, and 2 that the arguments are wrong. Deleted order 5 is reported just like the
    // unknown order 9. A missing or non-numeric id, --png without a file name and a repeated --id
    // each get the usage line.
    const struct {
        QStringList args;
        int exitCode;
        // Messages go to standard error and leave standard output empty, so a script can take the
        // output as the payload without searching it for errors. Line breaks within a name come
        // out as a single LF, and the break at its end is dropped.
        const char* out;
        const char* err;
    } cases[] = {
        {{"qr", "--id", "1"},
         0,
         "K:PR|V:01|C:1|R:160000000001234595|N:Šumadija d.o.o.\nBeograd|I:RSD1500,00"
         "|P:Петар Петровић\nНиш|SF:221|S:Račun 7|RO:972012345\n",
         ""},
        {{"qr", "--id", "2"},
         0,
         "K:PR|V:01|C:1|R:205000000000000185|N:JKP Vodovod|I:RSD100,00|SF:253|S:Voda"
         "|RO:972012345\n",
         ""},
        {{"qr", "--id", "3"}, 1, "", "NBS IPS QR podržava samo dinarske naloge (RSD).\n"},
        {{"qr", "--id", "4"},
         1,
         "",
         "NBS IPS QR se pravi samo za nalog za prenos i nalog za uplatu.\n"},
        {{"qr", "--id", "5"}, 1, "", "Nalog 5 ne postoji.\n"},
        {{"qr", "--id", "9"}, 1, "", "Nalog 9 ne postoji.\n"},
        {{"qr"}, 2, "", "Upotreba: zornik-cli [--db DATOTEKA] qr --id BROJ [--png DATOTEKA]\n"},
        {{"qr", "--id", "x"},
         2,
         "",
         "Upotreba: zornik-cli [--db DATOTEKA] qr --id BROJ [--png DATOTEKA]\n"},
        {{"qr", "--id", "1", "--png"},
         2,
         "",
         "Upotreba: zornik-cli [--db DATOTEKA] qr --id BROJ [--png DATOTEKA]\n"},
        {{"qr", "--id", "1", "--id", "2"},
         2,
         "",
         "Upotreba: zornik-cli [--db DATOTEKA] qr --id BROJ [--png DATOTEKA]\n"},
    };
    for (const auto& c : cases) {
        // The database option stands before the command, as the usage line shows.
        const test::CliResult result = test::RunCli(QStringList{"--db", db} + c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_EQ(result.out, QString::fromUtf8(c.out)) << c.args.join(' ').toStdString();
        EXPECT_EQ(result.err, QString::fromUtf8(c.err)) << c.args.join(' ').toStdString();
    }
}

} // namespace
