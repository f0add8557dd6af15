#pragma once
// The two fixed lookup tables: kinds of order and statuses, in the order the table returns them.
#include <QList>
#include <QString>

class Database;

struct LookupRow {
    qint64 id = 0;
    QString naziv;
};

QList<LookupRow> ReadKinds(Database& db);
QList<LookupRow> ReadStatuses(Database& db);
