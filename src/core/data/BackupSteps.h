#pragma once
// The backup work of the main window's start-up and options tab, and of zornik-cli, done without
// a window: the record of the last copy and its information line, the daily copy, manual copies,
// the backup folder and retention settings, and the whole restore. A window handler calls one
// function and shows the result; failures raise ZornikError with the final message, which the
// handler shows in an error box with the caption named at each function. Paths written to the
// settings file or returned for showing are absolute and in the system's native form.
#include <QDateTime>
#include <QString>
#include <functional>

class AppData;
class Database;

// The text of the options tab's information line (the label BackupInfo) and its hint; an empty
// hint shows none.
struct BackupInfoLine {
    QString text;
    QString hint;
};

// The line for a copy made at time ("Poslednja uspešna kopija: 31.05.2024 08:15"), or
// "Poslednja uspešna kopija: nije pronađena" when file is empty or missing.
BackupInfoLine BackupInfoLineFor(const QString& file, const QDateTime& time);

// Start-up, before the daily copy: the line of the copy remembered in the settings file.
BackupInfoLine LoadBackupInfo(const AppData& appData);

// Remembers a successful copy: writes its absolute path and last-modified time (now when the
// time cannot be read) as LastFile and LastTime, and returns the line to show. When the settings
// file cannot be written it throws SettingsNotSavedError saying that the copy was made.
BackupInfoLine RecordBackup(const AppData& appData, const QString& file,
                            const QDateTime& now = QDateTime::currentDateTime());

struct StartupBackupResult {
    BackupInfoLine line;
    // Not empty when the copy failed: show it in a warning box captioned "Rezervna kopija" (OK
    // button) and go on with the start-up.
    QString warning;
};
// What start-up shows after repairing a damaged database: nothing (an empty text), an
// information, a warning or an error box, each captioned "Baza podataka".
struct StartupNotice {
    enum class Kind { Information, Warning, Error };
    Kind kind = Kind::Information;
    QString text;
};

// Start-up, when the database file exists and before the daily copy: verifies DatabaseFile (after
// rolling back what a crash left). A damaged file: offers the newest automatic copy that verifies
// through ask, a question captioned "Baza podataka" with Yes and No ("Baza je oštećena. Vratiti
// rezervnu kopiju od 31.05.2024. 08:15?") that returns true for Yes; on Yes puts a verified copy
// of it in place and keeps the damaged file renamed beside it (ReplaceDamagedDatabase). With no
// such copy it says so and leaves the file. A sound, locked or unreadable file gets nothing here
// (the daily copy reports it). Throws no ZornikError.
StartupNotice RepairDamagedDatabase(const AppData& appData,
                                    const std::function<bool(const QString&)>& ask,
                                    const QDateTime& now = QDateTime::currentDateTime());

// Start-up, when the database file exists and before it is opened: the daily verified copy of
// DatabaseFile into BackupFolder with the configured retention, recorded as the last copy. When
// it fails, the line reads "Dnevna kopija nije uspela; proverite prethodnu kopiju." and keeps
// the hint of the remembered copy; when only its record fails, the line names the copy and the
// warning says that the settings were not saved. Throws no ZornikError.
StartupBackupResult StartupDailyBackup(const AppData& appData,
                                       const QDateTime& now = QDateTime::currentDateTime());

// Button "Napravi rezervnu kopiju" (BackupNowClick): the path the save dialog proposes (filter
// "Rezervna kopija baze (*.db)", starting in BackupFolder): a new "rucna" copy there.
QString ProposedManualBackup(const AppData& appData,
                             const QDateTime& now = QDateTime::currentDateTime());
// The copy itself, of the live database (Database::Path) to the file chosen in the dialog, which
// must not exist yet. Returns the line to show; then an information box captioned
// "Rezervna kopija": "Rezervna kopija je napravljena i proverena.". Errors: an error box
// captioned "Rezervna kopija".
BackupInfoLine MakeManualBackup(const AppData& appData, const QString& database,
                                const QString& target);

// Before an Excel import reads its workbook: a verified "pre-uvoza" copy in BackupFolder,
// recorded; returns the line to show. When it throws, the import must not start.
BackupInfoLine BackupBeforeImport(const AppData& appData, const QString& database,
                                  const QDateTime& now = QDateTime::currentDateTime());

// Button "Izaberi..." (ChooseBackupDirectoryClick), after the folder dialog titled
// "Izaberite folder za rezervne kopije" (starting at BackupFolder without its trailing
// delimiter) returned chosen: creates the folder and remembers it as Directory. Returns the
// folder with a trailing delimiter for BackupDirectoryEdit and its hint. Errors ("Izabrani folder
// nije moguće napraviti."): an error box captioned "Rezervne kopije".
QString SetBackupDirectory(const AppData& appData, const QString& chosen);

// BackupRetentionCombo: the entry index of a retention ("7 dana", "30 dana", "90 dana", "Zauvek"
// are 7, 30, 90 and 0 days; any other value shows as 30), and the handler
// BackupRetentionChange, which writes the days of the picked entry at once; an index outside the
// four entries writes nothing.
int BackupRetentionIndex(int days);
void SaveBackupRetention(const AppData& appData, int index);

// Button "Vrati rezervnu kopiju" (RestoreBackupClick), after the open dialog (filter
// "Rezervna kopija baze (*.db)", starting in BackupFolder) returned chosen. Verifies chosen and
// refuses the live file itself, then calls confirm, which shows a question captioned
// "Vraćanje rezervne kopije" with Yes and No: "Trenutni podaci biće zamenjeni
// izabranom kopijom. Pre zamene biće sačuvana trenutna baza. Nastaviti?" and returns true only
// for Yes. Then it prepares a verified copy of chosen beside the live file, saves a verified
// "pre-vracanja" copy of the live database in BackupFolder and records it (recorded gets the new
// line at once, as it stays recorded when a later step fails), closes db, replaces the live file
// and opens db again on it in every case. A live file that fails the verification as damaged
// cannot be copied: it is kept renamed instead (ReplaceDamagedDatabase) and nothing is recorded.
// Every statement of db must be finished before. The prepared copy is never left behind; after a
// failure the live file is unchanged and db is open on it. Returns false when the user said No
// (nothing more to show). Returns true after the restore: the window reloads the statuses and
// kinds, selects the first of each, refills the visible tab and shows an information box captioned
// "Rezervna kopija": "Baza je uspešno vraćena.". Errors: an error box captioned "Vraćanje kopije".
bool RestoreFromBackup(const AppData& appData, Database& db, const QString& chosen,
                       const std::function<bool()>& confirm,
                       const std::function<void(const BackupInfoLine&)>& recorded,
                       const QDateTime& now = QDateTime::currentDateTime());
