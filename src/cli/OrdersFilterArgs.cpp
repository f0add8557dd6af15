#include "cli/OrdersFilterArgs.h"

#include <climits>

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
