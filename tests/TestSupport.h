#pragma once
// Shared helpers of the core and render tests: temporary folders, a fresh database made from the
// shipped template, and running zornik-cli.
#include "core/data/Database.h"
#include "support/Tools.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

// Failed comparisons show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join(QStringLiteral("\", \"")).toStdString() << ']';
}

namespace test {

// The folder of the built programs and the template database.
QString BinDir();
QString TemplateDatabase();
QString Fixture(const QString& name);

// A new database file (a copy of the template) in dir; returns its path.
QString NewDatabase(const QTemporaryDir& dir, const QString& name = QStringLiteral("baza.db"));

void WriteFile(const QString& path, const QByteArray& bytes);
// Sets a file's last-modified time.
void SetModified(const QString& path, const QDateTime& time);

// The message of the ZornikError the action raises, or "ok" when it raises none.
QString MessageOf(const std::function<void()>& action);
QByteArray ReadFile(const QString& path);

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs zornik-cli with the arguments and an optional environment addition.
CliResult RunCli(const QStringList& arguments, const QStringList& extraEnvironment = {});

} // namespace test

// Skips the test, saying why, when the program is not there.
#define SKIP_WITHOUT_TOOL(program)                                                                 \
    do {                                                                                           \
        if (!test::HasTool(QStringLiteral(program)))                                               \
            GTEST_SKIP() << program << " is not installed here";                                   \
    } while (false)
