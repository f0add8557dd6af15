/*
 * Checks how paths and the retention period follow from the program folder, LOCALAPPDATA and the
 * settings file. Each test changes the variable for the whole process, so an EnvGuard is created
 * first and puts the old value back on leaving, even after a failed check.
 */
#include "core/data/AppData.h"
#include "TestSupport.h"
#include "core/data/IniFile.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct EnvGuard {
    QByteArray saved = qgetenv("LOCALAPPDATA");
    ~EnvGuard() { qputenv("LOCALAPPDATA", saved); }
};

TEST(AppData, FoldersUnderLocalAppData)
{
    EnvGuard guard;
    QTemporaryDir program, local;
    qputenv("LOCALAPPDATA", local.path().toUtf8());
    const AppData paths(program.path());
    const QString data = local.path() + "/Qelvo/ZORNIK APP/data/";
    EXPECT_EQ(paths.DataFolder(), data);
    EXPECT_EQ(paths.DatabaseFile(), data + "baza.db");
    EXPECT_EQ(paths.SettingsFile(), data + "Opcije.ini");
    EXPECT_EQ(paths.BackupFolder(), data + "backups/");
    EXPECT_FALSE(QDir(data).exists()) << "asking does not create the folder";
}

TEST(AppData, PortableWhenDatabaseLiesBesideProgram)
{
    EnvGuard guard;
    QTemporaryDir program;
    // An empty baza.db is enough to select the portable layout, and the unusable LOCALAPPDATA is
    // then ignored.
    test::WriteFile(program.filePath("baza.db"), "");
    qputenv("LOCALAPPDATA", "/nema/takvog");
    const AppData paths(program.path());
    EXPECT_EQ(paths.DataFolder(), program.path() + "/");
    EXPECT_EQ(paths.SettingsFile(), program.path() + "/Opcije.ini");
}

TEST(AppData, BackupFolderAndRetentionFromSettings)
{
    EnvGuard guard;
    QTemporaryDir program, local, chosen;
    qputenv("LOCALAPPDATA", local.path().toUtf8());
    const AppData paths(program.path());
    QDir().mkpath(paths.DataFolder());
    IniFile ini(paths.SettingsFile());
    // Surrounding spaces and tabs are trimmed, and the closing slash is added.
    ini.WriteString("Backup", "Directory", "  " + chosen.path() + "\t ");
    EXPECT_EQ(paths.BackupFolder(), chosen.path() + "/");

    // Only 7, 30, 90 and 0 are accepted as written; 14, x and -7 fall back to 30.
    const std::pair<const char*, int> cases[] = {{"7", 7},   {"30", 30}, {"90", 90}, {"0", 0},
                                                 {"14", 30}, {"x", 30},  {"-7", 30}};
    for (const auto& [text, days] : cases) {
        ini.WriteString("Backup", "RetentionDays", text);
        EXPECT_EQ(paths.BackupRetentionDays(), days) << text;
    }
}

} // namespace
