#pragma once
// Brings a database made by an older version of the program up to the current schema. Only
// additions are made (a nullable column, indexes); no existing row or value is changed. A file
// that is not a ZORNIK APP database (no nalozi table) is left alone. SQL failures raise
// DatabaseError (DatabaseBusyError while another program holds the file).
class Database;

void MigrateSchema(Database& db);
