/*
 * Copies a row of an order query into a plain OrderRow. The column list for the SELECT and the
 * lookup of the columns in its result both come from kOrderRowRoles, so they stay in step when
 * that set changes. FindOrderRow joins the two: it selects by id, moves to the row and hands the
 * query to ReadOrderRow.
 */
#include "core/orders/OrderRow.h"

#include "core/data/StoredDate.h"

#include <array>

namespace {

// Where each column of OrderRowColumns() is in the query, found once for all its rows.
using FieldColumns = std::array<int, kOrderColumns.size()>;

// The result is indexed by OrderField, not by place in the query, so each field's number must stay
// below kOrderColumns.size().
FieldColumns FindFieldColumns(const Statement& query)
{
    FieldColumns columns{};
    // -1 marks a field whose role is not selected; a plain zero would point at the first column of
    // the query.
    columns.fill(-1);
    for (const OrderTableColumn& column : kOrderColumns)
        if (OrderColumns::Has(kOrderRowRoles, column.role))
            columns[static_cast<std::size_t>(column.field)] = query.Column(column.name);
    return columns;
}

OrderRow ReadOrderRowAt(const Statement& query, const FieldColumns& columns)
{
    const auto c = [&](OrderField field) { return columns[static_cast<std::size_t>(field)]; };
    OrderRow row;
    row.id = query.Integer(c(OrderField::Id));
    row.id_vrste = query.Integer(c(OrderField::Kind));
    row.platilac = query.Text(c(OrderField::Payer));
    row.primalac = query.Text(c(OrderField::Recipient));
    row.sif_pl = query.Value(c(OrderField::PaymentCode));
    row.opis = query.Text(c(OrderField::Purpose));
    row.valuta = query.Text(c(OrderField::Currency));
    row.iznos = query.Value(c(OrderField::Amount));
    row.mod_1 = query.Value(c(OrderField::DebitModel));
    row.poz_1 = query.Text(c(OrderField::DebitReference));
    row.rn_pl = query.Text(c(OrderField::PayerAccount));
    row.mod_2 = query.Value(c(OrderField::CreditModel));
    row.poz_2 = query.Text(c(OrderField::CreditReference));
    row.rn_pr = query.Text(c(OrderField::RecipientAccount));
    row.mesto = query.Text(c(OrderField::Place));
    row.datum = StoredDate::FromStored(query.Value(c(OrderField::IssueDate)));
    row.d_valute = StoredDate::FromStored(query.Value(c(OrderField::ValueDate)));
    row.hitno = query.Integer(c(OrderField::Urgent)) != 0;
    row.id_statusa = query.Integer(c(OrderField::Status));
    row.obrisan = query.Integer(c(OrderField::Deleted)) != 0;
    row.id_sablona = query.Integer(c(OrderField::Template));
    return row;
}

} // namespace

QString OrderRowColumns()
{
    return OrderColumns::Names(kOrderRowRoles);
}

// The query must already stand on a row, since nothing here advances it. The column places are
// looked up again on each call.
OrderRow ReadOrderRow(const Statement& query)
{
    return ReadOrderRowAt(query, FindFieldColumns(query));
}

std::optional<OrderRow> FindOrderRow(Database& db, qint64 id)
{
    Statement query =
        db.Prepare(QStringLiteral("SELECT %1 FROM nalozi WHERE id = :id").arg(OrderRowColumns()));
    query.Bind(":id", id);
    // Next also moves to the row that ReadOrderRow then reads, so it cannot be left out even where
    // the order is known to exist.
    if (!query.Next())
        return std::nullopt;
    return ReadOrderRow(query);
}
