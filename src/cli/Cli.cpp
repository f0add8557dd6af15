#include "cli/Cli.h"

#include "core/ZornikError.h"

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

std::optional<QString> Cli::TakeOption(QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= args.size())
        throw ZornikError(QStringLiteral("Opcija %1 traži vrednost.").arg(name));
    const QString value = args[at + 1];
    args.remove(at, 2);
    return value;
}
