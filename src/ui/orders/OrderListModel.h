#pragma once
// The rows of ListaNalogPrenos: each keeps its OrderListData data and shows the seven columns with
// their alignment, and after them the order's id ("ID"), the number messages name an order by.
// Rows are added, replaced and removed in place between two loads.
#include "core/orders/OrderListRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <functional>
#include <utility>
#include <vector>

class OrderListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static Qt::Alignment ColumnAlignment(int column);
    // The column of the order's id, after the list's own columns.
    static constexpr int kIdColumn = kOrderListColumnCount;

    void SetRows(std::vector<OrderListRow> rows);
    void AppendRow(OrderListRow row);
    // Keeps the row's running number.
    void ReplaceRow(int row, OrderListRow replacement);
    // Changes the rows showing these orders in place, with one change notice.
    void UpdateRows(const QList<qint64>& ids, const std::function<void(OrderListRow&)>& change);
    // Removes the rows with these indexes (any order, duplicates ignored).
    void RemoveRows(std::vector<int> rows);
    void Sort(int column, bool descending);

    const std::vector<OrderListRow>& Rows() const { return rows_; }
    const OrderListRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // The row showing this order, or -1.
    int RowOfId(qint64 id) const;

private:
    std::vector<OrderListRow> rows_;
    // id -> row index, built on the first look-up after the rows were added, removed or sorted.
    mutable QHash<qint64, int> idRows_;
    mutable bool idRowsValid_ = false;
};
