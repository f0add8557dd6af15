// zornik-cli export-xls / envelopes: the order list as an Excel 97-2003 workbook, and the
// envelope data file of selected orders.
#include "cli/Cli.h"
#include "cli/OrdersFilterArgs.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"
#include "core/data/ProgramFileGuard.h"
#include "core/exchange/EnvelopeFile.h"
#include "core/exchange/OrdersWorkbook.h"

// Nothing is written until the options have passed: an absent or empty --out ends with the usage
// text before the filter is read.
int CmdExportXls(Cli& cli, const CliArgs& args)
{
    const std::optional<QString> fileName = args.Value(QStringLiteral("out"));
    if (!fileName || fileName->isEmpty())
        return cli.Usage();
    OrdersFilter filter;
    // A value here is an exit code whose message is already printed, so it is returned unchanged;
    // nullopt means that filter is filled.
    if (const std::optional<int> refused = ParseOrdersFilter(cli, args, filter))
        return *refused;
    RefuseProgramFileAsTarget(cli.appData, cli.databasePath, *fileName);
    OrdersWorkbook::Save(cli.Db(), filter, *fileName);
    return 0;
}

int CmdEnvelopes(Cli& cli, const CliArgs& args)
{
    const std::optional<QString> fileName = args.Value(QStringLiteral("out"));
    const std::optional<QString> partyText = args.Value(QStringLiteral("party"));
    QList<qint64> ids;
    // The selection is parsed before --out is tested, so an unreadable ids file is reported even
    // when --out is missing too.
    if (const std::optional<int> refused = ParseOrderSelection(cli, args, ids))
        return *refused;
    if (!fileName || fileName->isEmpty())
        return cli.Usage();
    RefuseProgramFileAsTarget(cli.appData, cli.databasePath, *fileName);

    // Without --party the program's own setting decides, as on the orders tab.
    EnvelopeFile::Party party = EnvelopeFile::Party::Payer;
    // With no --party, a PlatilacPrimalac of 1 gives Recipient and any other value leaves Payer.
    // An explicit "platilac" also keeps that initial Payer.
    if (!partyText) {
        Options options;
        options.LoadOptionKeys(cli.appData.Settings());
        if (options.PlatilacPrimalac == 1)
            party = EnvelopeFile::Party::Recipient;
    } else if (*partyText == QLatin1String("primalac")) {
        party = EnvelopeFile::Party::Recipient;
    } else if (*partyText != QLatin1String("platilac")) {
        return cli.Usage();
    }
    // A filter that matches no orders is not an error: the command ends with 0 and writes no file.
    if (ids.isEmpty())
        return 0;
    EnvelopeFile::Save(cli.Db(), ids, party, *fileName);
    return 0;
}
