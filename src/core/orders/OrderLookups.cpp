#include "core/orders/OrderLookups.h"

#include "core/data/Database.h"

QList<TPartner> ReadPartners(Database& db)
{
    Statement query = db.Prepare(QStringLiteral("select * from komitenti P"));
    const int id = query.Column("id");
    const int ptt = query.Column("ptt");
    const int adresa = query.Column("adresa");
    const int mesto = query.Column("mesto");
    const int naziv = query.Column("naziv");
    const int account = query.Column("br_rn");
    QList<TPartner> partners;
    while (query.Next()) {
        partners.append({query.Integer(id), query.Integer(ptt), query.Text(adresa),
                         query.Text(mesto), query.Text(naziv), query.Text(account)});
    }
    return partners;
}

QString PartnerEntryText(const TPartner& partner)
{
    return partner.naziv + QStringLiteral(" - ") + partner.adresa + QStringLiteral(" (") +
           partner.mesto + QLatin1Char(')');
}

QString PartnerPostalPlace(const TPartner& partner)
{
    if (partner.ptt == 0)
        return partner.mesto;
    return QStringLiteral("%1 %2").arg(QString::number(partner.ptt), -5).arg(partner.mesto);
}

QList<LookupEntry> ReadPaymentCodeEntries(Database& db, qint64 kindId)
{
    Statement query = db.Prepare(
        kindId == 2 ? QStringLiteral("select * from sifre_placanja where sifra like '1%'")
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
