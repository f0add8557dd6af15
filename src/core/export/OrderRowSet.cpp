#include "core/export/OrderRowSet.h"

#include "core/data/Database.h"

OrderRowSet::OrderRowSet(QStringList columns, QList<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
}

OrderRowSet OrderRowSet::Read(Statement& statement)
{
    QStringList columns;
    for (int i = 0; i < statement.ColumnCount(); ++i)
        columns << statement.ColumnName(i);
    QList<QVariantList> rows;
    while (statement.Next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << statement.Value(i);
        rows << row;
    }
    return OrderRowSet(std::move(columns), std::move(rows));
}

int OrderRowSet::ColumnIndex(const QString& name) const
{
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}
