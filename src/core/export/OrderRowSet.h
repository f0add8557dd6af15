#pragma once
// A query result held in memory for the export: the column names as the query reports them and
// every row's values with their stored types (null, integer, real or text), in query order.
#include <QList>
#include <QStringList>
#include <QVariant>

class Statement;

class OrderRowSet {
public:
    OrderRowSet() = default;
    OrderRowSet(QStringList columns, QList<QVariantList> rows);
    // Steps the statement to its end and keeps every row.
    static OrderRowSet Read(Statement& statement);

    const QStringList& Columns() const { return columns_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The index of a column, names compared ignoring case; -1 when there is none.
    int ColumnIndex(const QString& name) const;
    const QVariant& Value(int row, int column) const { return rows_.at(row).at(column); }

private:
    QStringList columns_;
    QList<QVariantList> rows_;
};
