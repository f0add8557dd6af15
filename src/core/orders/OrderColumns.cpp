/*
 * Builds the comma-separated column fragments of SQL statements by walking kOrderColumns and
 * keeping the columns whose role is asked for. Names, parameters and assignments share that walk,
 * so a column list and a parameter list made from the same roles line up position by position.
 */
#include "core/orders/OrderColumns.h"

#include <QStringList>
#include <algorithm>

namespace {

// One text per column with one of the roles, in table order.
template <typename MakeText> QString JoinColumns(OrderColumnRoles roles, MakeText makeText)
{
    QStringList parts;
    for (const OrderTableColumn& column : kOrderColumns)
        if (OrderColumns::Has(roles, column.role))
            parts.append(makeText(QLatin1String(column.name)));
    return parts.join(QLatin1Char(','));
}

} // namespace

namespace OrderColumns {

bool Has(OrderColumnRoles roles, OrderColumnRole role)
{
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

QString Names(OrderColumnRoles roles, const QHash<QString, QString>& expressions)
{
    return JoinColumns(roles,
                       [&](QLatin1String name) { return expressions.value(name, QString(name)); });
}

// Without an expression a column x yields ":x", the name its caller must bind; an expression
// replaces the whole parameter, colon included.
QString Parameters(OrderColumnRoles roles, const QHash<QString, QString>& expressions)
{
    return JoinColumns(roles, [&](QLatin1String name) {
        return expressions.value(name, QLatin1Char(':') + name);
    });
}

QString Assignments(OrderColumnRoles roles)
{
    return JoinColumns(roles, [](QLatin1String name) { return name + QLatin1String("=:") + name; });
}

} // namespace OrderColumns
