/*
 * Follows an e-invoice from its parsed form to a stored payment order. ProposeOrders turns reading
 * results into proposals with a state and notes, using the client register, the orders already
 * stored and the settings; StoreProposedOrders then writes them or throws and stores nothing. Each
 * test starts from the same valid invoice and a database of its own, and changes just what it is
 * about. Duplicates are looked for twice, while proposing and again while storing, because another
 * connection may write in between.
 */
#include "core/einvoice/EInvoiceOrders.h"
#include "TestSupport.h"
#include "core/registers/Clients.h"

#include <gtest/gtest.h>

namespace {

// A fixed day handed in through the settings, so the results do not depend on the clock. It lies
// before the due date of the sample invoice, 31 December.
const QDate kToday(2026, 12, 18);

struct Fixture {
    // Declared before db, so the database is closed before its folder is removed.
    QTemporaryDir dir;
    Database db;
    Fixture() { db.Open(test::NewDatabase(dir)); }
    QString Text(const QString& sql)
    {
        Statement q = db.Prepare(sql);
        // The marker tells a query without rows from one that returned an empty text.
        return q.Next() ? q.Text(0) : QStringLiteral("<none>");
    }
    qint64 AddClient(const char* name, const char* pib, const char* account)
    {
        Client client{0, QString::fromUtf8(name), "Ulica 1", "11000 Beograd", {}, pib, {}};
        client.accounts.Add(account);
        // The id returned follows the order of insertion in a fresh database, so the first client
        // added is the one meant by Settings(1).
        return Clients::Insert(db, client);
    }
};

// A complete invoice that gives a Ready proposal with no notes once the buyer is a client. Tests
// spoil one detail of it, so a note can be traced to that detail.
EInvoice Invoice()
{
    EInvoice invoice;
    invoice.number = "2026-000123";
    invoice.issueDate = QDate(2026, 12, 1);
    invoice.dueDate = QDate(2026, 12, 31);
    invoice.payable = Money::FromRaw(1'234'567'800); // 123.456,78
    invoice.recipientAccount = "160-0000000012345-95";
    invoice.model = 97;
    invoice.reference = "20-12345";
    invoice.payee = {QString::fromUtf8("Dobavljač DOO"),
                     "Bulevar 12",
                     "21000",
                     "Novi Sad",
                     "104052135",
                     "08012345"};
    invoice.supplier = invoice.payee;
    // The address is empty on purpose: the address lines of the payer in the stored order can then
    // come only from the register.
    invoice.buyer = {"Kupac AD", "", "", "", "100002887", ""};
    return invoice;
}

std::vector<EInvoiceResult> Results(const std::vector<EInvoice>& invoices)
{
    std::vector<EInvoiceResult> results;
    for (const EInvoice& invoice : invoices)
        results.push_back({QStringLiteral("f%1.xml").arg(results.size() + 1), invoice, {}});
    return results;
}

// The tests that leave ownFirm at 0 either have the buyer among the clients or pass a refused
// file, so they need no firm to fall back on.
EInvoiceSettings Settings(qint64 ownFirm = 0)
{
    return {QStringLiteral("221"), ownFirm, kToday};
}

TEST(EInvoiceOrders, TheBuyersClientPaysTheSupplierExactly)
{
    Fixture f;
    f.AddClient("Moja firma DOO", "101134702", "205-0000000000001-85");
    f.AddClient("Kupac AD", "100002887", "160-0000000012345-95");
    // The settings name client 1, Moja firma DOO, yet Kupac AD pays, because the buyer's PIB is
    // found in the register.
    const std::vector<OrderProposal> proposals =
        ProposeOrders(f.db, Results({Invoice()}), Settings(1));
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals[0].state, ProposalState::Ready)
        << proposals[0].notes.join('\n').toStdString();
    EXPECT_EQ(proposals[0].payerName, "Kupac AD");
    const QList<qint64> ids = StoreProposedOrders(f.db, proposals);
    ASSERT_EQ(ids.size(), 1);
    // In SQL, joining a NULL with || makes the whole text NULL, so the numeric columns that may be
    // empty go through quote(). It also shows 123456.78 and the models as stored, without
    // formatting.
    EXPECT_EQ(
        f.Text(
            QStringLiteral(
                "SELECT id_vrste||'|'||platilac||'|'||primalac||'|'||sif_pl||'|'||opis||'|'||"
                "valuta||'|'||quote(iznos)||'|'||quote(mod_1)||'|'||quote(mod_2)||'|'||poz_2||'|'||"
                "rn_pl||'|'||rn_pr||'|'||date(datum)||'|'||date(d_valute)||'|'||hitno||'|'||"
                "id_statusa||'|'||obrisan FROM nalozi WHERE id=%1")
                .arg(ids[0])),
        QString::fromUtf8("1|Kupac AD\r\nUlica 1\r\n11000 Beograd\r\n|"
                          "Dobavljač DOO\r\nBulevar 12\r\n21000 Novi Sad\r\n|221|"
                          "Plaćanje po fakturi br. 2026-000123 od 1.12.2026.\r\n\r\n\r\n|"
                          "RSD|123456.78|0|97|20-12345|160-0000000012345-95|"
                          "160-0000000012345-95|2026-12-18|2026-12-31|0|1|0"));
}

TEST(EInvoiceOrders, WhatTheUserShouldLookAtIsAWarning)
{
    // The last two members are null where a case does not concern the recipient or the purpose,
    // and the loop then skips that comparison. The purpose has three lines, so free text fills the
    // second one and the third stays empty. The long name is cut after exactly 35 characters, at
    // the D of Dobavljač.
    const struct {
        const char* name;
        std::function<void(EInvoice&)> change;
        const char* note;
        const char* recipient;
        const char* purpose;
    } cases[] = {
        {"unknown buyer", [](EInvoice& i) { i.buyer.pib = "104052135"; },
         "Kupac Kupac AD (PIB 104052135) nije među komitentima; plaća Moja firma DOO.", nullptr,
         nullptr},
        {"free text instead of a reference",
         [](EInvoice& i) {
             i.model.reset();
             i.reference.clear();
             i.paymentText = "Faktura 123/2026";
         },
         "Poziv na broj „Faktura 123/2026“ nije u obliku modela i broja; upisan je u svrhu, a "
         "poziv na broj je prazan.",
         nullptr, "Plaćanje po fakturi br. 2026-000123 od 1.12.2026.\r\nFaktura 123/2026\r\n\r\n"},
        {"a name longer than a bank line",
         [](EInvoice& i) { i.payee.name = "Preduzeće za proizvodnju i promet Dobavljač DOO"; },
         "Primalac: „Preduzeće za proizvodnju i promet Dobavljač DOO“ je skraćeno na 35 znakova.",
         "Preduzeće za proizvodnju i promet D\r\nBulevar 12\r\n21000 Novi Sad\r\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so Moja firma DOO has id 1 every time and no earlier case
        // can affect the outcome.
        Fixture f;
        f.AddClient("Moja firma DOO", "101134702", "205-0000000000001-85");
        f.AddClient("Kupac AD", "100002887", "160-0000000012345-95");
        EInvoice invoice = Invoice();
        c.change(invoice);
        const std::vector<OrderProposal> proposals =
            ProposeOrders(f.db, Results({invoice}), Settings(1));
        EXPECT_EQ(proposals[0].state, ProposalState::Warning);
        EXPECT_FALSE(proposals[0].duplicate);
        // The whole list is compared, so the change must cause this one note and no other.
        EXPECT_EQ(proposals[0].notes, QStringList{QString::fromUtf8(c.note)});
        if (c.recipient) {
            EXPECT_EQ(proposals[0].order.primalac, QString::fromUtf8(c.recipient));
        }
        if (c.purpose) {
            EXPECT_EQ(proposals[0].order.opis, QString::fromUtf8(c.purpose));
        }
    }
}

TEST(EInvoiceOrders, RegisterSuppliesTheRecipientAndPastDueIsPaidToday)
{
    Fixture f;
    f.AddClient("Kupac AD", "100002887", "160-0000000012345-95");
    // Has the PIB of the invoice's payee but another name, address and account, which shows which
    // source each part of the order is taken from.
    f.AddClient("DOBAVLJAČ (iz registra)", "104052135", "205-0000000000001-85");
    EInvoice invoice = Invoice();
    // One day before kToday, so the value date moves forward to 18 December, since an order cannot
    // be executed in the past.
    invoice.dueDate = QDate(2026, 12, 17);
    invoice.model.reset();
    invoice.reference.clear();
    const OrderProposal proposal = ProposeOrders(f.db, Results({invoice}), Settings())[0];
    EXPECT_EQ(proposal.order.primalac,
              QString::fromUtf8("DOBAVLJAČ (iz registra)\r\nUlica 1\r\n11000 Beograd\r\n"));
    // The invoice says where to pay, not the register.
    EXPECT_EQ(proposal.order.rn_pr, "160-0000000012345-95");
    EXPECT_EQ(proposal.order.d_valute->date(), kToday);
    // With neither model nor reference on the invoice, the column is null and not zero.
    EXPECT_TRUE(proposal.order.mod_2.isNull());
}

TEST(EInvoiceOrders, TheSameInvoiceTwiceIsCaught)
{
    Fixture f;
    f.AddClient("Kupac AD", "100002887", "160-0000000012345-95");
    const std::vector<OrderProposal> first = ProposeOrders(f.db, Results({Invoice()}), Settings());
    const qint64 stored = StoreProposedOrders(f.db, first)[0];
    // Marks the stored order as deleted; the search by invoice number must still find it and say
    // so in the note.
    f.db.ExecuteScript(QStringLiteral("UPDATE nalozi SET obrisan=1"));

    // Stored before (deleted since), and twice in one reading.
    std::vector<OrderProposal> again =
        ProposeOrders(f.db, Results({Invoice(), Invoice()}), Settings());
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].state, ProposalState::Warning);
    EXPECT_EQ(again[0].notes,
              QStringList{QStringLiteral("Faktura br. 2026-000123 ovog dobavljača je već na "
                                         "nalogu %1 (obrisan).")
                              .arg(stored)});
    // The second copy may carry notes about the stored order first, so the last one is checked.
    // Row 1 is the position in the list counted from one.
    EXPECT_EQ(again[1].notes.last(), QStringLiteral("Ista faktura je već u spisku (red 1)."));
    EXPECT_TRUE(again[0].duplicate);
    EXPECT_TRUE(again[1].duplicate);

    // A live order for the same bill is a suspected duplicate even under another number.
    f.db.ExecuteScript(QStringLiteral("UPDATE nalozi SET obrisan=0, opis='Racun'"));
    const OrderProposal suspected = ProposeOrders(f.db, Results({Invoice()}), Settings())[0];
    // value(0) gives an empty text if there are no notes, so the test fails with a message instead
    // of stopping on a bad index.
    EXPECT_EQ(
        suspected.notes.value(0),
        QStringLiteral("Mogući dupli nalog: nalog %1 (U pripremi, 18.12.2026.).").arg(stored));
    EXPECT_TRUE(suspected.duplicate);
}

TEST(EInvoiceOrders, AnInvoicePaidMeanwhileElsewhereStoresNothing)
{
    Fixture f;
    f.AddClient("Kupac AD", "100002887", "160-0000000012345-95");
    // Another number but otherwise the same bill; within one reading that is not yet a duplicate,
    // as the Ready state below shows.
    EInvoice other = Invoice();
    other.number = "77";
    const std::vector<OrderProposal> proposals =
        ProposeOrders(f.db, Results({other, Invoice()}), Settings());
    EXPECT_EQ(proposals[1].state, ProposalState::Ready);
    EXPECT_FALSE(proposals[1].duplicate);

    // Another PC stores the second invoice between the review and the confirmation.
    Database otherPc;
    // The same file as f.db, opened through a second connection, so the order stored here is
    // visible to the later check.
    otherPc.Open(f.dir.filePath("baza.db"));
    const qint64 theirs = StoreProposedOrders(otherPc, {proposals[1]})[0];
    otherPc.Close();

    // These proposals were made before the other connection stored its order, so storing has to
    // search again. The first one has no conflict of its own but is held back too, because the
    // list is stored as a whole or not at all.
    EXPECT_EQ(test::MessageOf([&] { StoreProposedOrders(f.db, proposals); }),
              QStringLiteral("Faktura br. 2026-000123 ovog dobavljača je već na nalogu %1.\nNalog "
                             "je u međuvremenu unet na drugom mestu. Nijedan nalog nije sačuvan.")
                  .arg(theirs));
    // The single order is the one from the other connection.
    EXPECT_EQ(f.Text("SELECT count(*) FROM nalozi"), "1");
}

TEST(EInvoiceOrders, ARefusedFileIsShownAndNeverStored)
{
    Fixture f;
    // A reading result without an invoice carries its reason as text. It still becomes a proposal,
    // so the user sees the file in the list together with the reason.
    const std::vector<OrderProposal> proposals = ProposeOrders(
        f.db, {{"nota.xml", std::nullopt, QString::fromUtf8("Knjižno odobrenje se ne plaća.")}},
        Settings());
    EXPECT_EQ(proposals[0].state, ProposalState::Refused);
    EXPECT_EQ(proposals[0].source, "nota.xml");
    EXPECT_EQ(proposals[0].notes, QStringList{QString::fromUtf8("Knjižno odobrenje se ne plaća.")});
    // Storing does not skip a refused entry but stops with its source name and reason, and the
    // table stays empty.
    EXPECT_EQ(test::MessageOf([&] { StoreProposedOrders(f.db, proposals); }),
              QString::fromUtf8("nota.xml: Knjižno odobrenje se ne plaća.\nNijedan nalog nije "
                                "sačuvan."));
    EXPECT_EQ(f.Text("SELECT count(*) FROM nalozi"), "0");
}

} // namespace
