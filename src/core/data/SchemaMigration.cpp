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

qint64 StoredVersion(Database& db)
{
    Statement query = db.Prepare(QStringLiteral("PRAGMA user_version"));
    return query.Next() ? query.Integer(0) : 0;
}

// Files from before the numbering are version 1 or 2; version 2 added id_statusa_pre_brisanja
// to nalozi and sabloni_stavke together. Later versions always store their number.
int UnnumberedVersion(Database& db)
{
    return HasColumn(db, QStringLiteral("nalozi"), QStringLiteral("id_statusa_pre_brisanja"))
               ? 2
               : kFirstSchemaVersion;
}

void RefuseUnknownVersion(qint64 stored, int latest)
{
    if (stored > latest)
        throw DatabaseError(QStringLiteral("Baza je napravljena novijom verzijom programa (verzija "
                                           "šeme %1, a ovaj program radi sa verzijama do %2). "
                                           "Otvorite je novijom verzijom programa.")
                                .arg(stored)
                                .arg(latest));
    if (stored < 0)
        throw DatabaseError(
            QStringLiteral("Baza ima nepoznatu verziju šeme (%1) i program je ne otvara.")
                .arg(stored));
}

void RunStep(Database& db, const SchemaStep& step)
{
    for (const QString& statement : step.statements) {
        try {
            db.ExecuteScript(statement);
        } catch (const DatabaseError& error) {
            // Faults of the disk, the file or a lock keep their own message; a statement that
            // this file cannot take is named by the step it belongs to.
            if ((sqlite3_extended_errcode(db.Handle()) & 0xff) != SQLITE_ERROR)
                throw;
            throw DatabaseError(QStringLiteral("Bazu nije moguće nadograditi na verziju šeme %1 "
                                               "(%2). Baza nije menjana.")
                                    .arg(step.version)
                                    .arg(error.message()));
        }
    }
}

} // namespace

void MigrateSchema(Database& db)
{
    MigrateSchema(db, SchemaSteps());
}

void MigrateSchema(Database& db, const QList<SchemaStep>& steps)
{
    if (!HasTable(db, QStringLiteral("nalozi")))
        return;
    const int latest = steps.isEmpty() ? kFirstSchemaVersion : steps.last().version;
    const qint64 stored = StoredVersion(db);
    RefuseUnknownVersion(stored, latest);
    if (stored == latest)
        return;
    const qint64 version = stored == 0 ? UnnumberedVersion(db) : stored;
    QList<SchemaStep> pending;
    for (const SchemaStep& step : steps)
        if (step.version > version)
            pending.append(step);
    if (sqlite3_db_readonly(db.Handle(), "main") == 1) {
        // An unnumbered file of the latest version needs only its number, which can wait.
        if (pending.isEmpty())
            return;
        throw DatabaseError(QStringLiteral(
            "Baza je iz starije verzije programa i mora se nadograditi, a datoteka ili disk je "
            "samo za čitanje. Kopirajte bazu na disk na koji se može pisati i otvorite je tamo."));
    }
    Savepoint savepoint(db, QStringLiteral("nadogradnja_baze"));
    for (const SchemaStep& step : pending)
        RunStep(db, step);
    // The engine's own place for the version: the file header, written in the same transaction.
    db.ExecuteScript(QStringLiteral("PRAGMA user_version = %1").arg(latest));
    savepoint.Commit();
}

void CheckSchemaVersion(sqlite3* handle)
{
    sqlite3_stmt* stmt = nullptr;
    bool ours = false;
    if (sqlite3_prepare_v2(handle,
                           "SELECT 1 FROM sqlite_master WHERE type='table' AND name='nalozi'", -1,
                           &stmt, nullptr) == SQLITE_OK)
        ours = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    if (!ours)
        return;
    stmt = nullptr;
    qint64 stored = 0;
    if (sqlite3_prepare_v2(handle, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        stored = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    RefuseUnknownVersion(stored, LatestSchemaVersion());
}
