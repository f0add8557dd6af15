// zornik-cli einvoice-read: received e-invoices shown as proposed transfer orders, or stored all
// together; a refused file or an invoice that may be paid already stores nothing.
#include "TestSupport.h"
#include "core/registers/Clients.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// The reference without its model: the 97 is printed and stored separately.
const QString kReference = QStringLiteral("38-2026000123");

// Gives a test its own database and its own data folder, both temporary. Run starts the command on
// the current database, and Orders reads back what it stored.
class EInvoiceCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts with the buyer known, which is what the tests need unless they switch to another
        // database.
        UseNewDatabase("baza.db", true);
        // The payment code of e-invoices comes from the settings.
        QDir().mkpath(dataFolder);
        // The folder has to exist first, since WriteFile does not create one. The 289 written here
        // is the code expected in the printed proposals and the stored orders.
        test::WriteFile(dataFolder + "Opcije.ini", "[Opcije]\r\nsifPlEFaktura=289\r\n");
    }

    // A new database, with the invoices' buyer among the clients or with no client at all.
    void UseNewDatabase(const QString& name, bool buyerIsClient)
    {
        // Replaces the member, so later calls of Run and Orders work on the new file.
        database = test::NewDatabase(dir, name);
        if (!buyerIsClient)
            return;
        Database db;
        db.Open(database);
        // The name and the number 107654324 are those of the invoice's buyer; they return in the
        // warning expected when the client register is empty.
        Client buyer{0,
                     QStringLiteral("Mlekara Podunavlje a.d."),
                     QStringLiteral("Kralja Petra I 5"),
                     QStringLiteral("11000 Beograd"),
                     {},
                     QStringLiteral("107654324"),
                     {}};
        buyer.accounts.Add(QStringLiteral("205-0000000000001-85"));
        Clients::Insert(db, buyer);
    }

    test::CliResult Run(const QStringList& arguments) const
    {
        // Sets the data folder to the one where SetUp wrote the settings; it takes precedence over
        // the folder from main. The arguments follow the command name, so tests pass just the
        // files and options.
        return test::RunCli(QStringList{"--db", database, "einvoice-read"} + arguments,
                            {"LC_ALL=sr_RS.UTF-8@latin", "LOCALAPPDATA=" + localAppData.path()});
    }

    // "iznos|rn_pr|mod_2|poz_2|sif_pl|id_vrste|id_statusa" of every order, in id order.
    QStringList Orders() const
    {
        Database db;
        db.Open(database);
        // quote writes the amount as an SQL literal, so an amount stored as text would show up in
        // quotes and fail the comparison. A NULL in any of the other columns would make the whole
        // row NULL.
        Statement query = db.Prepare(
            QStringLiteral("SELECT quote(iznos)||'|'||rn_pr||'|'||mod_2||'|'||poz_2||'|'||sif_pl||"
                           "'|'||id_vrste||'|'||id_statusa FROM nalozi ORDER BY id"));
        QStringList rows;
        while (query.Next())
            rows << query.Text(0);
        return rows;
    }

    QTemporaryDir dir;
    QString database;
    // Must stay above dataFolder: members are initialised in the order of declaration, and
    // dataFolder is built from this path.
    QTemporaryDir localAppData;
    const QString dataFolder = localAppData.filePath("Qelvo/ZORNIK APP/data/");
    const QString invoice = test::Fixture("einvoice/faktura.xml");
    const QString archive = test::Fixture("einvoice/fakture.zip");
    const QString euro = test::Fixture("einvoice/evri.xml");
};

// Without --kind the command shows its proposals and stores nothing, which the last check
// confirms.
TEST_F(EInvoiceCli, PrintsEachInvoicesProposalOneFieldALine)
{
    const test::CliResult plain = Run({invoice});
    // Nothing past the due date waits: the order is dated and paid today.
    const QString today = QDate::currentDate().toString("dd.MM.yyyy.");
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.err, "");
    // Compares the whole output, so a new or moved field has to be entered here. The second
    // argument fills both date lines.
    EXPECT_EQ(plain.out, QString::fromUtf8("Datoteka: %1\n"
                                           "Stanje: spremno\n"
                                           "Faktura: F-123/2026\n"
                                           "Platilac: Mlekara Podunavlje a.d.\n"
                                           "          Kralja Petra I 5\n"
                                           "          11000 Beograd\n"
                                           "Primalac: Zornik Softver d.o.o.\n"
                                           "          Bulevar oslobođenja 12\n"
                                           "          21000 Novi Sad\n"
                                           "Račun primaoca: 160-0006000000123-65\n"
                                           "Iznos: 121.500,48\n"
                                           "Valuta: RSD\n"
                                           "Model: 97\n"
                                           "Poziv na broj: 38-2026000123\n"
                                           "Šifra plaćanja: 289\n"
                                           "Svrha plaćanja: Plaćanje po fakturi br. F-123/2026 od "
                                           "15.1.2026.\n"
                                           "Datum: %2\n"
                                           "Datum valute: %2\n")
                             .arg(invoice, today));

    // Three invoices, the one in euros refused: every block is shown, the refusal also on
    // stderr, and the exit code says a file was refused.
    const test::CliResult zip = Run({archive});
    EXPECT_EQ(zip.exitCode, 1);
    // An empty line separates the blocks, and the last one ends in a single line break, so three
    // invoices give exactly three parts.
    const QStringList blocks = zip.out.split("\n\n");
    ASSERT_EQ(blocks.size(), 3) << zip.out.toStdString();
    // A file inside an archive is named by the archive's path, a slash and its own name.
    EXPECT_TRUE(blocks[0].startsWith("Datoteka: " + archive + "/1-faktura.xml\nStanje: spremno\n"))
        << blocks[0].toStdString();
    EXPECT_TRUE(blocks[1].startsWith("Datoteka: " + archive + "/2-primalac.xml\nStanje: spremno\n"))
        << blocks[1].toStdString();
    EXPECT_TRUE(blocks[1].contains("\nPrimalac: Faktoring Plus d.o.o.\n"));
    const QString refusal = QString::fromUtf8(
        "Faktura je u valuti EUR; nalozi se prave samo za fakture u dinarima (RSD).");
    // The third entry ends in .XML in capitals and is still read as an invoice, so the ending is
    // matched regardless of case.
    EXPECT_EQ(blocks[2], "Datoteka: " + archive +
                             "/3-evri.XML\nStanje: odbijeno\nNapomena: " + refusal + "\n");
    EXPECT_EQ(zip.err, archive + "/3-evri.XML: " + refusal + "\n");
    EXPECT_EQ(Orders(), QStringList());
}

// Goes through runs that store everything and runs that store nothing. A warning alone does not
// stop storing; a refused file or a possible duplicate does, the latter unless --allow-duplicates
// is given.
TEST_F(EInvoiceCli, StoresAllOrNothing)
{
    const QString stopped = QString::fromUtf8("Nijedan nalog nije sačuvan.");
    const QString duplicates =
        QString::fromUtf8(" Faktura koja je možda već plaćena čuva se samo uz --allow-duplicates.");
    const QString twice = QString::fromUtf8(": Ista faktura je već u spisku (red 1).");
    // One row in the form Orders returns: amount, account, model, reference, payment code, kind 1
    // and status 1. The amount printed as 121.500,48 is stored as 121500.48.
    const QString order = QStringLiteral("121500.48|160-0006000000123-65|97|") + kReference +
                          QStringLiteral("|289|1|1");
    const QString unknownBuyer = QString::fromUtf8(
        ": Kupac Mlekara Podunavlje a.d. (PIB 107654324) nije među komitentima, a registar "
        "komitenata je prazan: platilac nije popunjen.");
    // newOrders counts what the checked run adds, without the order of an earlier run. err is the
    // complete stderr, so the warnings and the closing sentence must match in order and wording.
    const struct {
        const char* name;
        bool buyerIsClient;
        QStringList earlier; // a run that stores first
        QStringList args;
        int exitCode;
        int newOrders;
        QString err;
    } cases[] = {
        {"one invoice", true, {}, {invoice, "--kind", "1"}, 0, 1, ""},
        {"a warning that does not stop storing",
         false,
         {},
         {invoice, "--kind", "1"},
         0,
         1,
         invoice + unknownBuyer + "\n"},
        {"a refused file among good ones",
         true,
         {},
         {invoice, euro, "--kind", "1"},
         1,
         0,
         euro +
             QString::fromUtf8(": Faktura je u valuti EUR; nalozi se prave samo za fakture u "
                               "dinarima (RSD).\n") +
             stopped + "\n"},
        {"the same invoice twice",
         true,
         {},
         {invoice, invoice, "--kind", "1"},
         1,
         0,
         invoice + twice + "\n" + stopped + duplicates + "\n"},
        {"the same invoice twice, allowed",
         true,
         {},
         {invoice, invoice, "--kind", "1", "--allow-duplicates"},
         0,
         2,
         invoice + twice + "\n"},
        {"an invoice already on an order",
         true,
         {invoice, "--kind", "1"},
         {invoice, "--kind", "1"},
         1,
         0,
         invoice +
             QString::fromUtf8(": Faktura br. F-123/2026 ovog dobavljača je već na "
                               "nalogu 1.\n") +
             stopped + duplicates + "\n"},
        {"another kind",
         true,
         {},
         {invoice, "--kind", "2"},
         1,
         0,
         QString::fromUtf8("Iz e-faktura se prave samo nalozi za prenos (--kind 1).\n")},
    };
    int databases = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case keeps the orders of one case from counting as duplicates in
        // the next, and lets the ids start at 1 again.
        UseNewDatabase(QStringLiteral("baza%1.db").arg(++databases), c.buyerIsClient);
        if (!c.earlier.isEmpty()) {
            // This first run stores order 1, the number named in the expected duplicate message.
            ASSERT_EQ(Run(c.earlier).exitCode, 0);
        }
        const QStringList before = Orders();
        const test::CliResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, c.err);
        // Every stored order pays the invoice exactly, in preparation, with the code set.
        const QStringList after = Orders();
        // Has to stop the case here, because the loop below uses the indexes up to after.size().
        ASSERT_EQ(after.size(), before.size() + c.newOrders);
        QStringList ids;
        for (qsizetype row = before.size(); row < after.size(); ++row) {
            EXPECT_EQ(after[row], order);
            // Ids start at 1 and rows at 0, so row 0 is order 1. When the same invoice is allowed
            // twice, the expected output is "1" and "2" on separate lines.
            ids << QString::number(row + 1);
        }
        // On success stdout is just the new ids, one a line; when nothing was stored it is empty.
        EXPECT_EQ(result.out, ids.isEmpty() ? QString() : ids.join('\n') + '\n');
    }
}

// The cases are no file at all, --allow-duplicates without --kind, and --kind without its value.
TEST_F(EInvoiceCli, WrongUsage)
{
    for (const QStringList& args : {QStringList{}, QStringList{invoice, "--allow-duplicates"},
                                    QStringList{invoice, "--kind"}}) {
        const test::CliResult result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(result.err.startsWith("Upotreba: zornik-cli [--db DATOTEKA] einvoice-read "))
            << result.err.toStdString();
    }
    // Checked once after the loop, since the runs share one database and an order stored by any of
    // them would still be there.
    EXPECT_EQ(Orders(), QStringList());
}

} // namespace
