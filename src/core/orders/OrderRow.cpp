#include "core/orders/OrderRow.h"

#include "core/data/StoredDate.h"

#include <array>

namespace {

enum Field {
    fId,
    fIdVrste,
    fPlatilac,
    fPrimalac,
    fSifPl,
    fOpis,
    fValuta,
    fIznos,
    fMod1,
    fPoz1,
    fRnPl,
    fMod2,
    fPoz2,
    fRnPr,
    fMesto,
    fDatum,
    fDValute,
    fHitno,
    fIdStatusa,
    fObrisan,
    fIdSablona,
    kFieldCount
};

// Where each column of kOrderRowColumns is in the query, found once for all its rows.
using FieldColumns = std::array<int, kFieldCount>;

FieldColumns FindFieldColumns(const Statement& query)
{
    const QList<QByteArray> names = QByteArray(kOrderRowColumns).split(',');
    FieldColumns columns{};
    for (int f = 0; f < kFieldCount; ++f)
        columns[f] = query.Column(names[f].constData());
    return columns;
}

OrderRow ReadOrderRowAt(const Statement& query, const FieldColumns& c)
{
    OrderRow row;
    row.id = query.Integer(c[fId]);
    row.id_vrste = query.Integer(c[fIdVrste]);
    row.platilac = query.Text(c[fPlatilac]);
    row.primalac = query.Text(c[fPrimalac]);
    row.sif_pl = query.Value(c[fSifPl]);
    row.opis = query.Text(c[fOpis]);
    row.valuta = query.Text(c[fValuta]);
    row.iznos = query.Value(c[fIznos]);
    row.mod_1 = query.Value(c[fMod1]);
    row.poz_1 = query.Text(c[fPoz1]);
    row.rn_pl = query.Text(c[fRnPl]);
    row.mod_2 = query.Value(c[fMod2]);
    row.poz_2 = query.Text(c[fPoz2]);
    row.rn_pr = query.Text(c[fRnPr]);
    row.mesto = query.Text(c[fMesto]);
    row.datum = StoredDate::FromStored(query.Value(c[fDatum]));
    row.d_valute = StoredDate::FromStored(query.Value(c[fDValute]));
    row.hitno = query.Integer(c[fHitno]) != 0;
    row.id_statusa = query.Integer(c[fIdStatusa]);
    row.obrisan = query.Integer(c[fObrisan]) != 0;
    row.id_sablona = query.Integer(c[fIdSablona]);
    return row;
}

} // namespace

OrderRow ReadOrderRow(const Statement& query)
{
    return ReadOrderRowAt(query, FindFieldColumns(query));
}

std::optional<OrderRow> FindOrderRow(Database& db, qint64 id)
{
    Statement query = db.Prepare(QStringLiteral("SELECT %1 FROM nalozi WHERE id = :id")
                                     .arg(QLatin1String(kOrderRowColumns)));
    query.Bind(":id", id);
    if (!query.Next())
        return std::nullopt;
    return ReadOrderRow(query);
}
