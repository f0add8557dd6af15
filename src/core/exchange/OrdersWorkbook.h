#pragma once
// The Excel export of the order list: one sheet "Upit" with a heading row and one row per order
// in the fixed column layout that the Excel import reads back.
#include "core/data/ListQueries.h"
#include "core/exchange/XlsWorkbook.h"
#include "core/orders/OrderRow.h"

#include <QStringList>

namespace OrdersWorkbook {

// The 19 headings of row 1, columns A to S.
const QStringList& Headings();
// A workbook holding only the heading row.
XlsWorkbook Start();
// Writes an order into a sheet row (1 is the first row after the headings).
void AddOrder(XlsWorkbook& workbook, int row, const OrderRow& order);
// The orders the list shows for this filter, in list order and up to its limit. Throws
// ZornikError when they do not fit one sheet; SQL failures raise DatabaseError.
XlsWorkbook Build(Database& db, const OrdersFilter& filter);
// Builds the workbook and writes it to the file through the atomic writer, replacing it.
void Save(Database& db, const OrdersFilter& filter, const QString& fileName);

} // namespace OrdersWorkbook
