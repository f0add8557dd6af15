/*
 * Reads a lookup table whole into id and naziv pairs; both public functions share one helper and
 * differ only in the table.
 */
#include "core/data/LookupTables.h"

#include "core/data/Database.h"

namespace {
QList<LookupRow> ReadLookup(Database& db, const QString& sql)
{
    QList<LookupRow> rows;
    Statement query = db.Prepare(sql);
    // Columns are found by name, once before the loop, because "select *" leaves their order to
    // the table.
    const int id = query.Column("id");
    const int naziv = query.Column("naziv");
    while (query.Next())
        rows.append({query.Integer(id), query.Text(naziv)});
    return rows;
}
} // namespace

QList<LookupRow> ReadKinds(Database& db)
{
    return ReadLookup(db, QStringLiteral("select * from nalozi_vrste"));
}

QList<LookupRow> ReadStatuses(Database& db)
{
    return ReadLookup(db, QStringLiteral("select * from statusi"));
}
