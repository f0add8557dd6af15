/*
 * Finds the orders above a given id and tests a single order against a list filter in memory,
 * without another query.
 */
#include "core/orders/AddedOrders.h"

#include "core/data/Database.h"
#include "core/orders/OrderRow.h"

qint64 HighestOrderId(Database& db)
{
    Statement q = db.Prepare(QStringLiteral("SELECT max(id) FROM nalozi"));
    // max(id) over an empty table still yields one row, holding NULL, so IsNull is what gives 0
    // here.
    return q.Next() && !q.IsNull(0) ? q.Integer(0) : 0;
}

QList<qint64> OrderIdsAfter(Database& db, qint64 afterId)
{
    Statement q =
        db.Prepare(QStringLiteral("SELECT id FROM nalozi WHERE id>:id AND obrisan=0 ORDER BY id"));
    q.Bind(":id", afterId);
    QList<qint64> ids;
    while (q.Next())
        ids.append(q.Integer(0));
    return ids;
}

bool OrdersFilterShows(const OrdersFilter& filter, const OrderRow& order)
{
    if (order.id_vrste != filter.kindId || order.obrisan != filter.deleted)
        return false;
    // Deleted orders are matched whatever their status.
    if (!filter.deleted && order.id_statusa != filter.statusId)
        return false;
    // An undated order passes only with allDates or withoutDate; firstDay and lastDay are both
    // included.
    if (filter.allDates) {
    } else if (filter.withoutDate) {
        if (order.datum)
            return false;
    } else if (!order.datum || order.datum->date() < filter.firstDay ||
               order.datum->date() > filter.lastDay) {
        return false;
    }
    const QString search = filter.search;
    return search.isEmpty() || order.platilac.contains(search, Qt::CaseInsensitive) ||
           order.primalac.contains(search, Qt::CaseInsensitive);
}
