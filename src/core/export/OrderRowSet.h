#pragma once
// A query result held in memory for the export: the column names as the query reports them and
// every row's values with their stored types (null, integer, real or text), in query order.
#include <QList>
#include <QStringList>
#include <QVariant>
#include <array>

class Statement;

// The columns of nalozi that the export reads, by their names.
enum class OrderColumn {
    id,
    platilac,
    primalac,
    sif_pl,
    opis,
    valuta,
    iznos,
    mod_1,
    poz_1,
    rn_pl,
    mod_2,
    poz_2,
    rn_pr,
    datum,
    d_valute,
    hitno
};
inline constexpr int kOrderColumnCount = static_cast<int>(OrderColumn::hitno) + 1;

class OrderRowSet {
public:
    OrderRowSet() : OrderRowSet(QStringList(), QList<QVariantList>()) {}
    OrderRowSet(QStringList columns, QList<QVariantList> rows);
    // Steps the statement to its end and keeps every row.
    static OrderRowSet Read(Statement& statement);

    const QStringList& Columns() const { return columns_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The index of a column, names compared ignoring case; -1 when there is none.
    int ColumnIndex(const QString& name) const;
    int ColumnIndex(OrderColumn column) const { return orderColumns_[static_cast<int>(column)]; }
    static QString ColumnName(OrderColumn column);
    const QVariant& Value(int row, int column) const { return rows_.at(row).at(column); }

private:
    QStringList columns_;
    std::array<int, kOrderColumnCount> orderColumns_{};
    QList<QVariantList> rows_;
};
