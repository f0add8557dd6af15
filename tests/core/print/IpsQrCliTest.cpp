#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Orders 1 to 5: a transfer order, a payment slip, a euro order, a third-kind slip and a deleted
// transfer order.
QString DatabaseWithOrders(const QTemporaryDir& dir)
{
    const QString path = test::NewDatabase(dir);
    Database db;
    db.Open(path);
    db.ExecuteScript(QString::fromUtf8(
        "INSERT INTO nalozi (id_vrste, platilac, primalac, sif_pl, opis, valuta, iznos, mod_1,"
        " poz_1, rn_pl, mod_2, poz_2, rn_pr, obrisan) VALUES"
        " (1, 'Петар Петровић\r\nНиш\r\n', 'Šumadija d.o.o.\r\nBeograd\r\n', 221, 'Račun 7\r\n',"
        "  'RSD', 1500, 0, '', '160-1-12', 97, '20-12345', '160-12345-95', 0),"
        " (2, '', 'JKP Vodovod\r\n', 253, 'Voda', 'rsd', 99.999, 97, '20 12345', '205-1-85',"
        "  NULL, NULL, NULL, 0),"
        " (1, '', 'A', 221, '', 'EUR', 1, 0, '', '', 0, '', '160-12345-95', 0),"
        " (3, '', 'A', 221, '', 'RSD', 1, 0, '', '', 0, '', '160-12345-95', 0),"
        " (1, '', 'A', 221, '', 'RSD', 1, 0, '', '', 0, '', '160-12345-95', 1);"));
    return path;
}

TEST(IpsQrCli, PrintsThePayloadOrTheRefusal)
{
    QTemporaryDir dir;
    const QString db = DatabaseWithOrders(dir);
    const struct {
        QStringList args;
        int exitCode;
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
        const test::CliResult result = test::RunCli(QStringList{"--db", db} + c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_EQ(result.out, QString::fromUtf8(c.out)) << c.args.join(' ').toStdString();
        EXPECT_EQ(result.err, QString::fromUtf8(c.err)) << c.args.join(' ').toStdString();
    }
}

} // namespace
