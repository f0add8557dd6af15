#pragma once
// The orders behind the expected files in fixtures/export, and ways to hand orders to the export
// as a database table or as a result held in memory.
#include "core/data/Database.h"
#include "core/export/OrderRowSet.h"

#include <QDate>
#include <QList>
#include <QVariantMap>

namespace exporttest {

// The date the expected files use for orders without a stored date.
QDate Today();
// Three RSD orders (ids 1-3) of one payer: Serbian letters, model 97 on either side, no model,
// stored dates of all three forms and NULL dates, one urgent order.
QList<QVariantMap> FixtureOrders();
// A copy of the first fixture order with another id.
QVariantMap ValidOrder(qint64 id);
// The orders as the export query returns them: every column of nalozi in table order, values
// with SQLite's types.
OrderRowSet RowSet(const QList<QVariantMap>& orders);
void InsertOrders(Database& db, const QList<QVariantMap>& orders);
// fixtures/export/<name>
QString ExpectedFile(const QString& name);

} // namespace exporttest
