#pragma once
// Brings a database made by an older version of the program up to the current schema: the
// SchemaSteps after the file's version run in order inside one savepoint, which also stores the
// new version in the file's user_version, so a failed step leaves the file as it was. A file
// with no number (user_version 0) was made before versions were numbered; its version is judged
// once by what it has. A file that is not a ZORNIK APP database (no nalozi table) is left alone.
// SQL failures raise DatabaseError (DatabaseBusyError while another program holds the file).
#include "core/data/SchemaSteps.h"

class Database;
struct sqlite3;

void MigrateSchema(Database& db);
// The same with steps in place of the program's own.
void MigrateSchema(Database& db, const QList<SchemaStep>& steps);

// Refuses with a DatabaseError a ZORNIK APP file whose stored version is newer than the
// program's (or not a version at all), before its structure is compared: the structure of a
// newer version is expected to differ. Reads only; a file it cannot read passes.
void CheckSchemaVersion(sqlite3* handle);
