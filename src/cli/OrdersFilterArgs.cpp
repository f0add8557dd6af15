#include "cli/OrdersFilterArgs.h"

#include "core/orders/OrderListRow.h"

#include <QFile>
#include <climits>
#include <cstdio>

bool TakeValue(const QStringList& args, qsizetype& i, QString& value)
{
    if (i + 1 >= args.size())
        return false;
    value = args[++i];
    return true;
}

bool ToInteger(const QString& text, qint64& value, qint64 min, qint64 max)
{
    const std::optional<qint64> number = Cli::Number(text, min, max);
    value = number.value_or(0);
    return number.has_value();
}

QString OrdersFilterSynopsis()
{
    return QStringLiteral("--kind K --status S [--no-date | --from GGGG-MM-DD --to GGGG-MM-DD] "
                          "[--search TEKST] [--limit N]");
}

std::optional<int> ParseOrdersFilter(Cli& cli, const QStringList& args, const QString& synopsis,
                                     OrdersFilter& filter)
{
    bool hasKind = false;
    bool hasStatus = false;
    QString from;
    QString to;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& flag = args[i];
        QString value;
        qint64 number = 0;
        if (flag == QLatin1String("--no-date")) {
            filter.withoutDate = true;
        } else if (!TakeValue(args, i, value)) {
            return cli.Usage(synopsis);
        } else if (flag == QLatin1String("--kind") && ToInteger(value, number, 1, INT_MAX)) {
            filter.kindId = number;
            hasKind = true;
        } else if (flag == QLatin1String("--status") && ToInteger(value, number, 1, INT_MAX)) {
            filter.statusId = number;
            hasStatus = true;
        } else if (flag == QLatin1String("--from")) {
            from = value;
        } else if (flag == QLatin1String("--to")) {
            to = value;
        } else if (flag == QLatin1String("--search")) {
            filter.search = value;
        } else if (flag == QLatin1String("--limit") && ToInteger(value, number, -1, INT_MAX)) {
            filter.limit = static_cast<int>(number);
        } else {
            return cli.Usage(synopsis);
        }
    }
    if (!hasKind || !hasStatus || (filter.withoutDate && (!from.isEmpty() || !to.isEmpty())) ||
        from.isEmpty() != to.isEmpty())
        return cli.Usage(synopsis);
    // Without a range the list's own start-up range: 1 January of this year to today.
    const QDate today = QDate::currentDate();
    filter.firstDay = from.isEmpty() ? QDate(today.year(), 1, 1)
                                     : QDate::fromString(from, QStringLiteral("yyyy-MM-dd"));
    filter.lastDay = to.isEmpty() ? today : QDate::fromString(to, QStringLiteral("yyyy-MM-dd"));
    if (!filter.withoutDate && (!filter.firstDay.isValid() || !filter.lastDay.isValid()))
        return cli.Fail(QStringLiteral("Datum mora imati oblik GGGG-MM-DD."));
    return std::nullopt;
}

QString OrderSelectionSynopsis()
{
    return QStringLiteral("(--ids LISTA | --ids-file DATOTEKA | ") + OrdersFilterSynopsis() +
           QLatin1Char(')');
}

namespace {

// Moves the filter's options with their values from args to filterArgs; false when one lacks
// its value.
bool TakeFilterOptions(QStringList& args, QStringList& filterArgs)
{
    static const QStringList kWithValue = {QStringLiteral("--kind"),   QStringLiteral("--status"),
                                           QStringLiteral("--from"),   QStringLiteral("--to"),
                                           QStringLiteral("--search"), QStringLiteral("--limit")};
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--no-date")) {
            filterArgs << args[i];
        } else if (kWithValue.contains(args[i])) {
            if (i + 1 >= args.size())
                return false;
            filterArgs << args[i] << args[i + 1];
            ++i;
        } else {
            rest << args[i];
        }
    }
    args = rest;
    return true;
}

// The ids of a file with one id a line; blank lines are skipped.
std::optional<int> ReadIdsFile(Cli& cli, const QString& fileName, QList<qint64>& ids)
{
    QFile file;
    bool opened = false;
    if (fileName == QLatin1String("-")) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(fileName);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened)
        return cli.Fail(QString::fromUtf8("Datoteku %1 nije moguće otvoriti: %2.")
                            .arg(fileName, file.errorString()));
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (line.isEmpty())
            continue;
        const std::optional<qint64> id = Cli::Number(line, 1, LLONG_MAX);
        if (!id)
            return cli.Fail(QString::fromUtf8("Red %1 datoteke %2 nije broj naloga: %3")
                                .arg(lineNumber)
                                .arg(fileName, line));
        ids << *id;
    }
    if (file.error() != QFileDevice::NoError)
        return cli.Fail(QString::fromUtf8("Datoteku %1 nije moguće pročitati: %2.")
                            .arg(fileName, file.errorString()));
    return std::nullopt;
}

} // namespace

std::optional<int> ParseOrderSelection(Cli& cli, QStringList& args, const QString& synopsis,
                                       QList<qint64>& ids)
{
    const std::optional<QString> idsText = Cli::TakeOption(args, QStringLiteral("--ids"));
    const std::optional<QString> idsFile = Cli::TakeOption(args, QStringLiteral("--ids-file"));
    QStringList filterArgs;
    if (!TakeFilterOptions(args, filterArgs))
        return cli.Usage(synopsis);
    const int ways = (idsText ? 1 : 0) + (idsFile ? 1 : 0) + (filterArgs.isEmpty() ? 0 : 1);
    if (ways != 1)
        return cli.Usage(synopsis);
    if (idsText) {
        const std::optional<QList<qint64>> parsed = Cli::Ids(*idsText);
        if (!parsed)
            return cli.Usage(synopsis);
        ids = *parsed;
        return std::nullopt;
    }
    if (idsFile)
        return idsFile->isEmpty() ? cli.Usage(synopsis) : ReadIdsFile(cli, *idsFile, ids);
    OrdersFilter filter;
    if (const std::optional<int> refused = ParseOrdersFilter(cli, filterArgs, synopsis, filter))
        return refused;
    for (const OrderListRow& row : ReadOrderListRows(cli.Db(), filter))
        ids << row.data.id;
    return std::nullopt;
}
