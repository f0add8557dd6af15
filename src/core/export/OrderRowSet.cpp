/*
 * Gives the export one way to read query results, whether the rows sit in memory or come from a
 * live statement; statement_ being null marks the in-memory form, and each accessor branches on
 * it. In the streamed form HasRow and Value both go through Advance, which moves the statement
 * forward, or resets it when an earlier row is wanted. The accessors are const yet move this
 * shared cursor through mutable members, so two interleaved walks over one set would keep
 * restarting each other. Column positions are looked up once, when a set is built.
 */
#include "core/export/OrderRowSet.h"

#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/domain/OrderColumns.h"

OrderRowSet::OrderRowSet(QStringList columns, QList<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
    FindOrderColumns();
}

// Defaulted here because the header only declares Statement, and destroying the unique_ptr that
// holds it needs the complete type.
OrderRowSet::OrderRowSet(OrderRowSet&&) noexcept = default;
OrderRowSet::~OrderRowSet() = default;

void OrderRowSet::FindOrderColumns()
{
    // Every value of an order is read by its column: find each one once.
    for (int c = 0; c < kOrderColumnCount; ++c)
        orderColumns_[c] = ColumnIndex(ColumnName(static_cast<OrderColumn>(c)));
}

// The set keeps a pointer to db for the later count, so db must outlive it. No row is stepped
// here; the first HasRow or Value does that.
OrderRowSet OrderRowSet::Stream(Database& db, const QString& sql)
{
    OrderRowSet set;
    set.db_ = &db;
    set.sql_ = sql;
    set.statement_ = std::make_unique<Statement>(db, sql);
    for (int i = 0; i < set.statement_->ColumnCount(); ++i)
        set.columns_ << set.statement_->ColumnName(i);
    // The default constructor already ran this on an empty column list and found -1 everywhere, so
    // it must run again once the names are known.
    set.FindOrderColumns();
    return set;
}

int OrderRowSet::RowCount() const
{
    if (!statement_)
        return static_cast<int>(rows_.size());
    // The count uses a statement of its own, so the walk keeps its place. The query is placed
    // inside parentheses and must therefore be valid as a subquery.
    if (!streamedCount_) {
        Statement count = db_->Prepare(QStringLiteral("SELECT count(*) FROM (%1)").arg(sql_));
        count.Next();
        streamedCount_ = static_cast<int>(count.Integer(0));
    }
    return *streamedCount_;
}

bool OrderRowSet::HasRow(int row) const
{
    // Without this test -1 would equal the initial current_, and Advance would report a row before
    // any was read.
    if (row < 0)
        return false;
    if (!statement_)
        return row < static_cast<int>(rows_.size());
    return Advance(row);
}

const QVariant& OrderRowSet::Value(int row, int column) const
{
    if (!statement_)
        return rows_.at(row).at(column);
    StepTo(row);
    // Each value is read from the statement when first asked for: a pass that needs only a few
    // columns converts only those.
    if (!loaded_.at(column)) {
        currentRow_[column] = statement_->Value(column);
        loaded_[column] = true;
    }
    return currentRow_.at(column);
}

void OrderRowSet::StepTo(int row) const
{
    if (!Advance(row))
        throw ZornikError(QStringLiteral("Nalozi za izvoz su se promenili tokom izvoza."));
}

// With three rows and current_ at 2, Advance(3) gets no row, resets the statement and returns
// false; a following Advance(0) then runs the query from its start.
bool OrderRowSet::Advance(int row) const
{
    if (row == current_)
        return true;
    if (row < current_) {
        statement_->Reset();
        current_ = -1;
    }
    while (current_ < row) {
        if (!statement_->Next()) {
            // Past the end: the next walk starts the statement again.
            statement_->Reset();
            current_ = -1;
            return false;
        }
        ++current_;
        // Values of the previous row stay in currentRow_, so clearing these flags is what keeps
        // Value from returning them for the new row.
        loaded_.assign(static_cast<std::size_t>(columns_.size()), false);
    }
    currentRow_.resize(columns_.size());
    return true;
}

QString OrderRowSet::ColumnName(OrderColumn column)
{
    // The export's columns in the order of OrderColumn; their names come from the column list.
    static constexpr OrderField kFields[] = {OrderField::Id,
                                             OrderField::Payer,
                                             OrderField::Recipient,
                                             OrderField::PaymentCode,
                                             OrderField::Purpose,
                                             OrderField::Currency,
                                             OrderField::Amount,
                                             OrderField::DebitModel,
                                             OrderField::DebitReference,
                                             OrderField::PayerAccount,
                                             OrderField::CreditModel,
                                             OrderField::CreditReference,
                                             OrderField::RecipientAccount,
                                             OrderField::IssueDate,
                                             OrderField::ValueDate,
                                             OrderField::Urgent};
    // This checks the number of entries, not their order: iznos is 6 in OrderColumn, so Amount
    // must stay at index 6 here.
    static_assert(std::size(kFields) == kOrderColumnCount);
    return QString::fromLatin1(OrderColumnName(kFields[static_cast<int>(column)]));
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

// When a query reports the same name twice, the first column wins.
int OrderRowSet::ColumnIndex(const QString& name) const
{
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}
