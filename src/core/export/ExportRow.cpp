/*
 * Reads one order of a row set on behalf of the checks and the bank formats. Every reading goes
 * through Value, which finds the column by its OrderColumn and throws when the query lacks it; the
 * other methods turn that value into text, dates, accounts or money. Split lines and normalized
 * accounts are kept in mutable slots, so repeated readings of the same order cost one parse. The
 * row set is held by reference and must outlive the row.
 */
#include "core/export/ExportRow.h"

#include "core/data/StoredDate.h"
#include "core/export/ExportFieldRules.h"
#include "core/export/ExportValidationError.h"
#include "core/export/OrderRowSet.h"
#include "core/rules/AccountRules.h"
#include "core/rules/TextRules.h"

namespace Export {

using enum OrderColumn;

ExportRow::ExportRow(const OrderRowSet& rows, int index, QDate today)
    : rows_(rows), index_(index), today_(today)
{
}

const QVariant& ExportRow::Value(OrderColumn column) const
{
    const int i = rows_.ColumnIndex(column);
    if (i < 0)
        throw ZornikError(
            QStringLiteral("Upit nema kolonu %1.").arg(OrderRowSet::ColumnName(column)));
    return rows_.Value(index_, i);
}

bool ExportRow::IsNull(OrderColumn column) const
{
    return Value(column).isNull();
}

QString ExportRow::ColumnText(OrderColumn column) const
{
    const QVariant& value = Value(column);
    return value.isNull() ? QString() : value.toString();
}

QString ExportRow::TextLine(OrderColumn column, int n) const
{
    // Slots 0, 1 and 2 of lines_ belong to platilac, primalac and opis. Any other column, or an n
    // outside 0 to 2, takes the uncached path, so the array is never indexed out of range.
    const int cached = column == platilac ? 0 : column == primalac ? 1 : column == opis ? 2 : -1;
    if (cached < 0 || n < 0 || n > 2)
        return Export::TextLine(ColumnText(column), n);
    std::optional<ThreeLineText::Lines>& lines = lines_[static_cast<std::size_t>(cached)];
    if (!lines)
        lines = ThreeLineText::Split(ColumnText(column));
    return TextRules::TrimControls((*lines)[static_cast<std::size_t>(n)]);
}

QString ExportRow::PayerLine(int n) const
{
    return TextLine(platilac, n - 1);
}

QString ExportRow::RecipientLine(int n) const
{
    return TextLine(primalac, n - 1);
}

QString ExportRow::Purpose() const
{
    return OneLine(ColumnText(opis));
}

// An integer 0, a text such as "00" and a blank text all give an empty result; "97" comes back as
// "97". A text that counts as a model is returned as stored, not trimmed.
QString ExportRow::ModelText(OrderColumn column) const
{
    const QVariant& value = Value(column);
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::LongLong) {
        const qint64 model = value.toLongLong();
        return model == 0 ? QString() : QString::number(model);
    }
    bool isNumber = false;
    const QString trimmed = TextRules::TrimControls(value.toString());
    const double number = trimmed.toDouble(&isNumber);
    // A blank text counts as no model, as it does in the model check.
    if (trimmed.isEmpty() || (isNumber && number == 0))
        return QString();
    return value.toString();
}

QDate ExportRow::DateOrToday(OrderColumn column) const
{
    const QVariant& value = Value(column);
    if (value.isNull())
        return today_;
    const std::optional<QDate> stored = StoredDate::DateFromStored(value);
    // Four-digit years only: the fixed-width formats have room for no more.
    if (!stored || stored->year() < 1 || stored->year() > 9999)
        throw ZornikError(QStringLiteral("Polje %1 ne sadrži ispravan datum.")
                              .arg(OrderRowSet::ColumnName(column)));
    return *stored;
}

QDate ExportRow::ValueDate() const
{
    // Three steps in effect: d_valute, then datum, then today when both are NULL.
    return IsNull(d_valute) ? DateOrToday(datum) : DateOrToday(d_valute);
}

const AccountResult& ExportRow::NormalizedAccount(OrderColumn column) const
{
    // Columns other than rn_pl and rn_pr share slot 2, which is worked out again on each call. A
    // reference returned for such a column therefore changes with the next call of that kind.
    const std::size_t slot = column == rn_pl ? 0 : column == rn_pr ? 1 : 2;
    std::optional<AccountResult>& account = accounts_[slot];
    if (!account || slot == 2)
        account = NormalizeAccount(ColumnText(column));
    return *account;
}

QString ExportRow::CanonicalAccount(OrderColumn column) const
{
    // NormalizedAccount reports a bad account in its result; here that becomes an exception, so
    // callers get either a valid account or none.
    const AccountResult& result = NormalizedAccount(column);
    if (!result.ok)
        throw ExportValidationError(result.message);
    return result.account;
}

QString ExportRow::DisplayAccount(OrderColumn column) const
{
    return DisplayAccountForm(CanonicalAccount(column));
}

Money ExportRow::Amount() const
{
    const QVariant& value = Value(iznos);
    if (value.isNull())
        throw ZornikError(QStringLiteral("Iznos nije popunjen."));
    bool ok = false;
    const double units = value.toDouble(&ok);
    if (!ok)
        throw ZornikError(QStringLiteral("Iznos nije ispravan broj."));
    return Money::FromDouble(units);
}

Cents ExportRow::Para() const
{
    return AmountToCents(Amount());
}

QString ExportRow::AmountDigits() const
{
    // An amount of 1234.50 is 123450 hundredths and gives "123450"; -1250 gives "1250". Negating
    // the signed value instead would overflow for the smallest qint64.
    const qint64 para = Para().Count();
    // The magnitude as unsigned, so that even the most negative count has one.
    return QString::number(para < 0 ? 0 - static_cast<quint64>(para) : static_cast<quint64>(para));
}

QString ExportRow::ExportAmount() const
{
    return FormatAmountForExport(Amount());
}

bool ExportRow::IsUrgent() const
{
    const QVariant& value = Value(hitno);
    return !value.isNull() && value.toBool();
}

} // namespace Export
