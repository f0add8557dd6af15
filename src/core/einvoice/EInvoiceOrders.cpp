/*
 * Turns read invoices into proposed transfer orders and later stores the chosen ones.
 * ProposeOrders indexes the stored orders once, lets Propose fill an order and its notes for each
 * readable invoice, and then marks repeats within the list. StoreProposedOrders builds the index
 * afresh and inserts only if it finds no order that a proposal does not already name. What ties a
 * stored order to its invoice is the purpose text: PaidInvoices parses back what EInvoicePurpose
 * wrote, so the two must change together.
 */
#include "core/einvoice/EInvoiceOrders.h"

#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/domain/OrderKindStatus.h"
#include "core/orders/DuplicateOrders.h"
#include "core/orders/OrderLookups.h"
#include "core/orders/OrderWrites.h"
#include "core/orders/ThreeLineText.h"
#include "core/registers/Clients.h"
#include "core/rules/AccountRules.h"

#include <QSet>

namespace {

struct Notes {
    QStringList texts;
    bool warn = false;

    void Warn(const QString& text)
    {
        texts << text;
        warn = true;
    }
};

// A line cut to what the bank formats take; the cut is said.
QString FitLine(const QString& line, const QString& subject, Notes& notes)
{
    const QString trimmed = line.simplified();
    if (trimmed.size() <= kPartyLineLength)
        return trimmed;
    notes.Warn(QString::fromUtf8("%1: „%2“ je skraćeno na %3 znakova.")
                   .arg(subject, trimmed)
                   .arg(kPartyLineLength));
    // The cut may fall right after a blank, hence the second trim; the result can be shorter than
    // the limit.
    return trimmed.left(kPartyLineLength).trimmed();
}

QString PartyText(const Partner& party, const QString& subject, Notes& notes)
{
    // Each line is fitted on its own, so one party can add up to three warnings.
    return ThreeLineText::Join(FitLine(party.naziv, subject, notes),
                               FitLine(party.adresa, subject, notes),
                               FitLine(PartnerPostalPlace(party), subject, notes));
}

Partner PartnerOf(const EInvoiceParty& party)
{
    bool numeric = false;
    const qint64 postal = party.postalCode.trimmed().toLongLong(&numeric);
    Partner partner;
    partner.naziv = party.name;
    partner.adresa = party.street;
    // A postal code that is no number stays in the place's line.
    partner.ptt = numeric && postal > 0 ? postal : 0;
    // Postal code "11000" with city "Beograd" gives ptt 11000 and mesto "Beograd"; "BG-11" gives
    // ptt 0 and mesto "BG-11 Beograd".
    partner.mesto = numeric || party.postalCode.trimmed().isEmpty()
                        ? party.city
                        : (party.postalCode.trimmed() + QLatin1Char(' ') + party.city).trimmed();
    return partner;
}

QString CanonicalAccount(const QString& account)
{
    return NormalizeAccount(account).account;
}

struct StoredInvoiceOrder {
    qint64 id = 0;
    bool deleted = false;
};

// The orders, deleted ones included, whose purpose names an invoice as EInvoicePurpose writes
// it, by supplier account and invoice number: read in one pass, so that a thousand invoices do
// not each scan every order.
class PaidInvoices {
public:
    explicit PaidInvoices(Database& db)
    {
        // Ordering by id makes each invoice's list run from its oldest id to its newest.
        Statement query = db.Prepare(QStringLiteral(
            "SELECT id, rn_pr, opis, obrisan FROM nalozi WHERE instr(opis, :marker) > 0 "
            "ORDER BY id"));
        query.Bind(":marker", kMarker);
        while (query.Next()) {
            const QString line = ThreeLineText::Split(query.Text(2))[0];
            // "Plaćanje po fakturi br. 12 od 5.12.2026." leaves "12 od 5.12.2026." here and "12"
            // after the cut below.
            QString number = line.mid(line.indexOf(kMarker) + kMarker.size());
            // The number ends before the issue date; a number may itself hold " od ".
            const qsizetype dateStart = number.lastIndexOf(QStringLiteral(" od "));
            if (dateStart >= 0)
                number.truncate(dateStart);
            orders_[Key(query.Text(1), number)].append({query.Integer(0), query.Integer(3) != 0});
        }
    }

    QList<StoredInvoiceOrder> Of(const EInvoice& invoice) const
    {
        return orders_.value(Key(invoice.recipientAccount, invoice.number));
    }

private:
    // Two suppliers may use the same invoice number, so the account is part of the key. The
    // account is normalized first; the number must match exactly as written.
    static QString Key(const QString& account, const QString& number)
    {
        return CanonicalAccount(account) + QLatin1Char('|') + number;
    }

    // Must stay a part of the text EInvoicePurpose writes. With another wording, orders stored
    // under the old one would no longer be found.
    inline static const QString kMarker = QStringLiteral("po fakturi br. ");
    QHash<QString, QList<StoredInvoiceOrder>> orders_;
};

QString InvoiceOrderText(const EInvoice& invoice, const StoredInvoiceOrder& order)
{
    return QString::fromUtf8("Faktura br. %1 ovog dobavljača je već na nalogu %2%3.")
        .arg(invoice.number)
        .arg(order.id)
        .arg(order.deleted ? QString::fromUtf8(" (obrisan)") : QString());
}

// Fills the order field by field and collects warnings on the way. The duplicate searches come
// last because FindDuplicatesOf is given the finished order. The result is Ready or Warning, never
// Refused.
OrderProposal Propose(Database& db, const PaidInvoices& paid, const EInvoice& invoice,
                      const EInvoiceSettings& settings)
{
    OrderProposal proposal;
    proposal.invoice = invoice;
    Notes notes;
    OrderRow& order = proposal.order;
    order.id_vrste = StoredValue(OrderKind::Transfer);

    std::optional<Partner> payer;
    if (const std::optional<Client> buyer = Clients::FindByPib(db, invoice.buyer.pib))
        payer = FindPartner(db, buyer->id);
    // The own firm steps in only when the buyer's PIB leads to no partner, and that always warns.
    // If there is no own firm either, the payer fields stay unfilled and the order is still
    // proposed.
    if (!payer) {
        payer = OwnFirm(db, settings.ownFirmId);
        const QString buyer =
            invoice.buyer.name.isEmpty() ? QString::fromUtf8("Kupac") : invoice.buyer.name;
        const QString pib = invoice.buyer.pib.isEmpty()
                                ? QString::fromUtf8("bez PIB-a")
                                : QStringLiteral("PIB ") + invoice.buyer.pib;
        if (payer)
            notes.Warn(QString::fromUtf8("Kupac %1 (%2) nije među komitentima; plaća %3.")
                           .arg(buyer, pib, payer->naziv));
        else
            notes.Warn(QString::fromUtf8("Kupac %1 (%2) nije među komitentima, a registar "
                                         "komitenata je prazan: platilac nije popunjen.")
                           .arg(buyer, pib));
    }
    if (payer) {
        FillPayer(order, *payer);
        proposal.payerName = payer->naziv;
    }

    std::optional<Partner> recipient;
    if (const std::optional<Client> supplier = Clients::FindByPib(db, invoice.supplier.pib))
        recipient = FindPartner(db, supplier->id);
    // Without a register entry the invoice's payee is used, with no warning for that alone.
    order.primalac = PartyText(recipient ? *recipient : PartnerOf(invoice.payee),
                               QStringLiteral("Primalac"), notes);
    // The account comes from the invoice even when the name and address come from the register.
    order.rn_pr = invoice.recipientAccount;

    QString purpose = EInvoicePurpose(invoice);
    if (!invoice.paymentText.isEmpty())
        notes.Warn(QString::fromUtf8("Poziv na broj „%1“ nije u obliku modela i broja; upisan "
                                     "je u svrhu, a poziv na broj je prazan.")
                       .arg(invoice.paymentText));
    // The unread payment reference goes to the second line, so the first still holds just the text
    // PaidInvoices parses.
    order.opis = ThreeLineText::Join(purpose, invoice.paymentText.simplified(), QString());

    bool codeIsNumber = false;
    const qint64 code = settings.paymentCode.trimmed().toLongLong(&codeIsNumber);
    // An empty or non-numeric setting gives a null value, not 0.
    order.sif_pl = codeIsNumber ? QVariant(code) : QVariant();
    order.valuta = QStringLiteral("RSD");
    order.iznos = invoice.payable.ToDouble();
    // Model 0 is a value of its own here: a reference without a model is stored with 0, while an
    // invoice with neither leaves mod_2 untouched.
    if (invoice.model || !invoice.reference.isEmpty())
        order.mod_2 = QVariant(invoice.model.value_or(0));
    order.poz_2 = invoice.reference;
    // Qt takes a valid date with a null time as midnight.
    order.datum = QDateTime(settings.today, QTime());
    // A due date already past is paid today.
    const QDate valueDate =
        invoice.dueDate && *invoice.dueDate > settings.today ? *invoice.dueDate : settings.today;
    order.d_valute = QDateTime(valueDate, QTime());

    for (const StoredInvoiceOrder& stored : paid.Of(invoice)) {
        notes.Warn(InvoiceOrderText(invoice, stored));
        proposal.knownDuplicates.append(stored.id);
    }
    for (const DuplicateOrder& duplicate : FindDuplicatesOf(db, order, settings.today)) {
        // An order already found by its invoice number may turn up here again; it is named only
        // once.
        if (proposal.knownDuplicates.contains(duplicate.id))
            continue;
        notes.Warn(QString::fromUtf8("Mogući dupli nalog: %1.").arg(DuplicateOrderText(duplicate)));
        proposal.knownDuplicates.append(duplicate.id);
    }
    // Only orders found above set this flag; a shortened text or an unknown buyer gives a Warning
    // without it.
    proposal.duplicate = !proposal.knownDuplicates.isEmpty();
    proposal.notes = notes.texts;
    proposal.state = notes.warn ? ProposalState::Warning : ProposalState::Ready;
    return proposal;
}

} // namespace

// Both values go in with one arg call, so a "%2" inside an invoice number stays as it is.
QString EInvoicePurpose(const EInvoice& invoice)
{
    return QString::fromUtf8("Plaćanje po fakturi br. %1 od %2")
        .arg(invoice.number, invoice.issueDate.toString(QStringLiteral("d.M.yyyy.")));
}

std::vector<OrderProposal> ProposeOrders(Database& db, const std::vector<EInvoiceResult>& results,
                                         const EInvoiceSettings& settings)
{
    std::vector<OrderProposal> proposals;
    proposals.reserve(results.size());
    // Supplier account and invoice number of the invoices before, with their row.
    QHash<QString, int> seen;
    const PaidInvoices paid(db);
    for (const EInvoiceResult& result : results) {
        OrderProposal proposal;
        if (result.invoice) {
            proposal = Propose(db, paid, *result.invoice, settings);
            // Built the same way as PaidInvoices::Key. The list needs its own check because its
            // invoices are not stored yet and the index cannot know them.
            const QString key = CanonicalAccount(result.invoice->recipientAccount) +
                                QLatin1Char('|') + result.invoice->number;
            if (const auto earlier = seen.constFind(key); earlier != seen.cend()) {
                proposal.notes << QString::fromUtf8("Ista faktura je već u spisku (red %1).")
                                      .arg(*earlier + 1);
                proposal.state = ProposalState::Warning;
                proposal.duplicate = true;
            } else {
                // Only the first appearance is kept, so a third copy also points to the first.
                // Refused results count as rows too: index 0 is shown as row 1.
                seen.insert(key, static_cast<int>(proposals.size()));
            }
        } else {
            // The proposal keeps its default state, Refused, and has no invoice, which is what
            // StoreProposedOrders tests.
            proposal.notes << result.refusal;
        }
        proposal.source = result.source;
        proposals.push_back(std::move(proposal));
    }
    return proposals;
}

QList<qint64> StoreProposedOrders(Database& db, const std::vector<OrderProposal>& proposals)
{
    Savepoint savepoint(db, QStringLiteral("zornik_nalozi_iz_e_faktura"));
    // Read inside the transaction: what another user stored before it counts.
    const PaidInvoices paid(db);
    QList<qint64> ids;
    for (const OrderProposal& proposal : proposals) {
        if (!proposal.invoice)
            throw ZornikError(QString::fromUtf8("%1: %2\nNijedan nalog nije sačuvan.")
                                  .arg(proposal.source, proposal.notes.join(QLatin1Char(' '))));
        // Another user may have paid the invoice since it was shown.
        for (const StoredInvoiceOrder& stored : paid.Of(*proposal.invoice))
            if (!proposal.knownDuplicates.contains(stored.id))
                throw ZornikError(
                    QString::fromUtf8("%1\nNalog je u međuvremenu unet na drugom mestu. Nijedan "
                                      "nalog nije sačuvan.")
                        .arg(InvoiceOrderText(*proposal.invoice, stored)));
        // The index was read before the first insert, so orders added by this loop do not count as
        // entered by someone else.
        ids.append(InsertOrder(db, proposal.order));
    }
    // Reached only when every proposal passed; a throw in the loop skips it, which keeps the batch
    // all or nothing.
    savepoint.Commit();
    return ids;
}
