/*
 * Turns stored orders into list rows and then works on those rows: patching them after a group
 * change, giving their texts, sorting and summing. Rows come from ReadOrderListRows or
 * MakeOrderListRow, which both round the amount to cents, so display, sorting and totals use the
 * same value. ReadOrderListRows alone sets the damaged flag, which the text and the totals check
 * before they use the amount. Text columns are sorted by what OrderListText shows, not by the
 * stored text.
 */
#include "core/orders/OrderListRow.h"

#include "core/data/StoredDate.h"
#include "core/orders/OrderRow.h"
#include "core/orders/SerbianCollation.h"
#include "core/orders/ThreeLineText.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace {

// The stored amount as money; false, with a zero amount, when it is beyond the money range or
// a text that is no number (written by another program).
bool ReadListAmount(const Statement& query, int column, Money& amount)
{
    const QVariant stored = query.Value(column);
    amount = Money();
    if (stored.typeId() == QMetaType::QString)
        return false;
    try {
        // The assignment happens only when conversion and rounding both succeed, so a
        // MoneyRangeError leaves the zero set above.
        amount = RoundAmount(Money::FromDouble(stored.toDouble()));
    } catch (const MoneyRangeError&) {
        return false;
    }
    return true;
}

std::optional<QDate> DateOf(const QVariant& stored)
{
    return StoredDate::DateFromStored(stored);
}

// Unlike ReadListAmount, this lets a MoneyRangeError through to the caller. An invalid value
// converts to 0.
Money RoundedAmount(const QVariant& stored)
{
    return RoundAmount(Money::FromDouble(stored.toDouble()));
}

// Sorts the rows by a key computed once per row; stable, so equal rows keep their order.
template <typename Key, typename MakeKey, typename Less>
void SortByKey(std::vector<OrderListRow>& rows, bool descending, MakeKey makeKey, Less less)
{
    // Keys and indices both refer to the original places of the rows. The sort moves only the
    // indices, so no row may be moved before it has finished.
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const OrderListRow& row : rows)
        keys.push_back(makeKey(row));
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Descending swaps the operands instead of reversing the result, which keeps equal rows in
        // order. Keys 5, 7, 5 at places 0, 1, 2 give the order 1, 0, 2; reversing the ascending
        // order 0, 2, 1 would give 1, 2, 0.
        return descending ? less(keys[b], keys[a]) : less(keys[a], keys[b]);
    });
    std::vector<OrderListRow> sorted;
    sorted.reserve(rows.size());
    // Each index occurs exactly once in the order, so no row is moved from twice.
    for (std::size_t index : order)
        sorted.push_back(std::move(rows[index]));
    rows = std::move(sorted);
}

// std::less compares number keys by value and collation keys element by element, where a key that
// is the beginning of a longer one sorts first.
template <typename Key, typename MakeKey>
void SortByValue(std::vector<OrderListRow>& rows, bool descending, MakeKey makeKey)
{
    SortByKey<Key>(rows, descending, makeKey, std::less<Key>());
}

} // namespace

std::vector<OrderListRow> ReadOrderListRows(Database& db, const OrdersFilter& filter)
{
    Statement query = PrepareOrdersQuery(db, filter);
    const int id = query.Column("id");
    const int kind = query.Column("id_vrste");
    const int currency = query.Column("valuta");
    const int amount = query.Column("iznos");
    const int payer = query.Column("platilac");
    const int recipient = query.Column("primalac");
    const int code = query.Column("sif_pl");
    const int date = query.Column("datum");

    // Many orders share a date: each stored value is converted once.
    std::unordered_map<double, std::optional<QDate>> dates;
    std::vector<OrderListRow> rows;
    while (query.Next()) {
        OrderListRow row;
        row.data.id = query.Integer(id);
        row.data.id_vrste = query.Integer(kind);
        row.data.valuta = query.Text(currency);
        row.damaged = !ReadListAmount(query, amount, row.data.iznos);
        // Taken before the row is appended: the vector is still empty for the first row, which
        // therefore gets 1.
        row.number = static_cast<int>(rows.size()) + 1;
        row.platilac = query.Text(payer);
        row.primalac = query.Text(recipient);
        row.sifPl = query.Integer(code);
        const QVariant stored = query.Value(date);
        // Numeric dates go through the map, with integers and reals sharing one key type. A number
        // that gives no date is remembered as well. Other stored forms, such as texts, have no
        // numeric key and are converted each time.
        if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::LongLong) {
            const double number = stored.toDouble();
            auto known = dates.find(number);
            if (known == dates.end())
                known = dates.emplace(number, DateOf(stored)).first;
            row.datum = known->second;
        } else {
            row.datum = DateOf(stored);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Never marks the row damaged: an amount beyond the money range raises MoneyRangeError here
// instead.
OrderListRow MakeOrderListRow(const OrderRow& order, int number)
{
    OrderListRow row;
    row.data.id = order.id;
    row.data.id_vrste = order.id_vrste;
    row.data.valuta = order.valuta;
    row.data.iznos = RoundedAmount(order.iznos);
    row.number = number;
    row.platilac = order.platilac;
    row.primalac = order.primalac;
    // A NULL code converts to 0, which the list shows as an empty cell.
    row.sifPl = order.sif_pl.toLongLong();
    row.datum = order.datum ? std::optional<QDate>(order.datum->date()) : std::nullopt;
    return row;
}

void ApplyGroupValues(OrderListRow& row, const QStringList& columns, const QVariantList& values)
{
    // Columns and values are paired by position, and surplus entries of the longer list are
    // ignored. If a column occurs twice, the later value stays.
    for (qsizetype c = 0; c < columns.size() && c < values.size(); ++c) {
        const QString column = columns[c].toLower();
        const QVariant& value = values[c];
        const bool null = !value.isValid() || value.isNull();
        if (column == QLatin1String("datum")) {
            // Through the stored form, so that the row shows what a reload would read.
            row.datum = null ? std::nullopt
                             : DateOf(StoredDate::ToJulianDay(value.typeId() == QMetaType::QDate
                                                                  ? value.toDate().startOfDay()
                                                                  : value.toDateTime()));
        } else if (column == QLatin1String("valuta")) {
            row.data.valuta = null ? QString() : value.toString();
        } else if (column == QLatin1String("iznos")) {
            // 1234.567 becomes 1234.57 on the row, and a null value becomes a zero amount.
            row.data.iznos = RoundedAmount(value);
        } else if (column == QLatin1String("sif_pl")) {
            row.sifPl = value.toLongLong();
        }
    }
}

QString OrderListText(const OrderListRow& row, int column)
{
    switch (column) {
    case kColumnBr:
        return QString::number(row.number) + QLatin1Char('.');
    case kColumnPlatilac:
        return ThreeLineText::Summary(row.platilac);
    case kColumnPrimalac:
        return ThreeLineText::Summary(row.primalac);
    case kColumnSifPl:
        return row.sifPl != 0 ? QString::number(row.sifPl) : QString();
    case kColumnIznos:
        // The flag is tested first because a row read as damaged carries a zero amount, which
        // would otherwise look like a real one.
        return row.damaged ? QStringLiteral("oštećen iznos") : FormatAmount(row.data.iznos);
    case kColumnDatum:
        return row.datum ? row.datum->toString(QStringLiteral("dd.MM.yyyy.")) : QString();
    case kColumnValuta:
        return row.data.valuta;
    default:
        return {};
    }
}

QString OrderListCaption(int column)
{
    // The column number is the index, so the captions must stay in the order of OrderListColumn.
    // They are read as UTF-8 because Š does not exist in Latin-1.
    static const char* const captions[kOrderListColumnCount] = {
        "Br.", "PLATILAC", "PRIMALAC", "ŠIF.PL.", "IZNOS", "DATUM", "VAL"};
    return column >= 0 && column < kOrderListColumnCount ? QString::fromUtf8(captions[column])
                                                         : QString();
}

void SortOrderListRows(std::vector<OrderListRow>& rows, int column, bool descending)
{
    switch (column) {
    case kColumnBr:
        // The number stays with its row through every sort, so this column brings back the order
        // in which the rows were numbered.
        return SortByValue<int>(rows, descending, [](const OrderListRow& r) { return r.number; });
    case kColumnSifPl:
        return SortByValue<qint64>(rows, descending, [](const OrderListRow& r) { return r.sifPl; });
    case kColumnIznos:
        // Rows read as damaged have a zero amount and therefore sort among the zeros.
        return SortByValue<qint64>(rows, descending,
                                   [](const OrderListRow& r) { return r.data.iznos.Raw(); });
    case kColumnDatum:
        // No date sorts before every date.
        return SortByValue<qint64>(rows, descending, [](const OrderListRow& r) {
            return r.datum ? r.datum->toJulianDay() : std::numeric_limits<qint64>::min();
        });
    case kColumnPlatilac:
    case kColumnPrimalac:
    case kColumnValuta:
        return SortByValue<std::vector<quint32>>(rows, descending, [&](const OrderListRow& r) {
            return SerbianSortKey(OrderListText(r, column));
        });
    // An unknown column leaves the rows as they are.
    default:
        return;
    }
}

CurrencyTotals OrderListTotals(const std::vector<OrderListRow>& rows,
                               const std::vector<bool>& selected)
{
    CurrencyTotals totals;
    // Damaged rows are left out, selected or not. The selection may be shorter than the rows: with
    // three rows and a selection of one true entry, rows 1 and 2 count as not selected.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].damaged)
            totals.Add(rows[i].data.valuta, i < selected.size() && selected[i], rows[i].data.iznos);
    return totals;
}

QString OrderSelectionStatusText(int selectedCount, int rowCount, const CurrencyTotals& totals)
{
    // The totals are filled in last, so a percent sign inside a stored currency cannot be taken
    // for a place marker by a later arg call.
    return QStringLiteral("Izabrano naloga: %1/%2    Iznos (izabrano / ukupno): %3")
        .arg(selectedCount)
        .arg(rowCount)
        .arg(totals.ToText());
}
