#pragma once
// One row of the order list: its OrderListData data, the running number it got when the list was
// loaded, and what its columns show. Reading the rows of a filter, the column texts, sorting
// by a column and the totals line live here, so that the window and zornik-cli show the same.
#include "core/data/ListQueries.h"
#include "core/orders/OrderListData.h"
#include "core/rules/CurrencyTotals.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

struct OrderRow;

enum OrderListColumn {
    kColumnBr,
    kColumnPlatilac,
    kColumnPrimalac,
    kColumnSifPl,
    kColumnIznos,
    kColumnDatum,
    kColumnValuta,
    kOrderListColumnCount
};

struct OrderListRow {
    OrderListData data;
    int number = 0;             // "Br.": the row's place when it was added
    QString platilac;           // as stored; the column shows its summary
    QString primalac;           // as stored
    qint64 sifPl = 0;           // 0 (also for NULL): no code shown
    std::optional<QDate> datum; // the date of issue; no value: no date
    bool damaged = false;       // the stored amount is no money value: shown as such, not summed
};

// The rows of the filter in the statement's order, numbered from 1. Amounts are rounded with
// RoundAmount; a row whose stored amount is beyond the money range or not a number is marked
// damaged with a zero amount, so the rest of the list still shows. SQL errors raise
// DatabaseError.
std::vector<OrderListRow> ReadOrderListRows(Database& db, const OrdersFilter& filter);
// The list row as a group change that wrote these values into these columns of its order leaves
// it: the shown columns read back what was written (amounts rounded, dates as days), the others
// change nothing on the row.
void ApplyGroupValues(OrderListRow& row, const QStringList& columns, const QVariantList& values);
// The list row of a saved order (amount rounded).
OrderListRow MakeOrderListRow(const OrderRow& order, int number);

// What a column shows: "12.", the summaries, the code or empty, "#,##0.00" (a damaged amount
// "oštećen iznos"), "dd.mm.yyyy." or empty, the currency as stored.
QString OrderListText(const OrderListRow& row, int column);
// Column captions "Br.", "PLATILAC", "PRIMALAC", "ŠIF.PL.", "IZNOS", "DATUM", "VAL".
QString OrderListCaption(int column);

// Sorts by a column: numbers, codes and amounts by value, dates by date (no date first), text
// columns in Serbian alphabetical order without regard to case. Rows that compare equal keep
// their order, also when descending.
void SortOrderListRows(std::vector<OrderListRow>& rows, int column, bool descending);

// The per-currency sums of the rows; selected[i] tells whether row i is selected.
CurrencyTotals OrderListTotals(const std::vector<OrderListRow>& rows,
                               const std::vector<bool>& selected);
// "Izabrano naloga: 2/3    Iznos (izabrano / ukupno): RSD: 2.000,00 / 2.000,00".
QString OrderSelectionStatusText(int selectedCount, int rowCount, const CurrencyTotals& totals);
