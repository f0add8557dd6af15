/*
 * Opens the SQLite file, runs SQL on its handle and turns failed result codes into exceptions with
 * Serbian messages. A Database owns the handle; Statement and Savepoint keep only a pointer or
 * reference to that Database, so it must outlive them. Data enters through the Bind methods, moves
 * with Next or Execute and is read back by column index. Savepoints nest: the outermost one owns
 * the transaction, and inner ones undo only their own part.
 */
#include "core/data/Database.h"

#include "core/data/SchemaCheck.h"
#include "core/data/SchemaMigration.h"
#include "core/data/StoredDate.h"

#include <sqlite3.h>

namespace {
// What the user is told of the handle's last failure: the faults of the file, the disk or the
// machine in Serbian; anything else (a fault of a statement) in SQLite's own words.
QString SqliteMessage(sqlite3* handle)
{
    if (!handle)
        return QStringLiteral("Baza nije otvorena.");
    // Extended codes keep the primary code in their low byte, so the mask folds variants together:
    // SQLITE_IOERR_WRITE is 778, and 778 & 0xff gives 10, SQLITE_IOERR.
    switch (sqlite3_extended_errcode(handle) & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("Na disku nema dovoljno prostora; izmena nije sačuvana.");
    case SQLITE_NOTADB:
        return QStringLiteral("Datoteka nije ispravna SQLite baza.");
    case SQLITE_CORRUPT:
        return QStringLiteral("Baza je oštećena. Vratite rezervnu kopiju na kartici Opcije.");
    case SQLITE_READONLY:
        return QStringLiteral("U bazu nije moguće pisati: datoteka ili disk je samo za čitanje.");
    case SQLITE_IOERR:
        return QStringLiteral("Greška pri čitanju ili upisu baze na disk.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Datoteku baze nije moguće otvoriti.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Nema dozvole za pristup bazi.");
    case SQLITE_NOMEM:
        return QStringLiteral("Nema dovoljno memorije.");
    default:
        return QString::fromUtf8(sqlite3_errmsg(handle));
    }
}

// The error of the handle's last call: a lock held elsewhere beyond the busy timeout gets the
// Serbian message of its own.
[[noreturn]] void ThrowLastError(sqlite3* handle)
{
    // Busy is tested here because SqliteMessage has no case for it, and callers can catch it by
    // its own type.
    if (handle && (sqlite3_extended_errcode(handle) & 0xff) == SQLITE_BUSY)
        throw DatabaseBusyError();
    throw DatabaseError(SqliteMessage(handle));
}

QString QuoteIdentifier(const QString& name)
{
    // Doubling inner quotes keeps the name one identifier: a"b becomes "a""b". The copy is needed
    // because replace changes the string in place.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}
} // namespace

DatabaseBusyError::DatabaseBusyError()
    : DatabaseError(
          QStringLiteral("Baza je zauzeta (otvorena u drugom programu). Pokušajte ponovo."))
{
}

void PrepareSqlite()
{
    // SQLite refuses the setting once it is initialised; the call is then harmless.
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)configured;
}

int OpenSqliteHandle(const QString& path, int flags, sqlite3** handle)
{
    PrepareSqlite();
    // Even a failed open usually leaves a handle behind, which holds the error text and still has
    // to be closed.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), handle, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_db_config(*handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(*handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    }
    return rc;
}

// --- Database ---------------------------------------------------------------------------------

Database::~Database()
{
    Close();
}

void Database::Open(const QString& path)
{
    // Any earlier connection is gone before the new path is tried, so a failed open does not leave
    // the old file in use.
    Close();
    sqlite3* handle = nullptr;
    const int rc = OpenSqliteHandle(path, SQLITE_OPEN_READWRITE, &handle);
    if (rc != SQLITE_OK) {
        // The text is read before the close, because it belongs to the handle.
        const QString message = SqliteMessage(handle);
        sqlite3_close_v2(handle);
        throw DatabaseError(QStringLiteral("Bazu nije moguće otvoriti: %1").arg(message));
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, 2000);
    // MigrateSchema receives this object rather than the raw handle, so the members must be set
    // before it runs. That is why a failure after this point has to go through Close.
    handle_ = handle;
    path_ = path;
    try {
        CheckSchema(handle);
        MigrateSchema(*this);
    } catch (...) {
        Close();
        throw;
    }
}

void Database::Close()
{
    if (handle_) {
        // With statements still unfinalised, sqlite3_close_v2 delays the real release until the
        // last one is finalised, so a Statement destroyed later can still finalise its own. The
        // path_ member keeps its value after closing.
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

void Database::ExecuteScript(const QString& sql)
{
    if (!handle_)
        throw DatabaseError(SqliteMessage(nullptr));
    // Statements run in order up to the first failure. Outside a transaction the earlier ones stay
    // committed, so a script that must apply as a whole belongs inside a Savepoint.
    if (sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        ThrowLastError(handle_);
}

qint64 Database::LastInsertId() const
{
    return handle_ ? sqlite3_last_insert_rowid(handle_) : 0;
}

QString Database::LastError() const
{
    return SqliteMessage(handle_);
}

// --- Statement --------------------------------------------------------------------------------

Statement::Statement(Database& db, const QString& sql) : db_(&db)
{
    if (!db.Handle())
        throw DatabaseError(SqliteMessage(nullptr));
    // The local array keeps the bytes alive for the call. Only the first statement of the text is
    // compiled, since no tail pointer is requested.
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db.Handle(), utf8.constData(), static_cast<int>(utf8.size()), &stmt_,
                           nullptr) != SQLITE_OK) {
        // A throwing constructor gets no destructor call; nothing leaks, because a failed prepare
        // yields no statement.
        stmt_ = nullptr;
        Fail();
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    // Without this both objects would finalise the same statement; finalising null does nothing.
    other.stmt_ = nullptr;
}

void Statement::Fail() const
{
    ThrowLastError(db_->Handle());
}

int Statement::ParameterIndex(const char* name) const
{
    // The name includes its prefix, as in ":id". SQLite numbers parameters from 1, so 0 can only
    // mean not found.
    const int index = sqlite3_bind_parameter_index(stmt_, name);
    if (index == 0)
        throw DatabaseError(
            QStringLiteral("Nepoznat parametar upita: %1").arg(QLatin1String(name)));
    return index;
}

Statement& Statement::Bind(const char* name, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, as utf8 is gone when this method returns.
    if (sqlite3_bind_text(stmt_, ParameterIndex(name), utf8.constData(),
                          static_cast<int>(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail();
    return *this;
}

Statement& Statement::Bind(const char* name, qint64 value)
{
    if (sqlite3_bind_int64(stmt_, ParameterIndex(name), value) != SQLITE_OK)
        Fail();
    return *this;
}

Statement& Statement::Bind(const char* name, double value)
{
    if (sqlite3_bind_double(stmt_, ParameterIndex(name), value) != SQLITE_OK)
        Fail();
    return *this;
}

Statement& Statement::BindNull(const char* name)
{
    if (sqlite3_bind_null(stmt_, ParameterIndex(name)) != SQLITE_OK)
        Fail();
    return *this;
}

Statement& Statement::BindDate(const char* name, const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return BindNull(name);
    return Bind(name, StoredDate::ToJulianDay(*value));
}

Statement& Statement::BindValue(const char* name, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return BindNull(name);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Bind(name, value.toLongLong());
    case QMetaType::Double:
        return Bind(name, value.toDouble());
    case QMetaType::QDateTime:
        return BindDate(name, value.toDateTime());
    case QMetaType::QDate:
        // A bare date is bound as the first moment of that day in local time.
        return BindDate(name, value.toDate().startOfDay());
    default:
        return Bind(name, value.toString());
    }
}

bool Statement::Next()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error stays readable on the handle until the next call; reset after reading it.
    try {
        ThrowLastError(db_->Handle());
    } catch (...) {
        sqlite3_reset(stmt_);
        throw;
    }
}

int Statement::Execute()
{
    while (Next()) {
    }
    // The count belongs to the connection's latest completed INSERT, UPDATE or DELETE, so it has
    // meaning only after such a statement, and must be read before another one runs.
    const int changes = sqlite3_changes(db_->Handle());
    sqlite3_reset(stmt_);
    return changes;
}

void Statement::Reset()
{
    // The result is ignored because sqlite3_reset only repeats the error of the last step, which
    // Next has already thrown.
    sqlite3_reset(stmt_);
}

int Statement::ColumnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::ColumnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QString Statement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The text call comes first: it converts the value to UTF-8, and the byte count then refers to
    // that form. NULL gives a null QString, while empty text gives an empty one.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

qint64 Statement::Integer(int column) const
{
    // NULL reads as 0 here and in Real; IsNull tells the two apart.
    return sqlite3_column_int64(stmt_, column);
}

double Statement::Real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

QVariant Statement::Value(int column) const
{
    // The type is asked before any read, because a converting read such as Text makes a later type
    // answer undefined.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(Integer(column)));
    case SQLITE_FLOAT:
        return QVariant(Real(column));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(Text(column));
    }
}

int Statement::Column(const char* name) const
{
    const QLatin1String wanted(name);
    // This is a linear search that fetches each name again, so look an index up once before
    // looping over rows. Among equal names the first wins.
    for (int i = 0; i < ColumnCount(); ++i)
        if (ColumnName(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    throw DatabaseError(QStringLiteral("Upit nema kolonu %1.").arg(wanted));
}

// --- Savepoint --------------------------------------------------------------------------------

Savepoint::Savepoint(Database& db, const QString& name) : db_(db), name_(QuoteIdentifier(name))
{
    // Autocommit is on only when no transaction is open. An outer Savepoint therefore begins one
    // and owns it; a Savepoint created inside it finds autocommit off and adds just its name.
    if (db_.IsOpen() && sqlite3_get_autocommit(db_.Handle())) {
        db_.ExecuteScript(QStringLiteral("BEGIN IMMEDIATE"));
        ownsTransaction_ = true;
    }
    try {
        db_.ExecuteScript(QStringLiteral("SAVEPOINT ") + name_);
    } catch (...) {
        // The destructor does not run after a throwing constructor, so the transaction is ended
        // here. The raw call ignores its own failure and lets the first error through.
        if (ownsTransaction_)
            sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

Savepoint::~Savepoint()
{
    Rollback();
}

QString Savepoint::Rollback()
{
    if (done_ || !db_.IsOpen())
        return {};
    // Set before the SQL runs, so the destructor does not repeat a rollback that failed.
    done_ = true;
    // A full disk or an I/O error has already rolled the whole transaction back.
    if (sqlite3_get_autocommit(db_.Handle()))
        return {};
    // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, hence the RELEASE
    // after it. A plain ROLLBACK removes every savepoint along with the transaction.
    const QByteArray sql = ownsTransaction_ ? QByteArray("ROLLBACK")
                                            : (QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_ +
                                               QStringLiteral("; RELEASE SAVEPOINT ") + name_)
                                                  .toUtf8();
    char* error = nullptr;
    if (sqlite3_exec(db_.Handle(), sql.constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return {};
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    return message;
}

// In a nested savepoint the release only merges the changes into the enclosing transaction, which
// can still undo them.
void Savepoint::Commit()
{
    // Once the savepoint is released only the transaction remains; a failed COMMIT (a reader
    // holding the file past the timeout) is then undone by Rollback as a whole.
    db_.ExecuteScript(ownsTransaction_
                          ? QStringLiteral("RELEASE ") + name_ + QStringLiteral("; COMMIT")
                          : QStringLiteral("RELEASE ") + name_);
    // Reached only when the script succeeded; after a throw done_ stays false, and the destructor
    // rolls back.
    done_ = true;
}
