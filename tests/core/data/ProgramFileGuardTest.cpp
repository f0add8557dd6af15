// The program's own files are never the target of a file the user chose: by name, in another
// spelling, or through a link.
#include "core/data/ProgramFileGuard.h"
#include "TestSupport.h"
#include "core/data/AppData.h"
#include "core/data/IniFile.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ProgramFileGuard, RefusesTheDatabaseItsJournalsTheSettingsAndTheCopies)
{
    QTemporaryDir program, elsewhere;
    // A database beside the program makes its folder the data folder.
    const QString database = test::NewDatabase(program);
    const QString open = test::NewDatabase(elsewhere, "otvorena.db");
    const AppData appData(program.path());
    QDir().mkpath(program.filePath("backups"));
    QFile::copy(database, program.filePath("backups/moja-kopija.db"));
    QFile::copy(database, elsewhere.filePath("poslednja.db"));
    appData.Settings().WriteString("Backup", "LastFile",
                                   QDir::toNativeSeparators(elsewhere.filePath("poslednja.db")));
    // Links as the system makes them; where it makes none (symbolic links on Windows need a
    // right users rarely have), those cases are left out.
    namespace fs = std::filesystem;
    std::error_code noSymlink, noHardLink, noFolderLink;
    fs::create_symlink(fs::path(database.toStdWString()),
                       fs::path(elsewhere.filePath("veza.db").toStdWString()), noSymlink);
    fs::create_hard_link(fs::path(database.toStdWString()),
                         fs::path(elsewhere.filePath("tvrda-veza.db").toStdWString()), noHardLink);
    fs::create_directory_symlink(fs::path(program.path().toStdWString()),
                                 fs::path(elsewhere.filePath("folder").toStdWString()),
                                 noFolderLink);

    const struct {
        QString target;
        QString refused; // empty: the file may be written
    } cases[] = {
        {database, "baza"},
        {program.filePath("BAZA.DB"), "baza"},
        {program.filePath("./backups/../baza.db"), "baza"},
        {database + "-journal", "dnevnik baze"},
        {database + "-wal", "dnevnik baze"},
        {database + "-shm", "dnevnik baze"},
        {open, "baza"},
        {open + "-journal", "dnevnik baze"},
        {program.filePath("Opcije.ini"), "podešavanja"},
        {program.filePath("backups/rucna-20250101-120000-ABCDEF12.db"), "rezervna kopija"},
        {program.filePath("backups/auto-20250101-120000-abcdef12.db-wal"), "rezervna kopija"},
        {program.filePath("backups/moja-kopija.db"), "rezervna kopija"},
        {elsewhere.filePath("poslednja.db"), "rezervna kopija"},
        {noSymlink ? QString() : elsewhere.filePath("veza.db"), "baza"},
        {noHardLink ? QString() : elsewhere.filePath("tvrda-veza.db"), "baza"},
        {noFolderLink ? QString() : elsewhere.filePath("folder/baza.db"), "baza"},
        {program.filePath("backups/izvoz.txt"), ""},
        {program.filePath("zornik.txt"), ""},
        {elsewhere.filePath("izvoz.txt"), ""},
        {elsewhere.filePath("baza.db"), ""},
    };
    for (const auto& c : cases) {
        if (c.target.isEmpty())
            continue;
        SCOPED_TRACE(c.target.toStdString());
        const QString expected =
            c.refused.isEmpty()
                ? QStringLiteral("ok")
                : QStringLiteral("Izabrana datoteka je baza podataka programa (%1): %2. Izaberite "
                                 "drugu datoteku.")
                      .arg(c.refused,
                           QDir::toNativeSeparators(QFileInfo(c.target).absoluteFilePath()));
        EXPECT_EQ(test::MessageOf([&] { RefuseProgramFileAsTarget(appData, open, c.target); }),
                  expected);
    }
}

} // namespace
