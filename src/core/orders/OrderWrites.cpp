/*
 * Inserts and updates orders, marks them deleted and removes templates. Insert and update take
 * their column lists from OrderColumns by role, bind the shared values through BindCommon and then
 * bind the remaining ones by their own rules, so a column added to the Content role also needs a
 * binding here. Deleting orders sets a flag and keeps the rows, while deleting a template removes
 * its rows.
 */
#include "core/orders/OrderWrites.h"

#include "core/domain/OrderKindStatus.h"
#include "core/rules/Money.h"

#include <QStringList>

namespace {

// Rounds through Money so that whole cents are stored: 1234.567 is written as 1234.57, and an
// invalid value as 0. Both writers call this before preparing their statement, so an amount beyond
// the money range stops them before anything is written.
double StoredAmount(const QVariant& amount)
{
    return RoundAmount(Money::FromDouble(amount.toDouble())).ToDouble();
}

qint64 WholeNumber(const QVariant& value)
{
    return value.isNull() ? 0 : value.toLongLong();
}

// The values both statements write, bound by name.
void BindCommon(Statement& query, const OrderRow& order, double amount)
{
    // sif_pl, mod_2, poz_2 and rn_pr are not bound here, because insert and update treat them
    // differently; the caller must bind them before executing.
    query.Bind(":platilac", order.platilac)
        .Bind(":primalac", order.primalac)
        .Bind(":opis", order.opis)
        .Bind(":valuta", order.valuta)
        .Bind(":iznos", amount)
        .Bind(":mod_1", WholeNumber(order.mod_1))
        .Bind(":poz_1", order.poz_1)
        .Bind(":rn_pl", order.rn_pl)
        .Bind(":mesto", order.mesto)
        .BindDate(":datum", order.datum)
        .BindDate(":d_valute", order.d_valute)
        .Bind(":hitno", order.hitno);
}

} // namespace

qint64 InsertOrder(Database& db, const OrderRow& order)
{
    const double amount = StoredAmount(order.iznos);
    // Columns of other roles are not named in the statement, so the database fills them with their
    // defaults.
    const OrderColumnRoles written = {OrderColumnRole::Kind, OrderColumnRole::Content};
    Statement query =
        db.Prepare(QStringLiteral("insert into nalozi (%1) VALUES (%2)")
                       .arg(OrderColumns::Names(written), OrderColumns::Parameters(written)));
    query.Bind(":id_vrste", order.id_vrste);
    BindCommon(query, order, amount);
    if (order.sif_pl.isNull())
        query.BindNull(":sif_pl");
    else
        query.Bind(":sif_pl", order.sif_pl.toLongLong());
    // A payment slip has neither a second reference nor a second account.
    if (order.id_vrste == StoredValue(OrderKind::Slip)) {
        query.BindNull(":mod_2").BindNull(":poz_2").BindNull(":rn_pr");
    } else {
        query.Bind(":mod_2", WholeNumber(order.mod_2))
            .Bind(":poz_2", order.poz_2)
            .Bind(":rn_pr", order.rn_pr);
    }
    query.Execute();
    // Read straight after the insert, before another insert on this connection can replace the id.
    return db.LastInsertId();
}

void UpdateOrder(Database& db, const OrderRow& order)
{
    const double amount = StoredAmount(order.iznos);
    // The kind is not among the assignments, so an update cannot change it. The test on obrisan
    // makes the statement miss an order marked deleted, which the row count then reveals.
    Statement query = db.Prepare(QStringLiteral("update nalozi set %1 where id=:ID and obrisan=0")
                                     .arg(OrderColumns::Assignments({OrderColumnRole::Content})));
    BindCommon(query, order, amount);
    // A NULL code and the code 0 both mean no code here, and both are written as NULL.
    const qint64 code = WholeNumber(order.sif_pl);
    if (code == 0)
        query.BindNull(":sif_pl");
    else
        query.Bind(":sif_pl", code);
    query.Bind(":mod_2", WholeNumber(order.mod_2))
        .Bind(":poz_2", order.poz_2)
        .Bind(":rn_pr", order.rn_pr)
        .Bind(":ID", order.id);
    // The id picks at most one row, so 1 means saved. Otherwise the next query finds the reason: a
    // row that still exists was marked deleted, and no row means an unknown id.
    if (query.Execute() == 1)
        return;
    // Deleted meanwhile (by zornik-cli, or another window): its text is not written back into it.
    Statement deleted = db.Prepare(QStringLiteral("select 1 from nalozi where id=:ID"));
    deleted.Bind(":ID", order.id);
    if (deleted.Next())
        throw ZornikError(QStringLiteral("Nalog %1 je u međuvremenu obrisan; izmene nisu sačuvane.")
                              .arg(order.id));
    throw ZornikError(QStringLiteral("Nalog %1: nije pronađen u bazi.").arg(order.id));
}

void MarkOrdersDeleted(Database& db, const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return;
    // Only ids of our own list rows are joined into the statement.
    QStringList numbers;
    numbers.reserve(ids.size());
    // Ids 4, 7 and 9 end up as "in (4,7,9)".
    for (qint64 id : ids)
        numbers << QString::number(id);
    // The status is kept beside the flag, so that a restore brings the order back to it.
    db.Prepare(QStringLiteral("UPDATE nalozi set OBRISAN=true, id_statusa_pre_brisanja=id_statusa "
                              "where id in (") +
               numbers.join(QLatin1Char(',')) + QLatin1Char(')'))
        .Execute();
}

void DeleteTemplate(Database& db, qint64 templateId)
{
    // One savepoint covers both deletes and is committed only after the second, so that a failure
    // between them does not leave rows in sabloni_stavke whose template is gone.
    Savepoint savepoint(db, QStringLiteral("BrisanjeSablona"));
    db.Prepare(QStringLiteral("DELETE from sabloni where id=:id"))
        .Bind(":id", templateId)
        .Execute();
    db.Prepare(QStringLiteral("DELETE from sabloni_stavke where id_sablona=:id"))
        .Bind(":id", templateId)
        .Execute();
    savepoint.Commit();
}
