#pragma once
// The numbered steps that bring a database from one schema version to the next, oldest first.
// Version 1 is the first schema (before deleted orders kept their status); resources/schema.sql
// is the last step's version and carries its number. Each statement is plain SQL that every
// database engine of the program runs as it stands; where an engine keeps the version and how it
// makes the steps all or nothing is the engine's own (SchemaMigration for SQLite). A new schema
// change is a new step at the end and the same change in schema.sql with the new number.
#include <QList>
#include <QStringList>

struct SchemaStep {
    // The version a database has once the step has run.
    int version = 0;
    // What the step changes, for developers.
    const char* description = "";
    QStringList statements;
};

inline constexpr int kFirstSchemaVersion = 1;

const QList<SchemaStep>& SchemaSteps();

// The version of the program's own schema: the last step's.
int LatestSchemaVersion();
