#pragma once
// The program's one connection to its SQLite file (Connection). Every statement runs through it
// with named, typed parameters; each write commits when it returns (SQLite autocommit), and a
// multi-row write runs inside a Savepoint. SQL failures raise DatabaseError.
#include "core/ZornikError.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

class DatabaseError : public ZornikError {
public:
    using ZornikError::ZornikError;
};

// Another program keeps the file locked longer than the busy timeout (2 s) of every handle.
// The message is always "Baza je zauzeta (otvorena u drugom programu). Pokušajte ponovo.".
class DatabaseBusyError : public DatabaseError {
public:
    DatabaseBusyError();
};

class Database;

// The process's SQLite settings, made once before its first connection opens: without memory
// statistics every allocation inside SQLite skips a global mutex (a tenth of a 100,000-order
// status change).
void PrepareSqlite();

// Opens a SQLite handle as sqlite3_open_v2 does, then makes it safe for files from elsewhere:
// defensive mode (no writes to the schema or to raw pages) and an untrusted schema (no function
// with side effects runs from a file's own definitions). The caller closes the handle either way.
int OpenSqliteHandle(const QString& path, int flags, sqlite3** handle);

// One prepared statement: bind by name, then step rows or execute. Finalised on destruction.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(const char* name, const QString& value);
    Statement& Bind(const char* name, qint64 value);
    Statement& Bind(const char* name, int value) { return Bind(name, static_cast<qint64>(value)); }
    Statement& Bind(const char* name, bool value) { return Bind(name, static_cast<qint64>(value)); }
    Statement& Bind(const char* name, double value);
    Statement& BindNull(const char* name);
    // A date as its real Julian day number; no date binds NULL.
    Statement& BindDate(const char* name, const std::optional<QDateTime>& value);
    // A QVariant by its type: null → NULL, integers, reals, text (dates as Julian days).
    Statement& BindValue(const char* name, const QVariant& value);

    // Steps to the next row; false at the end.
    bool Next();
    // Runs the statement to its end and returns the number of rows it changed.
    int Execute();
    // Makes the statement ready to run again; the bindings stay.
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int column) const;
    bool IsNull(int column) const;
    QString Text(int column) const;
    qint64 Integer(int column) const;
    double Real(int column) const;
    // The value with its stored type: NULL, LongLong, Double or QString.
    QVariant Value(int column) const;
    // Column index by name (case-insensitive); throws when the result has no such column.
    int Column(const char* name) const;

private:
    int ParameterIndex(const char* name) const;
    [[noreturn]] void Fail() const;

    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file for reading and writing, refuses one whose structure is
    // not the template's (CheckSchema) and brings a file made by an older version up to the
    // current schema (MigrateSchema); a refusal or failed migration leaves it closed.
    void Open(const QString& path);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    QString Path() const { return path_; }
    sqlite3* Handle() const { return handle_; }

    Statement Prepare(const QString& sql) { return Statement(*this, sql); }
    // Runs SQL text without parameters (one or more statements).
    void ExecuteScript(const QString& sql);
    qint64 LastInsertId() const;
    QString LastError() const;

private:
    sqlite3* handle_ = nullptr;
    QString path_;
};

// A named SAVEPOINT: released by Commit(), rolled back and released when destroyed uncommitted.
// Outside a transaction it first takes the write lock (BEGIN IMMEDIATE), so a second writer waits
// for it at the start instead of failing halfway after its first reads.
class Savepoint {
public:
    Savepoint(Database& db, const QString& name);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void Commit();
    // Undoes everything since the savepoint and drops it; returns SQLite's message when that
    // fails (empty on success). Does nothing once committed or rolled back.
    QString Rollback();

private:
    Database& db_;
    QString name_;
    bool ownsTransaction_ = false;
    bool done_ = false;
};
