// The program's own files are never the target of a file the user chose: by name, in another
// spelling, or through a link.
#include "core/data/ProgramFileGuard.h"
#include "TestSupport.h"
#include "core/data/AppData.h"
#include "core/data/IniFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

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
    ASSERT_EQ(::symlink(database.toUtf8().constData(),
                        elsewhere.filePath("veza.db").toUtf8().constData()),
              0);
    ASSERT_EQ(::link(database.toUtf8().constData(),
                     elsewhere.filePath("tvrda-veza.db").toUtf8().constData()),
              0);
    ASSERT_EQ(::symlink(program.path().toUtf8().constData(),
                        elsewhere.filePath("folder").toUtf8().constData()),
              0);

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
        {elsewhere.filePath("veza.db"), "baza"},
        {elsewhere.filePath("tvrda-veza.db"), "baza"},
        {elsewhere.filePath("folder/baza.db"), "baza"},
        {program.filePath("backups/izvoz.txt"), ""},
        {program.filePath("zornik.txt"), ""},
        {elsewhere.filePath("izvoz.txt"), ""},
        {elsewhere.filePath("baza.db"), ""},
    };
    for (const auto& c : cases) {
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
