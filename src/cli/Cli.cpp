#include "cli/Cli.h"

#include <cstdio>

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

int Cli::Usage(const QString& synopsis)
{
    err << QStringLiteral("Upotreba: zornik-cli [--db DATOTEKA] ") << synopsis << Qt::endl;
    return 2;
}
