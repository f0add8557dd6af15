// zornik-cli list / demo-data / status: the order list as the orders tab shows it,
// demonstration data, and the status change of selected orders.
#include "cli/Cli.h"
#include "cli/OrdersFilterArgs.h"
#include "core/data/ListQueries.h"
#include "core/data/LookupTables.h"
#include "core/domain/OrderKindStatus.h"
#include "core/orders/DeletedOrders.h"
#include "core/orders/DemoData.h"
#include "core/orders/DuplicateOrders.h"
#include "core/orders/GroupChange.h"
#include "core/orders/OrderListRow.h"
#include "core/orders/Templates.h"

#include <algorithm>
#include <climits>

int CmdList(Cli& cli, const CliArgs& args)
{
    OrdersFilter filter;
    if (const std::optional<int> refused = ParseOrdersFilter(cli, args, filter))
        return *refused;

    // The rows are kept in a vector because they are used twice, for the printed lines and for the
    // totals.
    const std::vector<OrderListRow> rows = ReadOrderListRows(cli.Db(), filter);
    for (const OrderListRow& row : rows) {
        QStringList texts;
        for (int column = 0; column < kOrderListColumnCount; ++column)
            texts << OrderListText(row, column);
        cli.out << texts.join(QLatin1Char('\t')) << '\n';
    }
    // The flags run parallel to rows, one true for each: ten rows give ten flags.
    cli.out << OrderListTotals(rows, std::vector<bool>(rows.size(), true)).ToText() << Qt::endl;
    return 0;
}

int CmdDemoData(Cli& cli, const CliArgs& args)
{
    const std::optional<QString> clients = args.Value(QStringLiteral("clients"));
    const std::optional<QString> orders = args.Value(QStringLiteral("orders"));
    // Both counts are required, since a missing option gives the same nullopt as a bad number.
    // Zero is accepted, so --clients 0 --orders 100 passes. The upper bound of ten million fits an
    // int, so the casts below lose nothing.
    const std::optional<qint64> clientCount =
        clients ? Cli::Number(*clients, 0, 10'000'000) : std::nullopt;
    const std::optional<qint64> orderCount =
        orders ? Cli::Number(*orders, 0, 10'000'000) : std::nullopt;
    const std::optional<QString> templateName = args.Value(QStringLiteral("template"));
    if (!clientCount || !orderCount)
        return cli.Usage();
    // The name is checked before FillDemoData, so that a bad one does not come to light only after
    // the demonstration data is written.
    if (templateName)
        CheckTemplateName(*templateName);
    DemoDataRequest request;
    request.clients = static_cast<int>(*clientCount);
    request.orders = static_cast<int>(*orderCount);
    const DemoDataResult result = FillDemoData(cli.Db(), request);
    cli.out << QStringLiteral("Upisano komitenata: %1, naloga: %2, šifara plaćanja: %3")
                   .arg(result.clients)
                   .arg(result.orders)
                   .arg(result.paymentCodes)
            << Qt::endl;
    // This step has to follow FillDemoData, as it picks its orders by reading the list from the
    // database.
    if (templateName) {
        // The first dated transfer orders in preparation, as a user would pick them in the list.
        OrdersFilter filter;
        filter.kindId = StoredValue(OrderKind::Transfer);
        filter.statusId = StoredValue(OrderStatus::Preparation);
        filter.firstDay = QDate(1900, 1, 1);
        filter.lastDay = QDate(2999, 12, 31);
        // At most five orders go into the template.
        filter.limit = 5;
        QList<qint64> ids;
        for (const OrderListRow& row : ReadOrderListRows(cli.Db(), filter))
            ids << row.data.id;
        // ids may be empty here, for example after --orders 0 on a database without matching
        // orders; the call is made all the same, and the printed name and count are those it
        // returns.
        const TemplateSaveResult saved = SaveOrdersToTemplate(cli.Db(), 0, *templateName, ids);
        cli.out << QString::fromUtf8("Šablon \"%1\": naloga %2").arg(saved.naziv).arg(saved.count)
                << Qt::endl;
    }
    return 0;
}

int CmdStatus(Cli& cli, const CliArgs& args)
{
    const std::optional<QString> toText = args.Value(QStringLiteral("to"));
    // Zero stands for "no usable status": a missing --to, a text that is no number and a value out
    // of range all end as 0, which cannot clash with a real choice because the accepted range
    // starts at 1.
    const qint64 statusId = toText ? Cli::Number(*toText, 1, INT_MAX).value_or(0) : 0;
    if (statusId == 0)
        return cli.Usage();
    QList<qint64> ids;
    // Only --ids and --ids-file can choose the orders here; the list's filter is not a way to
    // select them for a status change.
    if (const std::optional<int> refused = ParseIdList(cli, args, ids))
        return *refused;
    // An ids file of nothing but blank lines parses well and gives an empty list, which is caught
    // here.
    if (ids.isEmpty())
        return cli.Fail(QStringLiteral("Nema izabranih naloga."));

    // The status is looked up before the change, both to refuse an unknown id and to have its
    // naziv for the message. The iterator points into statuses, so that list must live until the
    // message is printed.
    const QList<LookupRow> statuses = ReadStatuses(cli.Db());
    const auto status = std::find_if(statuses.begin(), statuses.end(),
                                     [&](const LookupRow& row) { return row.id == statusId; });
    if (status == statuses.end())
        return cli.Fail(QStringLiteral("Status %1 ne postoji.").arg(statusId));
    SetOrdersStatus(cli.Db(), statusId, ids);
    cli.out << QStringLiteral("Nalozi su promenili status u \"%1\"").arg(status->naziv) << Qt::endl;
    return 0;
}

// The orders come from --ids alone; a missing, unreadable or empty list gives the usage text. The
// number printed is the one RestoreOrders returns, not the number of ids given.
int CmdRestore(Cli& cli, const CliArgs& args)
{
    const std::optional<QString> idsText = args.Value(QStringLiteral("ids"));
    const std::optional<QList<qint64>> ids = idsText ? Cli::Ids(*idsText) : std::nullopt;
    if (!ids || ids->isEmpty())
        return cli.Usage();
    cli.out << QStringLiteral("Vraćeno naloga: %1").arg(RestoreOrders(cli.Db(), *ids)) << Qt::endl;
    return 0;
}

// No option is read, so the arguments have no name. Finding no duplicates is a normal result: a
// line says so and the exit code is 0, as it is when groups are listed.
int CmdDuplicates(Cli& cli, const CliArgs&)
{
    const std::vector<DuplicateGroup> groups = FindDuplicateGroups(cli.Db(), QDate::currentDate());
    if (groups.empty())
        cli.out << QStringLiteral("Nema mogućih duplih naloga.") << Qt::endl;
    for (const DuplicateGroup& group : groups)
        cli.out << DuplicateGroupText(group) << Qt::endl;
    return 0;
}
