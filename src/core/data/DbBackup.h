#pragma once
// Verification and verified copying of database files. Each function opens short-lived handles
// of its own, so it can run while the program's connection is open. Failures raise ZornikError
// with the final message.
#include <QString>

// Returns when the file is a sound SQLite database with every table and column the program uses.
void VerifyDatabase(const QString& path);

// Copies source into the new file target with SQLite's online backup, verifying both files.
// Leaves no target behind when it fails.
void CreateVerifiedCopy(const QString& source, const QString& target);
