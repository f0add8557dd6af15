/*
 * Builds the comma-joined column lists that SQL statements are put together from, by filtering
 * kOrderColumns by role. The three public builders share JoinColumns and differ only in the text
 * they make for a column, so names and parameters asked for with the same roles line up position
 * by position, as an INSERT needs.
 */
#include "core/domain/OrderColumns.h"

#include <QStringList>
#include <algorithm>

namespace {

// One text per column with one of the roles, in table order; a column with an expression gives
// that instead.
template <typename MakeText>
QString JoinColumns(OrderColumnRoles roles, OrderColumnExpressions expressions, MakeText makeText)
{
    QStringList parts;
    for (const OrderTableColumn& column : kOrderColumns) {
        if (!OrderColumns::Has(roles, column.role))
            continue;
        // The search is by field, so the order of the expressions does not matter; one for a
        // column outside the roles is never looked up.
        const auto expression =
            std::find_if(expressions.begin(), expressions.end(),
                         [&](const auto& entry) { return entry.first == column.field; });
        parts.append(expression != expressions.end() ? expression->second
                                                     : makeText(QLatin1String(column.name)));
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

namespace OrderColumns {

bool Has(OrderColumnRoles roles, OrderColumnRole role)
{
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

QString Names(OrderColumnRoles roles, OrderColumnExpressions expressions)
{
    return JoinColumns(roles, expressions, [](QLatin1String name) { return QString(name); });
}

QString Parameters(OrderColumnRoles roles, OrderColumnExpressions expressions)
{
    return JoinColumns(roles, expressions,
                       [](QLatin1String name) { return QLatin1Char(':') + name; });
}

QString Assignments(OrderColumnRoles roles)
{
    return JoinColumns(roles, {},
                       [](QLatin1String name) { return name + QLatin1String("=:") + name; });
}

} // namespace OrderColumns
