#include "ui/orders/OrderListModel.h"

#include <algorithm>

int OrderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OrderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kOrderListColumnCount;
}

Qt::Alignment OrderListModel::ColumnAlignment(int column)
{
    switch (column) {
    case kColumnSifPl:
    case kColumnDatum:
        return Qt::AlignCenter;
    case kColumnIznos:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return OrderListText(Row(index.row()), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ColumnAlignment(index.column()));
    return {};
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return OrderListCaption(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ColumnAlignment(section));
    return {};
}

void OrderListModel::SetRows(std::vector<OrderListRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void OrderListModel::AppendRow(OrderListRow row)
{
    const int at = rowCount();
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void OrderListModel::ReplaceRow(int row, OrderListRow replacement)
{
    if (row < 0 || row >= rowCount())
        return;
    replacement.number = rows_[static_cast<std::size_t>(row)].number;
    rows_[static_cast<std::size_t>(row)] = std::move(replacement);
    Q_EMIT dataChanged(index(row, 0), index(row, kOrderListColumnCount - 1));
}

void OrderListModel::RemoveRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int r) { return r < 0 || r >= rowCount(); }),
               rows.end());
    if (rows.empty())
        return;
    // Runs of neighbouring rows, last first, so that earlier indexes stay valid.
    std::vector<std::pair<int, int>> runs;
    for (int r : rows) {
        if (!runs.empty() && runs.back().second + 1 == r)
            runs.back().second = r;
        else
            runs.emplace_back(r, r);
    }
    // Many scattered rows are cheaper to drop in one pass than run by run.
    if (runs.size() > 64) {
        beginResetModel();
        std::vector<bool> drop(rows_.size(), false);
        for (int r : rows)
            drop[static_cast<std::size_t>(r)] = true;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (!drop[i])
                rows_[kept++] = std::move(rows_[i]);
        rows_.resize(kept);
        endResetModel();
        return;
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows({}, run->first, run->second);
        rows_.erase(rows_.begin() + run->first, rows_.begin() + run->second + 1);
        endRemoveRows();
    }
}

void OrderListModel::Sort(int column, bool descending)
{
    beginResetModel();
    SortOrderListRows(rows_, column, descending);
    endResetModel();
}

int OrderListModel::RowOfId(qint64 id) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].data.id == id)
            return static_cast<int>(i);
    return -1;
}
