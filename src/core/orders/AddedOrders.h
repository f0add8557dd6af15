#pragma once
// Orders added since the order list last looked (saved, imported, copied, read from a QR code),
// and whether a list filter shows an order, so that no new order is hidden without a word. SQL
// failures raise DatabaseError.
#include "core/data/ListQueries.h"

#include <QList>

class Database;
struct OrderRow;

// The highest order id in nalozi, deleted orders included; 0 for an empty table.
qint64 HighestOrderId(Database& db);
// The ids of the orders above afterId that are not deleted, ascending.
QList<qint64> OrderIdsAfter(Database& db, qint64 afterId);
// Whether the filter lists the order by its kind, status, deletion, date and search text (the
// search as plain text, without regard to case; the record limit is not judged).
bool OrdersFilterShows(const OrdersFilter& filter, const OrderRow& order);
