#pragma once
// The structure a database file may have: the template's tables with its columns (a file of an
// older version may lack the columns and indexes that later versions appended), the template's
// indexes and SQLite's own tables; no triggers, no views, nothing else. A file that carries code
// of its own (a trigger that rewrites accounts, a view in place of a table) is refused, so a copy
// from elsewhere can never change what the program writes.
#include <QString>

struct sqlite3;

// A ZORNIK APP file of a newer schema version is first refused as such (CheckSchemaVersion).
// Throws DatabaseDamagedError naming the first object or column that differs from the template's.
void CheckSchema(sqlite3* handle);
