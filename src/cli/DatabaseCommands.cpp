// zornik-cli verify / copy / init: verification and verified copies of database files.
#include "cli/Cli.h"
#include "core/data/DbBackup.h"

int CmdVerify(Cli& cli, const QStringList& args)
{
    if (args.size() != 1)
        return cli.Usage(QStringLiteral("verify DATOTEKA"));
    VerifyDatabase(args[0]);
    cli.out << "ok" << Qt::endl;
    return 0;
}

int CmdCopy(Cli& cli, const QStringList& args)
{
    if (args.size() != 2)
        return cli.Usage(QStringLiteral("copy IZVOR CILJ"));
    CreateVerifiedCopy(args[0], args[1]);
    cli.out << "ok" << Qt::endl;
    return 0;
}

int CmdInit(Cli& cli, const QStringList& args)
{
    if (args.size() != 1)
        return cli.Usage(QStringLiteral("init DATOTEKA"));
    CreateVerifiedCopy(cli.appData.TemplateDatabaseFile(), args[0]);
    cli.out << "ok" << Qt::endl;
    return 0;
}
