#include "core/orders/OrderRow.h"

#include "core/data/StoredDate.h"

OrderRow ReadOrderRow(const Statement& query)
{
    const auto text = [&query](const char* name) { return query.Text(query.Column(name)); };
    const auto integer = [&query](const char* name) { return query.Integer(query.Column(name)); };
    const auto value = [&query](const char* name) { return query.Value(query.Column(name)); };

    OrderRow row;
    row.id = integer("id");
    row.id_vrste = integer("id_vrste");
    row.platilac = text("platilac");
    row.primalac = text("primalac");
    row.sif_pl = value("sif_pl");
    row.opis = text("opis");
    row.valuta = text("valuta");
    row.iznos = value("iznos");
    row.mod_1 = value("mod_1");
    row.poz_1 = text("poz_1");
    row.rn_pl = text("rn_pl");
    row.mod_2 = value("mod_2");
    row.poz_2 = text("poz_2");
    row.rn_pr = text("rn_pr");
    row.mesto = text("mesto");
    row.datum = StoredDate::FromStored(value("datum"));
    row.d_valute = StoredDate::FromStored(value("d_valute"));
    row.hitno = integer("hitno") != 0;
    row.id_statusa = integer("id_statusa");
    row.obrisan = integer("obrisan") != 0;
    row.id_sablona = integer("id_sablona");
    return row;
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
