#pragma once
// The one check every writer of a file the user chose runs first: the program's own files are
// never a target. They are the open database and the program's database with their journals
// ("-journal", "-wal", "-shm"), the settings file, and the copies in the backup folder (every
// name a copy gets, and any SQLite file there) with the last recorded copy wherever it lies.
#include <QString>

class AppData;

// Throws ZornikError naming the file ("Izabrana datoteka je baza podataka programa …") when
// target is one of them, by name or as the same file reached through a link.
void RefuseProgramFileAsTarget(const AppData& appData, const QString& openDatabase,
                               const QString& target);
