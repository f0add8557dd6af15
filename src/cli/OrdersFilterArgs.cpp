/*
 * Turns command-line options into an order filter or a list of order ids, for the commands that
 * work on orders. ParseIds sits behind both public id parsers: it insists on one way of choosing,
 * then reads the ids from the text, from a file, or by running the parsed filter against the
 * database. The parsers share one convention: nullopt means success with the output argument
 * filled, while a value is the exit code, with the message already printed. The option tables also
 * drive the checks for which options were given, so parsing and tables have to change together.
 */
#include "cli/OrdersFilterArgs.h"

#include "core/orders/OrderListRow.h"

#include <QDir>
#include <QFile>
#include <climits>
#include <cstdio>

// This text is written by hand beside the table of OrdersFilterOptions, so an option added to one
// has to be added to the other.
QString OrdersFilterSynopsis()
{
    return QStringLiteral("--kind K --status S [--no-date | --all-dates | --from GGGG-MM-DD --to "
                          "GGGG-MM-DD] "
                          "[--search TEKST] [--limit N]");
}

// HasFilterOption looks options up by the first name of each entry. --deleted is not in this
// table, so it does not count as a filter in ParseIds.
QList<CliOption> OrdersFilterOptions()
{
    return {
        {{QStringLiteral("kind")},
         QStringLiteral("K"),
         QString::fromUtf8("Vrsta naloga: 1 nalog za prenos, 2 nalog za uplatu, 3 nalog za "
                           "naplatu."),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {{QStringLiteral("status")},
         QStringLiteral("S"),
         QString::fromUtf8("Status naloga: 1 u pripremi, 2 u banci, 3 realizovano."),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {{QStringLiteral("no-date")},
         {},
         QString::fromUtf8("Samo nalozi bez datuma (bez --from i --to)."),
         {}},
        {{QStringLiteral("all-dates")},
         {},
         QString::fromUtf8("Svi nalozi, sa datumom i bez njega (bez --from i --to)."),
         {}},
        {{QStringLiteral("from")},
         QStringLiteral("GGGG-MM-DD"),
         QString::fromUtf8("Prvi dan perioda, zajedno sa --to; bez njih od 1. januara do "
                           "31. decembra ove godine, kao u listi."),
         {}},
        {{QStringLiteral("to")},
         QStringLiteral("GGGG-MM-DD"),
         QString::fromUtf8("Poslednji dan perioda."),
         {}},
        {{QStringLiteral("search")},
         QStringLiteral("TEKST"),
         QString::fromUtf8("Samo nalozi koji sadrže tekst, kao polje za pretragu liste."),
         {}},
        {{QStringLiteral("limit")},
         QStringLiteral("N"),
         QString::fromUtf8("Najviše N naloga; -1 bez ograničenja (podrazumevano)."),
         {}},
    };
}

// Fields are written into filter before the checks are done, so a caller must not use it after a
// refusal.
std::optional<int> ParseOrdersFilter(Cli& cli, const CliArgs& args, OrdersFilter& filter)
{
    const std::optional<QString> kind = args.Value(QStringLiteral("kind"));
    const std::optional<QString> status = args.Value(QStringLiteral("status"));
    const std::optional<QString> limit = args.Value(QStringLiteral("limit"));
    const QString from = args.Value(QStringLiteral("from")).value_or(QString());
    const QString to = args.Value(QStringLiteral("to")).value_or(QString());
    filter.withoutDate = args.Has(QStringLiteral("no-date"));
    filter.allDates = args.Has(QStringLiteral("all-dates"));
    // Only the list offers --deleted: the deleted orders of the kind instead of a status.
    filter.deleted = args.Has(QStringLiteral("deleted"));
    filter.search = args.Value(QStringLiteral("search")).value_or(QString());
    const std::optional<qint64> kindId = kind ? Cli::Number(*kind, 1, INT_MAX) : std::nullopt;
    const std::optional<qint64> statusId = status ? Cli::Number(*status, 1, INT_MAX) : std::nullopt;
    // No --limit means -1, no limit; a text that is not a number in range gives nullopt and is
    // refused below.
    const std::optional<qint64> limitValue = limit ? Cli::Number(*limit, -1, INT_MAX) : -1;
    // --kind is required, with either --status or --deleted but not both. --no-date and
    // --all-dates exclude each other and a range, and a range needs both ends: --from without --to
    // is refused. An empty --from or --to counts as not given.
    if (!kindId || (!statusId && !filter.deleted) || (status && filter.deleted) || !limitValue ||
        ((filter.withoutDate || filter.allDates) && (!from.isEmpty() || !to.isEmpty())) ||
        (filter.withoutDate && filter.allDates) || from.isEmpty() != to.isEmpty())
        return cli.Usage();
    filter.kindId = *kindId;
    // Zero is stored only with --deleted, where no status was given.
    filter.statusId = statusId.value_or(0);
    filter.limit = static_cast<int>(*limitValue);
    // Without a range the list's own start-up range: the whole of this year.
    const QDate today = QDate::currentDate();
    // A text of the wrong shape, or a day that does not exist such as month 13, gives an invalid
    // QDate, which the check below turns into a message.
    filter.firstDay = from.isEmpty() ? QDate(today.year(), 1, 1)
                                     : QDate::fromString(from, QStringLiteral("yyyy-MM-dd"));
    filter.lastDay = to.isEmpty() ? QDate(today.year(), 12, 31)
                                  : QDate::fromString(to, QStringLiteral("yyyy-MM-dd"));
    if (!filter.withoutDate && !filter.allDates &&
        (!filter.firstDay.isValid() || !filter.lastDay.isValid()))
        return cli.Fail(QStringLiteral("Datum mora imati oblik GGGG-MM-DD."));
    return std::nullopt;
}

QString OrderSelectionSynopsis()
{
    return QStringLiteral("(--ids LISTA | --ids-file DATOTEKA | ") + OrdersFilterSynopsis() +
           QLatin1Char(')');
}

QList<CliOption> IdListOptions()
{
    return {
        {{QStringLiteral("ids")},
         QStringLiteral("LISTA"),
         QString::fromUtf8("Brojevi naloga odvojeni zarezom (1,5,7)."),
         {}},
        {{QStringLiteral("ids-file")},
         QStringLiteral("DATOTEKA"),
         QString::fromUtf8("Datoteka sa jednim brojem naloga u redu; \"-\" čita standardni ulaz."),
         {}},
    };
}

// HasOrderSelection and the calibration check of CmdPrintPdf go through this list, so an option
// added to either part reaches them as well.
QList<CliOption> OrderSelectionOptions()
{
    return IdListOptions() + OrdersFilterOptions();
}

bool HasOrderSelection(const CliArgs& args)
{
    for (const CliOption& option : OrderSelectionOptions())
        if (args.Has(option.names[0]))
            return true;
    return false;
}

namespace {

// The ids of a file with one id a line; blank lines are skipped.
std::optional<int> ReadIdsFile(Cli& cli, const QString& fileName, QList<qint64>& ids)
{
    QFile file;
    bool opened = false;
    // A single dash reads the already open standard input, so no file name is set on this branch.
    if (fileName == QLatin1String("-")) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(fileName);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened)
        return cli.Fail(QString::fromUtf8("Datoteku %1 nije moguće otvoriti: %2.")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    int lineNumber = 0;
    while (!file.atEnd()) {
        // readLine keeps the line end; trimmed removes it, including the carriage return of
        // Windows files, so that only the digits reach Cli::Number.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (line.isEmpty())
            continue;
        // The first bad line ends the reading. The ids before it are already in the list, so the
        // caller has to stop on the returned code.
        const std::optional<qint64> id = Cli::Number(line, 1, LLONG_MAX);
        if (!id)
            return cli.Fail(QString::fromUtf8("Red %1 datoteke %2 nije broj naloga: %3")
                                .arg(lineNumber)
                                .arg(QDir::toNativeSeparators(fileName), line));
        ids << *id;
    }
    // A read error can end the loop just as the end of the file does. Without this check a
    // shortened list would be taken for the whole one.
    if (file.error() != QFileDevice::NoError)
        return cli.Fail(QString::fromUtf8("Datoteku %1 nije moguće pročitati: %2.")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return std::nullopt;
}

// Only the presence of an option counts here; ParseOrdersFilter judges its value later.
bool HasFilterOption(const CliArgs& args)
{
    for (const CliOption& option : OrdersFilterOptions())
        if (args.Has(option.names[0]))
            return true;
    return false;
}

// The ids of --ids or --ids-file, or (where the filter is allowed) of the list's filter: exactly
// one of these ways.
std::optional<int> ParseIds(Cli& cli, const CliArgs& args, bool filterAllowed, QList<qint64>& ids)
{
    const std::optional<QString> idsText = args.Value(QStringLiteral("ids"));
    const std::optional<QString> idsFile = args.Value(QStringLiteral("ids-file"));
    const bool filtered = filterAllowed && HasFilterOption(args);
    // --ids together with --kind makes 2 and no selection at all makes 0; both give the usage
    // text.
    const int ways = (idsText ? 1 : 0) + (idsFile ? 1 : 0) + (filtered ? 1 : 0);
    if (ways != 1)
        return cli.Usage();
    if (idsText) {
        const std::optional<QList<qint64>> parsed = Cli::Ids(*idsText);
        if (!parsed)
            return cli.Usage();
        // This way replaces the list, while the file and the filter append to it, so callers pass
        // an empty one.
        ids = *parsed;
        return std::nullopt;
    }
    if (idsFile)
        return idsFile->isEmpty() ? cli.Usage() : ReadIdsFile(cli, *idsFile, ids);
    // With exactly one way given and the two id options handled above, only the filter is left.
    OrdersFilter filter;
    if (const std::optional<int> refused = ParseOrdersFilter(cli, args, filter))
        return refused;
    // The ids keep the order of the list's rows. There may be none, and each command decides what
    // that means: CmdEnvelopes ends quietly, CmdPrintPdf prints the usage.
    for (const OrderListRow& row : ReadOrderListRows(cli.Db(), filter))
        ids << row.data.id;
    return std::nullopt;
}

} // namespace

std::optional<int> ParseIdList(Cli& cli, const CliArgs& args, QList<qint64>& ids)
{
    return ParseIds(cli, args, false, ids);
}

std::optional<int> ParseOrderSelection(Cli& cli, const CliArgs& args, QList<qint64>& ids)
{
    return ParseIds(cli, args, true, ids);
}
