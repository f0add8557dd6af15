#pragma once
// The bin of deleted orders: bringing orders back and removing them for good. Both act only on
// orders that are marked deleted; the others among the ids are left alone. SQL failures raise
// DatabaseError, and the database is then as it was before.
#include <QList>

class Database;

// Marks the orders not deleted again, each in the status it had when it was deleted. Orders
// deleted before that status was kept return to the status they still hold: a deletion never
// changed it, and an order already paid must not come back as one to pay. Returns the number
// restored.
int RestoreOrders(Database& db, const QList<qint64>& ids);

// Removes the deleted orders from the table in one statement inside a savepoint. Returns the
// number removed.
int PurgeOrders(Database& db, const QList<qint64>& ids);
