#pragma once
// Orders written straight into a test database, exactly as given, with the columns of the
// program's own column list.
#include "core/data/Database.h"
#include "core/domain/OrderColumns.h"

#include <QStringList>
#include <QVariantMap>
#include <stdexcept>
#include <utility>
#include <vector>

namespace test {

// Stored values by column. A column left out keeps the table's default (NULL; id_statusa 1,
// obrisan 0); a null QVariant stores NULL, a text stays text, a number a number.
using StoredOrder = std::initializer_list<std::pair<OrderField, QVariant>>;

// Inserts the values, given in table order, as one row of nalozi and returns its id.
inline qint64 InsertStoredColumns(Database& db,
                                  const std::vector<std::pair<const char*, QVariant>>& values)
{
    QStringList names;
    QStringList parameters;
    for (const auto& [name, value] : values) {
        names.append(QLatin1String(name));
        parameters.append(QLatin1Char(':') + QLatin1String(name));
    }
    Statement insert =
        db.Prepare(QStringLiteral("INSERT INTO nalozi (%1) VALUES (%2)")
                       .arg(names.join(QLatin1Char(',')), parameters.join(QLatin1Char(','))));
    for (const auto& [name, value] : values)
        insert.BindValue((QByteArray(":") + name).constData(), value);
    insert.Execute();
    return db.LastInsertId();
}

// Inserts one order into nalozi and returns its id.
inline qint64 InsertStoredOrder(Database& db, StoredOrder values)
{
    std::vector<std::pair<const char*, QVariant>> columns;
    for (const OrderTableColumn& column : kOrderColumns)
        for (const auto& [field, value] : values)
            if (field == column.field)
                columns.emplace_back(column.name, value);
    return InsertStoredColumns(db, columns);
}

// Orders given as rows of values for the same columns, like the rows of one INSERT … VALUES.
inline void InsertStoredOrders(Database& db, std::initializer_list<OrderField> fields,
                               std::initializer_list<QVariantList> rows)
{
    for (const QVariantList& row : rows) {
        if (row.size() != static_cast<qsizetype>(fields.size()))
            throw std::invalid_argument("a stored order has a value for each of its columns");
        std::vector<std::pair<const char*, QVariant>> columns;
        qsizetype i = 0;
        for (const OrderField field : fields)
            columns.emplace_back(OrderColumnName(field), row[i++]);
        InsertStoredColumns(db, columns);
    }
}

// The same with the values by column name; a name that is no column of an order is refused.
inline qint64 InsertStoredOrder(Database& db, const QVariantMap& values)
{
    std::vector<std::pair<const char*, QVariant>> columns;
    for (const OrderTableColumn& column : kOrderColumns)
        if (values.contains(QLatin1String(column.name)))
            columns.emplace_back(column.name, values.value(QLatin1String(column.name)));
    if (columns.size() != static_cast<std::size_t>(values.size()))
        throw std::invalid_argument("a stored order names a column nalozi does not have");
    return InsertStoredColumns(db, columns);
}

} // namespace test
