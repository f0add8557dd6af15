/*
 * Tests the registers of clients and payment codes on a new database per test, along with the
 * in-memory list of accounts that a client carries. Rows are written through Clients and
 * PaymentCodes and often checked with plain SQL, so the stored form is tested and not just what
 * the classes read back. A client's account list is stored in three columns that must agree: the
 * joined list, the index of the current account and a copy of that account. The last test reads
 * the same tables through the command line.
 */
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/registers/Clients.h"
#include "core/registers/PaymentCodes.h"
#include "support/StoredOrders.h"

#include <gtest/gtest.h>

namespace {

// A database in its own directory. The order of the members matters: db is destroyed first, so the
// file is closed before dir removes it.
struct Fixture {
    QTemporaryDir dir;
    Database db;
    Fixture() { db.Open(test::NewDatabase(dir)); }
    QString Text(const QString& sql)
    {
        // Returns the first column of the first row. The marker for no row keeps a missing row
        // apart from an empty value.
        Statement q = db.Prepare(sql);
        return q.Next() ? q.Text(0) : QStringLiteral("<none>");
    }
};

// The index current counts from 0, and -1 means that no account is chosen, in which case
// CurrentAccount gives empty text.
TEST(ClientAccounts, AddCorrectRemove)
{
    ClientAccounts accounts;
    accounts.Add("A");
    EXPECT_EQ(accounts.current, 0) << "the first account becomes current";
    accounts.Add("B");
    EXPECT_EQ(accounts.current, 0) << "a second keeps the first current";
    accounts.current = 1;
    // Every account ends with CR LF, the last one included. This is also the form kept in
    // lista_rn.
    EXPECT_EQ(accounts.Joined(), "A\r\nB\r\n");
    EXPECT_EQ(accounts.CurrentAccount(), "B");

    accounts.Add("C");
    accounts.current = 2;
    // With A, B, C and index 2, removing C leaves A and B. The index becomes -1 and does not fall
    // back to B.
    accounts.RemoveCurrent();
    EXPECT_EQ(accounts.current, -1) << "removing the last leaves none current";
    EXPECT_EQ(accounts.CurrentAccount(), "");
    accounts.current = 0;
    // Removing A at index 0 moves B into its place, so the index can stay as it is.
    accounts.RemoveCurrent();
    EXPECT_EQ(accounts.current, 0) << "the next account takes the position";
    EXPECT_EQ(accounts.CurrentAccount(), "B");
    accounts.CorrectCurrent("B2");
    EXPECT_EQ(accounts.Joined(), "B2\r\n");

    // The CR LF at the end must not produce a third, empty account.
    const ClientAccounts stored = ClientAccounts::FromStored("X\r\nY\r\n", 1);
    EXPECT_EQ(stored.accounts, QStringList({"X", "Y"}));
    EXPECT_EQ(stored.CurrentAccount(), "Y");
    EXPECT_TRUE(ClientAccounts::FromStored("", -1).accounts.isEmpty());
}

TEST(Clients, StoreSearchUpdateDelete)
{
    Fixture f;
    Client client{0,
                  QString::fromUtf8("PETROVIĆ DOO"),
                  "Knez Mihailova 1",
                  "Beograd",
                  {},
                  "101134702",
                  "07012345"};
    client.accounts.Add("160-0000000012345-95");
    client.accounts.Add("205-111-22");
    client.accounts.current = 1;
    client.id = Clients::Insert(f.db, client);
    // The second account is current, so id_rn is 1 and br_rn repeats that account next to the full
    // list.
    EXPECT_EQ(f.Text("SELECT lista_rn || '|' || id_rn || '|' || br_rn FROM komitenti"),
              "160-0000000012345-95\r\n205-111-22\r\n|1|205-111-22");

    Client empty{0, "Bez racuna", "", "", {}, "", ""};
    const qint64 emptyId = Clients::Insert(f.db, empty);
    // SQL quote() shows empty text as two quote marks and NULL as the word NULL. Two empty columns
    // followed by index -1 therefore read ''''-1.
    EXPECT_EQ(
        f.Text(QString("SELECT quote(br_rn) || quote(lista_rn) || id_rn FROM komitenti WHERE id=%1")
                   .arg(emptyId)),
        "''''-1");
    // Empty numbers are stored as NULL: no invoice without a PIB finds this client.
    EXPECT_EQ(
        f.Text(QString("SELECT quote(pib) || quote(mb) FROM komitenti WHERE id=%1").arg(emptyId)),
        "NULLNULL");
    ASSERT_TRUE(Clients::FindByPib(f.db, "101134702"));
    EXPECT_EQ(Clients::FindByPib(f.db, "101134702")->id, client.id);
    EXPECT_EQ(Clients::FindByPib(f.db, "101134702")->mb, "07012345");
    // An empty PIB must find nobody, even though the second client has none.
    EXPECT_FALSE(Clients::FindByPib(f.db, ""));
    EXPECT_FALSE(Clients::FindByPib(f.db, "100000008"));

    // A non-current account finds the client.
    auto rows = Clients::Search(f.db, "12345", -1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].br_rn, "205-111-22");
    // Letters match without regard to case, Serbian ones too; "%" and "_" are wildcards.
    for (const char* text : {"petrović", "Petrović doo", "pet_ović", "ić%oo", "knez mih"})
        EXPECT_EQ(Clients::Search(f.db, QString::fromUtf8(text), -1).size(), 1) << text;
    // Ignoring case does not mean ignoring diacritics: a plain "c" does not match "ć".
    EXPECT_TRUE(Clients::Search(f.db, QString::fromUtf8("petrovic"), -1).isEmpty());
    EXPECT_EQ(Clients::Search(f.db, "", 1).size(), 1) << "limit";
    // Empty text matches every client, and a limit of -1 means no limit.
    EXPECT_EQ(Clients::Search(f.db, "", -1).size(), 2);

    Client read = Clients::Read(f.db, client.id);
    EXPECT_EQ(read.accounts.current, 1);
    // The current account is the last of two, so removing it leaves one account in the list but
    // none current. The update must then store an empty br_rn and index -1.
    read.accounts.RemoveCurrent();
    read.mesto = QString::fromUtf8("Niš");
    read.pib = "";
    Clients::Update(f.db, read);
    EXPECT_FALSE(Clients::FindByPib(f.db, "101134702"));
    EXPECT_EQ(f.Text("SELECT quote(br_rn) || id_rn || mesto FROM komitenti WHERE id=1"),
              QString::fromUtf8("''-1Niš"));

    Clients::Delete(f.db, {client.id, emptyId});
    EXPECT_TRUE(Clients::Search(f.db, "", -1).isEmpty());
}

// Turns the parties of orders into clients. The three lines of a party become name, address and
// place, and a name already in the register is not added again.
TEST(Clients, WriteFromOrders)
{
    Fixture f;
    // Order 2 repeats the payer of order 1 with another address, and its recipient differs from
    // that payer only in case. Order 3 is of kind 2 and has no recipient account.
    const struct {
        qint64 id;
        int kind;
        const char* payer;
        const char* recipient;
        const char* payerAccount;
        QVariant recipientAccount;
    } orders[] = {
        {1, 1, "Firma A\r\nUlica 1\r\nBeograd\r\n", "Primalac B\r\nUlica 2\r\nNiš\r\n", "160-1-11",
         "205-2-22"},
        {2, 1, "Firma A\r\nDruga adresa\r\nNovi Sad\r\n", "firma a\r\n\r\n\r\n", "160-1-11",
         "205-3-33"},
        {3, 2, "Uplatilac C\r\nUlica 3\r\nSubotica\r\n", "Primalac D\r\n\r\nKraljevo\r\n",
         "840-4-44", QVariant()},
    };
    for (const auto& order : orders)
        test::InsertStoredOrder(f.db, {{OrderField::Id, order.id},
                                       {OrderField::Kind, order.kind},
                                       {OrderField::Payer, order.payer},
                                       {OrderField::Recipient, order.recipient},
                                       {OrderField::PayerAccount, order.payerAccount},
                                       {OrderField::RecipientAccount, order.recipientAccount}});
    // This client exists before the run with a name only. It must be neither added twice nor
    // filled in from order 1.
    f.db.ExecuteScript("INSERT INTO komitenti (naziv) VALUES ('Primalac B')");
    // Three orders name six parties. Primalac B already exists and Firma A comes up twice, which
    // leaves four new clients.
    EXPECT_EQ(Clients::WriteFromOrders(f.db, {1, 2, 3}), 4);
    Statement q = f.db.Prepare(
        "SELECT naziv, adresa, mesto, br_rn, lista_rn, id_rn FROM komitenti ORDER BY id");
    // Firma A keeps the address from order 1, and "firma a" is a client of its own because names
    // are compared with regard to case. In order 3 the account in the PayerAccount field goes to
    // the recipient, so the payer ends up with no account and index -1.
    const QStringList expected = {
        "Primalac B|||||",
        "Firma A|Ulica 1|Beograd|160-1-11|160-1-11\r\n|0",
        "firma a|||205-3-33|205-3-33\r\n|0",
        "Uplatilac C|Ulica 3|Subotica|||-1",
        "Primalac D||Kraljevo|840-4-44|840-4-44\r\n|0",
    };
    for (const QString& row : expected) {
        ASSERT_TRUE(q.Next());
        QStringList cells;
        for (int i = 0; i < 6; ++i)
            cells << q.Text(i);
        EXPECT_EQ(cells.join('|'), QString::fromUtf8(row.toUtf8()));
    }
    EXPECT_FALSE(q.Next());
}

TEST(PaymentCodes, DialogInputAndRegister)
{
    int field = -1;
    // The leading zero is dropped: the text is read as a decimal number.
    EXPECT_EQ(PaymentCodes::ReadDialogInput("0221", "Promet robe", &field).sifra, 221);
    // Besides the message, a refusal reports which input is at fault: 0 for the code, 1 for the
    // description.
    const struct {
        const char* code;
        const char* opis;
        const char* message;
        int field;
    } refused[] = {{"", "x", "Šifra plaćanja mora biti broj!", 0},
                   {"22a", "x", "Šifra plaćanja mora biti broj!", 0},
                   {"221", "", "Morate uneti opis plaćnja!", 1}};
    for (const auto& r : refused) {
        try {
            PaymentCodes::ReadDialogInput(r.code, QString::fromUtf8(r.opis), &field);
            // Reached only when the input was accepted without an exception.
            ADD_FAILURE() << r.code;
        } catch (const ZornikError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(r.message));
            EXPECT_EQ(field, r.field);
        }
    }

    Fixture f;
    PaymentCodes::Insert(f.db, {221, "Promet robe i usluga"});
    PaymentCodes::Insert(f.db, {122, "Druga"});
    PaymentCodes::Insert(f.db, {189, "Ostalo 22"});
    PaymentCodes::Insert(f.db, {289, "Ostalo"});
    // The code identifies the row, so a second 221 is refused even with another description.
    EXPECT_THROW(PaymentCodes::Insert(f.db, {221, "Dupla"}), ZornikError);
    auto codes = PaymentCodes::Search(f.db, "22", -1);
    QList<qint64> found;
    for (const auto& c : codes)
        found << c.sifra;
    // "22" occurs in the codes 122 and 221 and in the description of 189, but nowhere in 289. The
    // result is sorted by code, not by order of insertion.
    EXPECT_EQ(found, QList<qint64>({122, 189, 221}));
    EXPECT_EQ(PaymentCodes::Search(f.db, "", 2).size(), 2);
    PaymentCodes::Insert(f.db, {253, QString::fromUtf8("Uplata ŽIRO računa")});
    ASSERT_EQ(PaymentCodes::Search(f.db, QString::fromUtf8("žiro ra_una"), -1).size(), 1);
    EXPECT_EQ(PaymentCodes::Search(f.db, QString::fromUtf8("žiro ra_una"), -1)[0].sifra, 253);
    // Removed again so that the count at the end of the test covers only the other codes.
    PaymentCodes::Delete(f.db, 253);

    // The second argument is the old code, so an update can change the code itself. The query
    // covers both numbers to show that the row moved and was not copied.
    PaymentCodes::Update(f.db, 221, {222, "Promet robe i usluga"});
    EXPECT_EQ(f.Text("SELECT group_concat(sifra || ':' || opis) FROM sifre_placanja WHERE sifra IN "
                     "(221,222)"),
              "222:Promet robe i usluga");
    // Moving 222 onto the code 289, which is taken, must fail.
    EXPECT_THROW(PaymentCodes::Update(f.db, 222, {289, "x"}), ZornikError);
    PaymentCodes::Delete(f.db, 222);
    // 122, 189 and 289 remain.
    EXPECT_EQ(PaymentCodes::Search(f.db, "", -1).size(), 3);
}

TEST(Cli, ClientsAndCodes)
{
    QTemporaryDir dir;
    const QString path = test::NewDatabase(dir);
    {
        // The inner scope closes the database before the command opens the same file.
        Database db;
        db.Open(path);
        // The codes are inserted as 289, 221, so getting 221 with a limit of 1 shows that the list
        // is sorted by code.
        db.ExecuteScript(
            "INSERT INTO komitenti (naziv, adresa, mesto, br_rn, lista_rn, id_rn) VALUES "
            "('Alfa', 'Ulica 1', 'Beograd', '160-1-11', '160-1-11\r\n', 0), ('Beta', '', '', '', "
            "'', -1);"
            "INSERT INTO sifre_placanja (sifra, opis) VALUES (289, 'Ostalo'), (221, 'Promet');");
    }
    auto r = test::RunCli({"--db", path, "clients"});
    EXPECT_EQ(r.exitCode, 0);
    // Empty columns keep their tabs, so the number of fields per line is constant.
    EXPECT_EQ(r.out, "1.\tAlfa\tUlica 1\tBeograd\t160-1-11\n2.\tBeta\t\t\t\n");
    r = test::RunCli({"--db", path, "clients", "--search", "beta", "--limit", "5"});
    // The leading number is the position in the output, not the id: Beta is second in the full
    // list and first here.
    EXPECT_EQ(r.out, "1.\tBeta\t\t\t\n");
    r = test::RunCli({"--db", path, "codes", "--limit", "1"});
    EXPECT_EQ(r.out, "221\tPromet\n");
    // An option without its value and a stray argument both end with exit code 2.
    EXPECT_EQ(test::RunCli({"--db", path, "codes", "--limit"}).exitCode, 2);
    EXPECT_EQ(test::RunCli({"--db", path, "codes", "x"}).exitCode, 2);
}

} // namespace
