#pragma once
// The filtered statements behind the lists. The order list's statement takes the kind, the
// status, a date range (or only orders without a date), a search text and a record limit.
#include "core/data/Database.h"

#include <QDate>
#include <QString>

struct OrdersFilter {
    qint64 kindId = 0;
    qint64 statusId = 0;
    bool withoutDate = false; // only orders whose datum is NULL; the days are then ignored
    QDate firstDay;           // the whole of both days is in the range
    QDate lastDay;
    QString search; // matched anywhere in payer or recipient; "%" and "_" are wildcards
    int limit = -1; // a negative limit returns all rows, 0 none
    // The deleted orders of the kind, whatever their status, instead of the status's orders.
    bool deleted = false;
    // Every order, with or without a date, instead of the days or withoutDate.
    bool allDates = false;
};

// The statement of the order list with its parameters bound, ready to step: the not deleted
// orders of the filter (or its deleted ones) in ascending id, every stored date form compared as
// a Julian day.
Statement PrepareOrdersQuery(Database& db, const OrdersFilter& filter);

// Registers zornik_like(pattern, text) on the connection (once): the LIKE rule with "%" and
// "_", letters compared without regard to case over all of Unicode (petrović finds PETROVIĆ).
// NULL in either argument gives NULL, as LIKE does.
void RegisterSearchFunction(Database& db);

// The search parameter for a typed text: "%" + text + "%".
QString SearchPattern(const QString& text);
