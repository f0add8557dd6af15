/*
 * Reads the clients and payment codes offered for an order, formats them as text and puts a chosen
 * client into the order as its payer. All client queries select from komitenti and pass through
 * ReadPartnerRows, so a Partner is filled the same way whether one client or the whole register is
 * read.
 */
#include "core/orders/OrderLookups.h"

#include "core/data/Database.h"
#include "core/domain/OrderKindStatus.h"
#include "core/orders/ThreeLineText.h"

namespace {

// Reads the query to its end, so parameters must be bound before the call. Columns are found by
// name, but the values are listed by position and must follow the field order of Partner.
QList<Partner> ReadPartnerRows(Statement& query)
{
    const int id = query.Column("id");
    const int ptt = query.Column("ptt");
    const int adresa = query.Column("adresa");
    const int mesto = query.Column("mesto");
    const int naziv = query.Column("naziv");
    const int account = query.Column("br_rn");
    QList<Partner> partners;
    while (query.Next()) {
        partners.append({query.Integer(id), query.Integer(ptt), query.Text(adresa),
                         query.Text(mesto), query.Text(naziv), query.Text(account)});
    }
    return partners;
}

} // namespace

QList<Partner> ReadPartners(Database& db)
{
    Statement query = db.Prepare(QStringLiteral("select * from komitenti P"));
    return ReadPartnerRows(query);
}

std::optional<Partner> FindPartner(Database& db, qint64 id)
{
    Statement chosen = db.Prepare(QStringLiteral("select * from komitenti P where id = :id"));
    chosen.Bind(":id", id);
    const QList<Partner> partners = ReadPartnerRows(chosen);
    return partners.isEmpty() ? std::nullopt : std::optional<Partner>(partners.first());
}

std::optional<Partner> OwnFirm(Database& db, qint64 preferredId)
{
    if (std::optional<Partner> firm = FindPartner(db, preferredId))
        return firm;
    // Ordering by id makes the fallback a definite client, the one with the lowest id.
    Statement first = db.Prepare(QStringLiteral("select * from komitenti P order by id limit 1"));
    const QList<Partner> partners = ReadPartnerRows(first);
    return partners.isEmpty() ? std::nullopt : std::optional<Partner>(partners.first());
}

// The order's kind must be set before the call, because it decides whether the account is written.
// On a payment slip rn_pl keeps its earlier value.
void FillPayer(OrderRow& order, const Partner& partner)
{
    order.platilac =
        ThreeLineText::Join(partner.naziv, partner.adresa, PartnerPostalPlace(partner));
    // A payment slip keeps its recipient's account where a transfer keeps the payer's.
    if (order.id_vrste != StoredValue(OrderKind::Slip))
        order.rn_pl = partner.br_rn;
}

QString PartnerEntryText(const Partner& partner)
{
    return partner.naziv + QStringLiteral(" - ") + partner.adresa + QStringLiteral(" (") +
           partner.mesto + QLatin1Char(')');
}

QString PartnerPostalPlace(const Partner& partner)
{
    if (partner.ptt == 0)
        return partner.mesto;
    // The negative width pads the code on the right to five characters: 11000 gives "11000
    // Beograd", while 123 is followed by two padding spaces and then the separating one.
    return QStringLiteral("%1 %2").arg(QString::number(partner.ptt), -5).arg(partner.mesto);
}

QList<LookupEntry> ReadPaymentCodeEntries(Database& db, qint64 kindId)
{
    // The pattern compares the code as text, so its first digit decides: 189 matches '1%' and 289
    // matches '2%'.
    Statement query =
        db.Prepare(kindId == StoredValue(OrderKind::Slip)
                       ? QStringLiteral("select * from sifre_placanja where sifra like '1%'")
                       : QStringLiteral("select * from sifre_placanja where sifra like '2%'"));
    const int code = query.Column("sifra");
    const int description = query.Column("opis");
    QList<LookupEntry> entries;
    while (query.Next()) {
        entries.append({query.Text(code) + QStringLiteral(" - ") + query.Text(description),
                        query.Integer(code)});
    }
    return entries;
}
