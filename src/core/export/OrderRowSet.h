#pragma once
// A query result for the export: the column names as the query reports them and every row's
// values with their stored types (null, integer, real or text), in query order. Either held in
// memory, or read from the database as it is walked: only the current row is kept, and a walk
// that goes back to an earlier row runs the statement again (each pass reads rows in order).
#include <QList>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Database;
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
    OrderRowSet(OrderRowSet&&) noexcept;
    ~OrderRowSet();
    // Steps the statement to its end and keeps every row.
    static OrderRowSet Read(Statement& statement);
    // The rows of a query, read as they are walked; the count, when asked for, comes from one
    // count(*) of the same query. The database must not change while the set is walked (hold a
    // transaction).
    static OrderRowSet Stream(Database& db, const QString& sql);

    const QStringList& Columns() const { return columns_; }
    int RowCount() const;
    // Whether there is a row at this index; a walk that needs no count asks this instead.
    bool HasRow(int row) const;
    // The index of a column, names compared ignoring case; -1 when there is none.
    int ColumnIndex(const QString& name) const;
    int ColumnIndex(OrderColumn column) const { return orderColumns_[static_cast<int>(column)]; }
    static QString ColumnName(OrderColumn column);
    // The reference lasts until a value of another row is asked for.
    const QVariant& Value(int row, int column) const;

private:
    void FindOrderColumns();
    void StepTo(int row) const;
    bool Advance(int row) const;

    QStringList columns_;
    std::array<int, kOrderColumnCount> orderColumns_{};
    QList<QVariantList> rows_;
    // The streamed form: the statement, the number of its rows and the row it stands on.
    mutable std::unique_ptr<Statement> statement_;
    Database* db_ = nullptr;
    QString sql_;
    mutable std::optional<int> streamedCount_;
    mutable int current_ = -1;
    mutable QVariantList currentRow_;
    mutable std::vector<bool> loaded_;
};
