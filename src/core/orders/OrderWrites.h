#pragma once
// The order form's writes to nalozi: a new order (the seventeen columns from id_vrste to
// hitno; the table's defaults make it not deleted, in preparation, without a template), an edited
// order, and marking orders deleted. Orders are never removed from the table. SQL failures raise
// DatabaseError; an amount beyond the money range raises MoneyRangeError before anything is
// written.
#include "core/orders/OrderRow.h"

#include <QList>

// Inserts the order and returns its new id. sif_pl is NULL when the row's sif_pl is null (0 is
// stored as 0); a payment slip (kind 2) stores NULL in mod_2, poz_2 and rn_pr.
qint64 InsertOrder(Database& db, const OrderRow& order);
// Rewrites the editable columns of order.id (not the kind, status, deleted flag or template).
// sif_pl is NULL when null or 0; mod_2, poz_2, rn_pr and hitno are always written. Throws
// ZornikError when no order has that id.
void UpdateOrder(Database& db, const OrderRow& order);
// Marks the orders deleted (obrisan), keeping each one's status in id_statusa_pre_brisanja for a
// later restore; nothing happens for an empty list.
void MarkOrdersDeleted(Database& db, const QList<qint64>& ids);
// Removes a template and its orders in one step.
void DeleteTemplate(Database& db, qint64 templateId);
