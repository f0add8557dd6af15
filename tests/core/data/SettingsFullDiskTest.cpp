// A full disk never empties the settings file: the write fails, says so and names the file, the
// file keeps every key, and the values read stay the ones in the file.
#include "TestSupport.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A file system of its own, 64 KiB large, filled to the last byte; only where the test may mount.
struct FullDisk {
    // Declared before mounted because members are initialised in declaration order: the mount
    // command needs the path of a folder that already exists.
    QTemporaryDir dir;
    bool mounted =
        QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", dir.path()}) == 0;
    // The destructor body runs before the members are destroyed, so the file system is unmounted
    // before QTemporaryDir removes its folder.
    ~FullDisk()
    {
        if (mounted)
            QProcess::execute("umount", {dir.path()});
    }
    void Fill()
    {
        QFile filler(dir.filePath("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        // QFile buffers what it is given, so write() alone could still report success on a full
        // disk. flush() pushes each block out, and the loop ends at the first short write or
        // failed flush.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
};

const QByteArray kSettings =
    "[Program]\r\nActivePage=2\r\n[Opcije]\r\nMojaFirma=7\r\nvaluta=RSD\r\n";

TEST(SettingsOnAFullDisk, AFailedWriteKeepsTheFileAndTheValues)
{
    FullDisk disk;
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a small file system is not allowed here";
    const QString path = disk.dir.filePath("Opcije.ini");
    // Written while there is still room; Fill() comes later, so the failing writes meet an
    // existing file with known bytes.
    test::WriteFile(path, kSettings);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Opcije", "MojaFirma", 0), 7);
    disk.Fill();

    // The reason after the colon comes from outside this test, so a message is compared only by
    // this beginning and by its ending.
    const QString prefix = QStringLiteral("Podešavanja nisu sačuvana. Datoteku %1 nije moguće "
                                          "upisati: ")
                               .arg(QDir::toNativeSeparators(path));
    // The first three entries and the margins share one IniFile by reference. A value that a
    // failed write left in memory would therefore show up in the reads of that round or a later
    // one.
    const struct {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"one key", [&] { ini.WriteString("Opcije", "valuta", QString(3000, 'E')); }},
        {"a new key", [&] { ini.WriteString("Nova", "kljuc", "1"); }},
        {"the shut-down batch",
         [&] {
             Options options;
             // Differs from the RSD in the file, so a batch that got through in part would be
             // noticed.
             options.valuta = "EUR";
             options.SaveSettings(ini);
         }},
        {"the margins", [&] { Options().SaveMargins(ini, 0); }},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.name);
        const QString message = test::MessageOf(write.write);
        EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
        EXPECT_TRUE(message.endsWith(" Prethodna podešavanja su zadržana."))
            << message.toStdString();
        EXPECT_EQ(test::ReadFile(path), kSettings);
        EXPECT_EQ(ini.ReadString("Opcije", "valuta", {}), "RSD");
        EXPECT_EQ(ini.ReadInteger("Opcije", "MojaFirma", 0), 7);
        // The default "-" comes back as long as the key from the failed "a new key" write does not
        // exist.
        EXPECT_EQ(ini.ReadString("Nova", "kljuc", "-"), "-");
        EXPECT_EQ(QDir(disk.dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

TEST(SettingsOnAFullDisk, BackupCommandSaysTheCopyWasNotRecorded)
{
    FullDisk disk;
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a small file system is not allowed here";
    // The database and its copy live on an ordinary disk. Only the settings folder, reached
    // through LOCALAPPDATA, is full, so the backup succeeds and just the recording of it fails.
    QTemporaryDir other;
    const QString database = test::NewDatabase(other);
    const QString dataFolder = disk.dir.filePath("Qelvo/ZORNIK APP/data/");
    QDir().mkpath(dataFolder);
    test::WriteFile(dataFolder + "Opcije.ini", kSettings);
    disk.Fill();

    const QString copy = other.filePath("rucna.db");
    const test::CliResult result =
        test::RunCli({"--db", database, "backup", copy}, {"LOCALAPPDATA=" + disk.dir.path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.startsWith(
        QStringLiteral("Rezervna kopija %1 je napravljena i proverena, ali nije zapamćena kao "
                       "poslednja. Podešavanja nisu sačuvana. Datoteku %2 nije moguće upisati: ")
            .arg(QDir::toNativeSeparators(copy),
                 QDir::toNativeSeparators(dataFolder + "Opcije.ini"))))
        << result.err.toStdString();
    EXPECT_EQ(test::ReadFile(dataFolder + "Opcije.ini"), kSettings);
    // The exit code 1 above concerns the settings; the copy itself must still verify.
    EXPECT_EQ(test::RunCli({"verify", copy}).exitCode, 0);
}

} // namespace
