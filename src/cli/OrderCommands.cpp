// zornik-cli list / demo-data / status: the order list as the orders tab shows it,
// demonstration data, and the status change of selected orders.
#include "cli/Cli.h"
#include "cli/OrdersFilterArgs.h"
#include "core/data/ListQueries.h"
#include "core/data/LookupTables.h"
#include "core/orders/DemoData.h"
#include "core/orders/GroupChange.h"
#include "core/orders/OrderListRow.h"

#include <algorithm>
#include <climits>

int CmdList(Cli& cli, const QStringList& args)
{
    const QString synopsis = QStringLiteral("list ") + OrdersFilterSynopsis();
    OrdersFilter filter;
    if (const std::optional<int> refused = ParseOrdersFilter(cli, args, synopsis, filter))
        return *refused;

    const std::vector<OrderListRow> rows = ReadOrderListRows(cli.Db(), filter);
    for (const OrderListRow& row : rows) {
        QStringList texts;
        for (int column = 0; column < kOrderListColumnCount; ++column)
            texts << OrderListText(row, column);
        cli.out << texts.join(QLatin1Char('\t')) << '\n';
    }
    cli.out << OrderListTotals(rows, std::vector<bool>(rows.size(), true)).ToText() << Qt::endl;
    return 0;
}

int CmdDemoData(Cli& cli, const QStringList& args)
{
    const QString synopsis = QStringLiteral("demo-data --clients N --orders M");
    DemoDataRequest request;
    bool hasClients = false;
    bool hasOrders = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& flag = args[i];
        QString value;
        qint64 number = 0;
        if (!TakeValue(args, i, value) || !ToInteger(value, number, 0, 10'000'000))
            return cli.Usage(synopsis);
        if (flag == QLatin1String("--clients")) {
            request.clients = static_cast<int>(number);
            hasClients = true;
        } else if (flag == QLatin1String("--orders")) {
            request.orders = static_cast<int>(number);
            hasOrders = true;
        } else {
            return cli.Usage(synopsis);
        }
    }
    if (!hasClients || !hasOrders)
        return cli.Usage(synopsis);
    const DemoDataResult result = FillDemoData(cli.Db(), request);
    cli.out << QStringLiteral("Upisano komitenata: %1, naloga: %2, šifara plaćanja: %3")
                   .arg(result.clients)
                   .arg(result.orders)
                   .arg(result.paymentCodes)
            << Qt::endl;
    return 0;
}

int CmdStatus(Cli& cli, const QStringList& arguments)
{
    const QString synopsis = QStringLiteral("status --ids LISTA --to STATUS");
    QStringList args = arguments;
    const std::optional<QString> idsText = Cli::TakeOption(args, QStringLiteral("--ids"));
    const std::optional<QString> toText = Cli::TakeOption(args, QStringLiteral("--to"));
    if (!args.isEmpty() || !idsText || !toText)
        return cli.Usage(synopsis);
    const std::optional<QList<qint64>> ids = Cli::Ids(*idsText);
    const std::optional<qint64> statusId = Cli::Number(*toText, 1, INT_MAX);
    if (!ids || ids->isEmpty() || !statusId)
        return cli.Usage(synopsis);

    const QList<LookupRow> statuses = ReadStatuses(cli.Db());
    const auto status = std::find_if(statuses.begin(), statuses.end(),
                                     [&](const LookupRow& row) { return row.id == *statusId; });
    if (status == statuses.end())
        return cli.Fail(QStringLiteral("Status %1 ne postoji.").arg(*statusId));
    SetOrdersStatus(cli.Db(), *statusId, *ids);
    cli.out << QStringLiteral("Nalozi su promenili status u \"%1\"").arg(status->naziv) << Qt::endl;
    return 0;
}
