/*
 * Gives the commands of zornik-cli what they share: a database opened at first need, failure and
 * usage messages that return the exit code, and strict reading of numbers and id lists.
 */
#include "cli/Cli.h"

#include <cstdio>
#include <limits>

Cli::Cli(AppData appData, QString databasePath)
    : out(stdout), err(stderr), appData(std::move(appData)), databasePath(std::move(databasePath))
{
}

Database& Cli::Db()
{
    if (!db_.IsOpen())
        db_.Open(databasePath);
    return db_;
}

int Cli::Fail(const QString& message)
{
    err << message << Qt::endl;
    return 1;
}

int Cli::Usage()
{
    err << QStringLiteral("Upotreba: zornik-cli [--db DATOTEKA] ") << command->synopsis << Qt::endl;
    return 2;
}

std::optional<qint64> Cli::Number(const QString& text, qint64 min, qint64 max)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<QList<qint64>> Cli::Ids(const QString& text)
{
    QList<qint64> ids;
    // Empty parts are skipped: "1,,5" gives 1 and 5, "1,x" gives nothing at all, and an empty text
    // gives an empty list.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<qint64> id = Number(part, 1, std::numeric_limits<qint64>::max());
        if (!id)
            return std::nullopt;
        ids << *id;
    }
    return ids;
}
