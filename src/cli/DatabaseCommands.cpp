// zornik-cli verify / copy / init: verification and verified copies of database files.
#include "cli/Cli.h"
#include "core/data/DbBackup.h"

int CmdVerify(Cli& cli, const CliArgs& args)
{
    VerifyDatabase(args.Positional()[0]);
    cli.out << "ok" << Qt::endl;
    return 0;
}

int CmdCopy(Cli& cli, const CliArgs& args)
{
    CreateVerifiedCopy(args.Positional()[0], args.Positional()[1]);
    cli.out << "ok" << Qt::endl;
    return 0;
}

int CmdInit(Cli& cli, const CliArgs& args)
{
    CreateVerifiedCopy(cli.appData.TemplateDatabaseFile(), args.Positional()[0]);
    cli.out << "ok" << Qt::endl;
    return 0;
}
