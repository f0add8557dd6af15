// Excel import of orders and clients, each after the pre-import backup.
#include "Cli.h"

#include "core/data/BackupSteps.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"
#include "core/exchange/ExcelImport.h"

#include <QDir>
#include <functional>

namespace {

// The backup first: when it fails nothing is imported. Then the import itself. A failure of
// either is printed as the window shows it.
int RunImport(Cli& cli, const std::function<int()>& import)
{
    int count = 0;
    bool backupMade = false;
    try {
        QDir().mkpath(cli.appData.DataFolder());
        BackupBeforeImport(cli.appData, cli.databasePath);
        backupMade = true;
        count = import();
    } catch (const ZornikError& error) {
        return cli.Fail(error.message() + QStringLiteral("\n") +
                        ExcelImport::NotImportedLine(error, backupMade));
    }
    cli.out << QStringLiteral("Uspešno uvezenih redova: ") << count << Qt::endl;
    return 0;
}

Options SavedOptions(const Cli& cli)
{
    Options options;
    options.LoadOpcijeKeys(IniFile(cli.appData.SettingsFile()));
    return options;
}

} // namespace

int CmdImportOrders(Cli& cli, const CliArgs& args)
{
    const std::optional<QString> kindText = args.Value(QStringLiteral("kind"));
    const QString fileName = args.Positional()[0];
    if (!kindText || fileName.isEmpty())
        return cli.Usage();
    bool ok = false;
    const int kind = kindText->toInt(&ok);
    if (!ok || kind < 1 || kind > 3)
        return cli.Fail(QStringLiteral("Izaberite vrstu naloga."));
    // The order form's options decide, as in the window.
    const Options options = SavedOptions(cli);
    return RunImport(cli, [&] {
        return ExcelImport::ImportOrdersFromExcel(cli.Db(), fileName, options.BlankoNalog,
                                                  options.AutoKorekcijaRN, kind);
    });
}

int CmdImportClients(Cli& cli, const CliArgs& args)
{
    const QString fileName = args.Positional()[0];
    if (fileName.isEmpty())
        return cli.Usage();
    const Options options = SavedOptions(cli);
    return RunImport(cli, [&] {
        return ExcelImport::ImportClientsFromExcel(cli.Db(), fileName, options.AutoKorekcijaRN);
    });
}
