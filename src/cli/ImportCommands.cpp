// Excel import of orders and clients, each after the pre-import backup.
#include "Cli.h"

#include "core/data/BackupSteps.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"
#include "core/domain/OrderKindStatus.h"
#include "core/exchange/ExcelImport.h"
#include "core/exchange/SheetCells.h"

#include <QDir>
#include <functional>

namespace {

using ExcelImport::ImportSheet;
using ExcelImport::ImportSummary;

// The sheet of --sheet (a name, or a number counting the visible sheets from 1), and
// --skip-hidden. Throws ZornikError when the workbook has no such sheet.
ImportSheet SheetChoice(const CliArgs& args, const QString& fileName)
{
    ImportSheet choice;
    choice.skipHidden = args.Has(QStringLiteral("skip-hidden"));
    if (const std::optional<QString> sheet = args.Value(QStringLiteral("sheet")))
        choice.sheet = SheetCells::FindSheet(SheetCells::Sheets(fileName), *sheet);
    return choice;
}

// The backup first: when it fails nothing is imported. Then the import itself. A failure of
// either is printed as the window shows it; on success the sheet read, the other sheets that
// hold data and the hidden rows are named.
int RunImport(Cli& cli, const CliArgs& args, const QString& fileName,
              const std::function<ImportSummary(const ImportSheet&)>& import)
{
    ImportSummary summary;
    ImportSheet choice;
    QStringList otherSheets;
    bool sheetChosen = false;
    bool backupMade = false;
    try {
        choice = SheetChoice(args, fileName);
        sheetChosen = true;
        QDir().mkpath(cli.appData.DataFolder());
        BackupBeforeImport(cli.appData, cli.databasePath);
        backupMade = true;
        summary = import(choice);
        if (!choice.sheet)
            for (const SheetInfo& sheet : SheetCells::Sheets(fileName))
                if (sheet.hasData && sheet.name != summary.sheetName)
                    otherSheets.append(sheet.name);
    } catch (const ZornikError& error) {
        return cli.Fail(error.message() + QStringLiteral("\n") +
                        // a fault found before the backup is the workbook's
                        ExcelImport::NotImportedLine(error, backupMade || !sheetChosen));
    }
    cli.out << QStringLiteral("Pročitan list: ") << summary.sheetName << Qt::endl;
    if (!otherSheets.isEmpty())
        cli.out << QStringLiteral("Podatke imaju i listovi: ") << otherSheets.join(u", ")
                << QStringLiteral(" (izaberite list sa --sheet).") << Qt::endl;
    if (summary.hiddenRows > 0 && choice.skipHidden)
        cli.out << QStringLiteral("Izostavljeno skrivenih redova: ") << summary.hiddenRows
                << Qt::endl;
    else if (summary.hiddenRows > 0)
        cli.out << QStringLiteral("Skrivenih redova: ") << summary.hiddenRows
                << QStringLiteral(" (uvezeni su; izostavite ih sa --skip-hidden).") << Qt::endl;
    cli.out << QStringLiteral("Uspešno uvezenih redova: ") << summary.count << Qt::endl;
    return 0;
}

Options SavedOptions(const Cli& cli)
{
    Options options;
    options.LoadOptionKeys(IniFile(cli.appData.SettingsFile()));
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
    if (!ok || !OrderKindFromStored(kind))
        return cli.Fail(QStringLiteral("Izaberite vrstu naloga."));
    // The order form's options decide, as in the window.
    const Options options = SavedOptions(cli);
    return RunImport(cli, args, fileName, [&](const ImportSheet& sheet) {
        return ExcelImport::ImportOrders(cli.Db(), fileName, options.BlankoNalog,
                                         options.AutoKorekcijaRN, kind, sheet);
    });
}

int CmdImportClients(Cli& cli, const CliArgs& args)
{
    const QString fileName = args.Positional()[0];
    if (fileName.isEmpty())
        return cli.Usage();
    const Options options = SavedOptions(cli);
    return RunImport(cli, args, fileName, [&](const ImportSheet& sheet) {
        return ExcelImport::ImportClients(cli.Db(), fileName, options.AutoKorekcijaRN, sheet);
    });
}
