// zornik-cli backup: a manual verified copy, recorded as the last backup like the program's button.
#include "cli/Cli.h"
#include "core/data/BackupSteps.h"

#include <QDir>
#include <QFileInfo>

int CmdBackup(Cli& cli, const CliArgs& args)
{
    const QString target =
        args.Positional().isEmpty() ? ProposedManualBackup(cli.appData) : args.Positional()[0];
    // The settings file lives in the data folder, which the program makes at its first start.
    QDir().mkpath(cli.appData.DataFolder());
    MakeManualBackup(cli.appData, cli.databasePath, target);
    cli.out << QStringLiteral("Rezervna kopija je napravljena i proverena.") << Qt::endl
            << QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(target).absoluteFilePath()))
            << Qt::endl;
    return 0;
}
