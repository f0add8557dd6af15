#include "core/export/OrderRowSet.h"

#include "core/data/Database.h"

OrderRowSet::OrderRowSet(QStringList columns, QList<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
    // Every value of an order is read by its column: find each one once.
    for (int c = 0; c < kOrderColumnCount; ++c)
        orderColumns_[c] = ColumnIndex(ColumnName(static_cast<OrderColumn>(c)));
}

QString OrderRowSet::ColumnName(OrderColumn column)
{
    static const char* const kNames[] = {
        "id",    "platilac", "primalac", "sif_pl", "opis",  "valuta", "iznos",    "mod_1",
        "poz_1", "rn_pl",    "mod_2",    "poz_2",  "rn_pr", "datum",  "d_valute", "hitno"};
    static_assert(std::size(kNames) == kOrderColumnCount);
    return QString::fromLatin1(kNames[static_cast<int>(column)]);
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
