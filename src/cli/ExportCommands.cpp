// zornik-cli export: the export run of the order list's "Izvoz u E-Nalog" entries.
#include "cli/Cli.h"
#include "cli/OrdersFilterArgs.h"
#include "core/export/ExportFormats.h"
#include "core/export/ExportRun.h"

int CmdExport(Cli& cli, const QStringList& arguments)
{
    const QString synopsis = QStringLiteral("export --format N ") + OrderSelectionSynopsis() +
                             QStringLiteral(" --out DATOTEKA");
    QStringList args = arguments;
    const std::optional<QString> formatText = Cli::TakeOption(args, QStringLiteral("--format"));
    const std::optional<QString> fileName = Cli::TakeOption(args, QStringLiteral("--out"));
    QList<qint64> ids;
    if (const std::optional<int> refused = ParseOrderSelection(cli, args, synopsis, ids))
        return *refused;
    const std::optional<int> format =
        formatText ? Export::FormatFromText(*formatText) : std::nullopt;
    if (!args.isEmpty() || !format || *format < 0 || *format >= Export::kFormatCount || !fileName ||
        fileName->isEmpty())
        return cli.Usage(synopsis);

    const Export::ExportOutcome outcome = Export::RunExport(cli.Db(), ids, *fileName, *format);
    if (!outcome.exported)
        return cli.Fail(outcome.text);
    cli.out << outcome.text << Qt::endl;
    return 0;
}
