// zornik-cli export: the export run of the order list's "Izvoz u E-Nalog" entries.
#include "cli/Cli.h"
#include "core/export/ExportFormats.h"
#include "core/export/ExportRun.h"

namespace {

const char* const kSynopsis = "export --format N --ids LISTA --out DATOTEKA";

} // namespace

int CmdExport(Cli& cli, const QStringList& args)
{
    QString formatText;
    QString idsText;
    QString fileName;
    bool haveIds = false;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--format"))
            formatText = args[i + 1];
        else if (args[i] == QLatin1String("--ids")) {
            idsText = args[i + 1];
            haveIds = true;
        } else if (args[i] == QLatin1String("--out"))
            fileName = args[i + 1];
        else
            return cli.Usage(QLatin1String(kSynopsis));
    }
    const std::optional<int> format = Export::FormatFromText(formatText);
    const std::optional<QList<qint64>> ids = Cli::Ids(idsText);
    if (args.size() % 2 != 0 || !format || *format < 0 || *format >= Export::kFormatCount ||
        !haveIds || !ids || fileName.isEmpty())
        return cli.Usage(QLatin1String(kSynopsis));

    const Export::ExportOutcome outcome = Export::RunExport(cli.Db(), *ids, fileName, *format);
    if (!outcome.exported)
        return cli.Fail(outcome.text);
    cli.out << outcome.text << Qt::endl;
    return 0;
}
