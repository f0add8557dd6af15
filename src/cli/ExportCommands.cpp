// zornik-cli export: the export run of the order list's "Izvoz u E-Nalog" entries, and the list
// of its formats.
#include "cli/Cli.h"
#include "cli/OrdersFilterArgs.h"
#include "core/data/ProgramFileGuard.h"
#include "core/export/ExportFormats.h"
#include "core/export/ExportRun.h"

int CmdExport(Cli& cli, const CliArgs& args)
{
    // --list-formats stands alone: together with a selection, --format or --out it gives the usage
    // text. It returns before cli.Db() is called.
    if (args.Has(QStringLiteral("list-formats"))) {
        if (HasOrderSelection(args) || args.Has(QStringLiteral("format")) ||
            args.Has(QStringLiteral("out")))
            return cli.Usage();
        for (const Export::BankFormatInfo& info : Export::kBankFormats)
            cli.out << info.Number() << '\t' << info.name.toString() << '\t'
                    << Export::SaveDialogDefaultSuffix(info.Number()) << '\t'
                    << info.caption.toString() << '\n';
        // The loop ends its lines with '\n', which does not flush, so one flush follows the whole
        // table.
        cli.out.flush();
        return 0;
    }
    const std::optional<QString> formatText = args.Value(QStringLiteral("format"));
    const std::optional<QString> fileName = args.Value(QStringLiteral("out"));
    QList<qint64> ids;
    if (const std::optional<int> refused = ParseOrderSelection(cli, args, ids))
        return *refused;
    // A missing --format and a text that FormatFromText rejects both become nullopt. A number that
    // was read must still be found by FindBankFormat below.
    const std::optional<int> format =
        formatText ? Export::FormatFromText(*formatText) : std::nullopt;
    if (!format || !Export::FindBankFormat(*format) || !fileName || fileName->isEmpty())
        return cli.Usage();

    RefuseProgramFileAsTarget(cli.appData, cli.databasePath, *fileName);
    // An empty selection is passed on as well; the outcome alone decides between Fail and exit
    // code 0, and its text is printed either way.
    const Export::ExportOutcome outcome = Export::RunExport(cli.Db(), ids, *fileName, *format);
    if (!outcome.exported)
        return cli.Fail(outcome.text);
    cli.out << outcome.text << Qt::endl;
    return 0;
}
