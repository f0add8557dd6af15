/*
 * Brings orders back from the deleted state or erases their rows, handing the ids to SQLite as a
 * JSON array that json_each unpacks into rows.
 */
#include "core/orders/DeletedOrders.h"

#include "core/data/Database.h"

namespace {

// The ids as one bound JSON array, so that any number of them is one statement.
QString IdsJson(const QList<qint64>& ids)
{
    QStringList numbers;
    numbers.reserve(ids.size());
    for (qint64 id : ids)
        numbers << QString::number(id);
    // Ids 4 and 9 become [4,9].
    return QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

int RestoreOrders(Database& db, const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return 0;
    // The right-hand sides read the row as it was before the update, so clearing
    // id_statusa_pre_brisanja here does not lose the status being restored.
    return db
        .Prepare(QStringLiteral(
            "UPDATE nalozi SET id_statusa=COALESCE(id_statusa_pre_brisanja,id_statusa), obrisan=0, "
            "id_statusa_pre_brisanja=NULL "
            "WHERE obrisan<>0 AND id IN (SELECT value FROM json_each(:ids))"))
        .Bind(":ids", IdsJson(ids))
        .Execute();
}

int PurgeOrders(Database& db, const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return 0;
    Savepoint savepoint(db, QStringLiteral("trajno_brisanje"));
    const int removed = db.Prepare(QStringLiteral("DELETE FROM nalozi WHERE obrisan<>0 AND id IN "
                                                  "(SELECT value FROM json_each(:ids))"))
                            .Bind(":ids", IdsJson(ids))
                            .Execute();
    savepoint.Commit();
    return removed;
}
