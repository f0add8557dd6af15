// The atomic writer of export files: exact bytes, and nothing lost or left behind on failure.
#include "core/export/SaveLinesAtomically.h"
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList LeftoverTemporaryFiles(const QString& folder)
{
    return QDir(folder).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
}

bool FailingReplace(const QString&, const QString&, QString* error)
{
    *error = QStringLiteral("uređaj je zauzet");
    return false;
}

TEST(SaveLinesAtomically, WritesUtf8LinesEndedByCrLfAndReplacesTheTarget)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("izvoz.txt");
    test::WriteFile(target, "stari sadrzaj koji je duzi od novog\r\n");
    Export::SaveLinesAtomically({QString::fromUtf8("Ђорђе"), "", "kraj"}, target);
    EXPECT_EQ(test::ReadFile(target),
              QByteArray("\xD0\x82\xD0\xBE\xD1\x80\xD1\x92\xD0\xB5\r\n\r\nkraj\r\n"));
    EXPECT_EQ(LeftoverTemporaryFiles(dir.path()), QStringList());

    Export::SaveLinesAtomically({}, target);
    EXPECT_EQ(test::ReadFile(target), QByteArray());
}

TEST(SaveLinesAtomically, FailedMoveKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("izvoz.txt");
    test::WriteFile(target, "stari sadrzaj\r\n");
    try {
        Export::SaveLinesAtomically({"novi"}, target, FailingReplace);
        ADD_FAILURE() << "the failed move was reported as success";
    } catch (const ZornikError& error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf8("uređaj je zauzet")))
            << error.message().toStdString();
    }
    EXPECT_EQ(test::ReadFile(target), QByteArray("stari sadrzaj\r\n"));
    EXPECT_EQ(LeftoverTemporaryFiles(dir.path()), QStringList());
}

TEST(SaveLinesAtomically, SystemFailuresLeaveNothingBehind)
{
    QTemporaryDir dir;
    // A folder in the target's place cannot be replaced by a file.
    const QString folderTarget = dir.filePath("fascikla");
    ASSERT_TRUE(QDir(dir.path()).mkdir("fascikla"));
    test::WriteFile(dir.filePath("fascikla/unutra.txt"), "ostaje");
    EXPECT_THROW(Export::SaveLinesAtomically({"novi"}, folderTarget), ZornikError);
    EXPECT_EQ(test::ReadFile(dir.filePath("fascikla/unutra.txt")), QByteArray("ostaje"));
    EXPECT_EQ(LeftoverTemporaryFiles(dir.path()), QStringList());

    // A folder that does not exist: the temporary file cannot be created. The message names the
    // file the user chose and the system's reason.
    EXPECT_EQ(test::MessageOf(
                  [&] { Export::SaveLinesAtomically({"novi"}, dir.filePath("nema/izvoz.txt")); }),
              QString::fromUtf8("Datoteku %1 nije moguće upisati: datoteka ili folder ne postoji.")
                  .arg(QDir::toNativeSeparators(dir.filePath("nema/izvoz.txt"))));
    EXPECT_FALSE(QFile::exists(dir.filePath("nema")));
}

TEST(MoveNewFileDurably, NeverReplacesAFileThatTookTheName)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("nova.tmp");
    const QString target = dir.filePath("kopija.db");
    test::WriteFile(source, "nova");
    test::WriteFile(target, "tuđa");
    QString reason;
    bool taken = false;
    EXPECT_FALSE(MoveNewFileDurably(source, target, &reason, &taken));
    EXPECT_TRUE(taken);
    EXPECT_EQ(reason, QString::fromUtf8("datoteka već postoji"));
    EXPECT_EQ(test::ReadFile(target), QString::fromUtf8("tuđa").toUtf8());
    EXPECT_EQ(test::ReadFile(source), "nova");

    QFile::remove(target);
    EXPECT_TRUE(MoveNewFileDurably(source, target, &reason, &taken));
    EXPECT_EQ(test::ReadFile(target), "nova");
    EXPECT_FALSE(QFile::exists(source));
}

} // namespace
