#include "core/data/SchemaMigration.h"

#include "core/data/Database.h"

#include <sqlite3.h>

namespace {

bool HasTable(Database& db, const QString& table)
{
    Statement query =
        db.Prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=:name"));
    query.Bind(":name", table);
    return query.Next();
}

bool HasColumn(Database& db, const QString& table, const QString& column)
{
    // Table names come from this file only.
    Statement query = db.Prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    const int name = query.Column("name");
    while (query.Next())
        if (query.Text(name).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void MigrateSchema(Database& db)
{
    if (!HasTable(db, QStringLiteral("nalozi")))
        return;
    const QString column = QStringLiteral("id_statusa_pre_brisanja");
    const bool nalozi = !HasColumn(db, QStringLiteral("nalozi"), column);
    // Template rows are copied into nalozi whole, so both tables keep the same columns.
    const bool stavke = HasTable(db, QStringLiteral("sabloni_stavke")) &&
                        !HasColumn(db, QStringLiteral("sabloni_stavke"), column);
    if (!nalozi && !stavke)
        return;
    if (sqlite3_db_readonly(db.Handle(), "main") == 1)
        throw DatabaseError(QStringLiteral(
            "Baza je iz starije verzije programa i mora se nadograditi, a datoteka ili disk je "
            "samo za čitanje. Kopirajte bazu na disk na koji se može pisati i otvorite je tamo."));
    Savepoint savepoint(db, QStringLiteral("nadogradnja_baze"));
    if (nalozi)
        db.ExecuteScript(
            QStringLiteral("ALTER TABLE nalozi ADD COLUMN id_statusa_pre_brisanja INTEGER"));
    if (stavke)
        db.ExecuteScript(QStringLiteral(
            "ALTER TABLE sabloni_stavke ADD COLUMN id_statusa_pre_brisanja INTEGER"));
    db.ExecuteScript(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS nalozi_obrisani ON nalozi (id_vrste) WHERE obrisan<>0;"
        "CREATE INDEX IF NOT EXISTS nalozi_para ON nalozi (round(iznos*100))"));
    savepoint.Commit();
}
