/*
 * Gives the tests their shared helpers and the main function that runs them. The helpers build
 * paths from folders fixed at compile time, copy the template database, read and write files, and
 * run zornik-cli as a separate process. Main redirects LOCALAPPDATA before anything else starts,
 * and the processes started by RunCli inherit that setting unless a test passes its own.
 */
#include "TestSupport.h"

#include "core/ZornikError.h"
#include "core/data/DbBackup.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

#ifdef ZORNIK_GUI_TESTS
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace test {

QString BinDir()
{
    return QStringLiteral(ZORNIK_BIN_DIR);
}

QString TemplateDatabase()
{
    return BinDir() + QStringLiteral("/baza-template.db");
}

QString Fixture(const QString& name)
{
    return QStringLiteral(ZORNIK_FIXTURES_DIR) + QLatin1Char('/') + name;
}

QString NewDatabase(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    CreateVerifiedCopy(TemplateDatabase(), path);
    return path;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // write returns the number of bytes taken or -1, so a partial write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

void SetModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // setFileTime needs an open file; opening it for reading leaves the content as it is.
    if (!file.open(QIODevice::ReadOnly) ||
        !file.setFileTime(time, QFileDevice::FileModificationTime))
        throw std::runtime_error("cannot set the file time");
}

QString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ZornikError& error) {
        // Other exception types pass through and fail the calling test.
        return error.message();
    }
    return QStringLiteral("ok");
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

CliResult RunCli(const QStringList& arguments, const QStringList& extraEnvironment)
{
    QProcess process;
    QStringList env = QProcess::systemEnvironment();
    // The additions come last because a later entry replaces an earlier one of the same name; this
    // is how a test overrides the LOCALAPPDATA set in main.
    env << extraEnvironment;
    process.setEnvironment(env);
    process.start(BinDir() + QStringLiteral("/zornik-cli"), arguments);
    process.waitForFinished(60000);
    // Console lines end in CRLF on Windows; the tests compare them as lines.
    const auto lines = [](const QByteArray& bytes) {
        return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    // A crash is reported as -1, apart from the codes 0, 1 and 2 that the tests expect.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            lines(process.readAllStandardOutput()), lines(process.readAllStandardError())};
}

} // namespace test

int main(int argc, char** argv)
{
    // Tests never touch a real user's data folder.
    QTemporaryDir appData;
    // The folder object lives in main, so it outlasts the tests and is removed when main returns.
    qputenv("LOCALAPPDATA", appData.path().toUtf8());
#ifdef ZORNIK_GUI_TESTS
    // Listing the tests at build time runs this program without a display too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    // This holds for the test process alone; a started zornik-cli does not take it over.
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
