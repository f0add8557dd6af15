/*
 * Holds the order list's rows in a vector and serves them to a view as a flat, read-only table
 * whose texts come from the OrderListRow helpers. Changes to the vector are wrapped in the
 * matching Qt notices, so that views stay in step with it. Look-ups by id go through a hash that
 * is rebuilt only when needed: changes that move rows just mark it invalid, and the next RowOfId
 * builds it again.
 */
#include "ui/orders/OrderListModel.h"

#include <algorithm>

// A valid parent means a cell, and cells have no children in a table.
int OrderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OrderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kOrderListColumnCount + 1;
}

Qt::Alignment OrderListModel::ColumnAlignment(int column)
{
    switch (column) {
    case kColumnSifPl:
    case kColumnDatum:
        return Qt::AlignCenter;
    case kColumnIznos:
    case kIdColumn:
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
        return index.column() == kIdColumn ? QString::number(Row(index.row()).data.id)
                                           : OrderListText(Row(index.row()), index.column());
    // The alignment is a Qt flags type, so it is wrapped with fromValue to travel in a QVariant.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ColumnAlignment(index.column()));
    return {};
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return section == kIdColumn ? QStringLiteral("ID") : OrderListCaption(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ColumnAlignment(section));
    return {};
}

// The reset makes views drop their selection and current row.
void OrderListModel::SetRows(std::vector<OrderListRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    idRowsValid_ = false;
    endResetModel();
}

void OrderListModel::AppendRow(OrderListRow row)
{
    // The new row's index equals the old count: with 5 rows it is inserted at 5.
    const int at = rowCount();
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    idRowsValid_ = false;
    endInsertRows();
}

// An index out of range is ignored. The id hash is not marked invalid, so the replacement must
// carry the same id as the row it replaces.
void OrderListModel::ReplaceRow(int row, OrderListRow replacement)
{
    if (row < 0 || row >= rowCount())
        return;
    replacement.number = rows_[static_cast<std::size_t>(row)].number;
    rows_[static_cast<std::size_t>(row)] = std::move(replacement);
    Q_EMIT dataChanged(index(row, 0), index(row, kIdColumn));
}

void OrderListModel::UpdateRows(const QList<qint64>& ids,
                                const std::function<void(OrderListRow&)>& change)
{
    // The range starts out empty, first past the end and last at -1, so last tells whether any row
    // was found. Ids that are not in the list are skipped. Changes in rows 7 and 2 give one notice
    // for rows 2 to 7, including the untouched ones between. The change function must leave the id
    // alone, as the hash stays in use.
    int first = rowCount();
    int last = -1;
    for (qint64 id : ids) {
        const int row = RowOfId(id);
        if (row < 0)
            continue;
        change(rows_[static_cast<std::size_t>(row)]);
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last >= 0)
        Q_EMIT dataChanged(index(first, 0), index(last, kIdColumn));
}

void OrderListModel::RemoveRows(std::vector<int> rows)
{
    // Sorting and dropping repeats is what lets neighbours be joined below. Indexes 7, 3, 4, 4
    // become 3, 4, 7 and then the runs 3-4 and 7-7; 7 is removed first, so 3-4 still point at the
    // right rows.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int r) { return r < 0 || r >= rowCount(); }),
               rows.end());
    if (rows.empty())
        return;
    idRowsValid_ = false;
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
        // Unlike the removal run by run, the reset costs the views their selection. The rows that
        // stay keep their order.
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
    // The sort is stable, so rows with equal ids keep their order. The id column has its own
    // comparison because it is not one of the list's own columns, which SortOrderListRows handles.
    if (column == kIdColumn)
        std::stable_sort(rows_.begin(), rows_.end(), [descending](const auto& a, const auto& b) {
            return descending ? a.data.id > b.data.id : a.data.id < b.data.id;
        });
    else
        SortOrderListRows(rows_, column, descending);
    idRowsValid_ = false;
    endResetModel();
}

// Filling runs from the bottom up and insert overwrites: if rows 5 and 2 share an id, 5 is stored
// first and then replaced by 2.
int OrderListModel::RowOfId(qint64 id) const
{
    if (!idRowsValid_) {
        idRows_.clear();
        idRows_.reserve(static_cast<qsizetype>(rows_.size()));
        // The first row of an id wins, as a search from the top would find it.
        for (std::size_t i = rows_.size(); i-- > 0;)
            idRows_.insert(rows_[i].data.id, static_cast<int>(i));
        idRowsValid_ = true;
    }
    return idRows_.value(id, -1);
}
