/*
 * Compares the structure of an open database with that of the template and throws at the first
 * object or column that does not fit. CheckSchema first settles the version, then builds a
 * Template by running the program's schema SQL in an in-memory database, and walks the file's
 * catalogue against it. Objects and Columns read both sides, so both get the same treatment of
 * case. The walk goes from the file to the template, so indexes and trailing columns that an older
 * file lacks raise nothing.
 */
#include "core/data/SchemaCheck.h"

#include "core/data/DbBackup.h"
#include "core/data/SchemaMigration.h"
#include "core/data/TemplateSchema.h"
#include "core/rules/TextRules.h"

#include <QHash>
#include <QList>
#include <sqlite3.h>

namespace {

// The defaulted comparison covers every field, so a column that differs only in its default value
// or its NOT NULL flag counts as different.
struct Column {
    QString name, type, defaultValue;
    int notNull = 0, primaryKey = 0, hidden = 0;
    bool operator==(const Column&) const = default;
};

struct SchemaObject {
    QString type, name, table, sql;
};

// Finalizes the statement on every way out, including the throws of RefuseUnreadable; finalizing a
// null statement does nothing.
struct Query {
    sqlite3_stmt* stmt = nullptr;
    ~Query() { sqlite3_finalize(stmt); }
};

QString ColumnText(sqlite3_stmt* stmt, int column)
{
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

[[noreturn]] void Refuse(const QString& what)
{
    throw DatabaseDamagedError(QStringLiteral("Baza nema očekivanu strukturu ZORNIK APP.\n") +
                               what);
}

// Reading the catalogue of a file that is not a database fails like any other statement.
[[noreturn]] void RefuseUnreadable()
{
    throw DatabaseDamagedError(QStringLiteral("Datoteka nije ispravna SQLite baza."));
}

// A name taken from the file, fit to show.
QString Shown(const QString& name)
{
    return QStringLiteral("„") + TextRules::Quotable(name, 60) + QStringLiteral("“");
}

// Reads the whole catalogue into a list before returning, so its statement is finished before the
// caller prepares others on the same handle.
QList<SchemaObject> Objects(sqlite3* handle)
{
    Query query;
    if (sqlite3_prepare_v2(handle, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1,
                           &query.stmt, nullptr) != SQLITE_OK)
        RefuseUnreadable();
    QList<SchemaObject> objects;
    int rc;
    while ((rc = sqlite3_step(query.stmt)) == SQLITE_ROW)
        objects.append({ColumnText(query.stmt, 0), ColumnText(query.stmt, 1),
                        ColumnText(query.stmt, 2), ColumnText(query.stmt, 3)});
    if (rc != SQLITE_DONE)
        RefuseUnreadable();
    return objects;
}

// Gives the columns in table order, which CheckSchema relies on when it compares by position.
// table_xinfo is used because, unlike table_info, it also lists hidden and generated columns.
QList<Column> Columns(sqlite3* handle, const QString& table)
{
    Query query;
    if (sqlite3_prepare_v2(handle,
                           "SELECT name, type, \"notnull\", dflt_value, pk, hidden "
                           "FROM pragma_table_xinfo(?1)",
                           -1, &query.stmt, nullptr) != SQLITE_OK)
        RefuseUnreadable();
    // The table name comes from the file, so it is bound as a value and cannot become part of the
    // SQL.
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(query.stmt, 1, name.constData(), static_cast<int>(name.size()),
                      SQLITE_TRANSIENT);
    QList<Column> columns;
    int rc;
    // The values follow the field order of Column, not of the SELECT: the default value (3) comes
    // before the NOT NULL flag (2). Names and types are folded to one case, defaults are compared
    // as written.
    while ((rc = sqlite3_step(query.stmt)) == SQLITE_ROW)
        columns.append({ColumnText(query.stmt, 0).toLower(), ColumnText(query.stmt, 1).toUpper(),
                        ColumnText(query.stmt, 3), sqlite3_column_int(query.stmt, 2),
                        sqlite3_column_int(query.stmt, 4), sqlite3_column_int(query.stmt, 5)});
    if (rc != SQLITE_DONE)
        RefuseUnreadable();
    return columns;
}

// An index's SQL as SQLite keeps it, compared without regard to spacing and case.
QString Normalized(const QString& sql)
{
    // "CREATE INDEX a ON t (x)" and "create index a on t(x)" both become "createindexaont(x)".
    return sql.simplified().remove(QLatin1Char(' ')).toLower();
}

// The template's structure, made from the SQL the program is built with.
class Template {
public:
    Template()
    {
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(handle, kTemplateSchemaSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails, so it is closed on this path
            // too.
            sqlite3_close_v2(handle);
            throw ZornikError(QStringLiteral("Šema baze programa nije ispravna."));
        }
        for (const SchemaObject& object : Objects(handle)) {
            if (object.type == QLatin1String("table"))
                tables.insert(object.name.toLower(), Columns(handle, object.name));
            else if (object.type == QLatin1String("index"))
                indexes.insert(object.name.toLower(),
                               {object.table.toLower(), Normalized(object.sql)});
        }
        sqlite3_close_v2(handle);
    }

    QHash<QString, QList<Column>> tables;
    QHash<QString, std::pair<QString, QString>> indexes; // name → table, SQL
};

// Tables that SQLite makes for itself: sqlite_sequence for AUTOINCREMENT, the others for ANALYZE.
// CheckSchema skips them before it looks for a template table.
bool IsSqliteTable(const QString& name)
{
    const QString lower = name.toLower();
    return lower == QLatin1String("sqlite_sequence") || lower == QLatin1String("sqlite_stat1") ||
           lower == QLatin1String("sqlite_stat4");
}

} // namespace

void CheckSchema(sqlite3* handle)
{
    CheckSchemaVersion(handle);
    const Template expected;
    for (const SchemaObject& object : Objects(handle)) {
        const QString name = object.name.toLower();
        if (object.type == QLatin1String("trigger"))
            Refuse(QStringLiteral("Baza sadrži okidač %1, koji program ne koristi.")
                       .arg(Shown(object.name)));
        if (object.type == QLatin1String("view"))
            Refuse(QStringLiteral("Baza sadrži pogled %1, koji program ne koristi.")
                       .arg(Shown(object.name)));
        if (object.type == QLatin1String("index")) {
            // SQLite makes these indexes itself for UNIQUE and PRIMARY KEY constraints and keeps
            // no SQL for them, so there is nothing to compare.
            if (name.startsWith(QLatin1String("sqlite_autoindex_")))
                continue;
            // A familiar name is not enough: the index must also belong to the same table and have
            // the same SQL.
            const auto known = expected.indexes.constFind(name);
            if (known == expected.indexes.constEnd() || known->first != object.table.toLower() ||
                known->second != Normalized(object.sql))
                Refuse(QStringLiteral("Baza sadrži indeks %1, koji program ne koristi.")
                           .arg(Shown(object.name)));
            continue;
        }
        if (object.type != QLatin1String("table"))
            Refuse(QStringLiteral("Baza sadrži objekat %1, koji program ne koristi.")
                       .arg(Shown(object.name)));
        if (IsSqliteTable(object.name))
            continue;
        // A virtual table is also listed with the type "table", but its SQL starts with CREATE
        // VIRTUAL TABLE, so the prefix test refuses it even under a template table's name.
        const auto known = expected.tables.constFind(name);
        if (known == expected.tables.constEnd() ||
            !object.sql.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
            Refuse(QStringLiteral("Baza sadrži tabelu %1, koju program ne koristi.")
                       .arg(Shown(object.name)));
        // Later versions only append columns, so an older file's columns start the template's.
        const QList<Column> columns = Columns(handle, object.name);
        // With 5 template columns, a file with the first 4 passes and one with 6 fails at index 5.
        // The size test comes first because at() must not be called past the end.
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (i >= known->size() || columns[i] != known->at(i))
                Refuse(QStringLiteral("Kolona %1 tabele %2 nije kakvu program očekuje.")
                           .arg(Shown(columns[i].name), Shown(object.name)));
    }
}
