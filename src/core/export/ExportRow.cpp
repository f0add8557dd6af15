#include "core/export/ExportRow.h"

#include "core/data/StoredDate.h"
#include "core/export/EExportValidation.h"
#include "core/export/ExportFieldRules.h"
#include "core/export/OrderRowSet.h"
#include "core/rules/AccountRules.h"

namespace Export {

ExportRow::ExportRow(const OrderRowSet& rows, int index, QDate today)
    : rows_(rows), index_(index), today_(today)
{
}

const QVariant& ExportRow::Value(const char* column) const
{
    const int i = rows_.ColumnIndex(QString::fromLatin1(column));
    if (i < 0)
        throw ZornikError(QStringLiteral("Upit nema kolonu %1.").arg(QLatin1String(column)));
    return rows_.Value(index_, i);
}

bool ExportRow::IsNull(const char* column) const
{
    return Value(column).isNull();
}

QString ExportRow::ColumnText(const char* column) const
{
    const QVariant& value = Value(column);
    return value.isNull() ? QString() : value.toString();
}

QString ExportRow::TextLine(const char* column, int n) const
{
    return Export::TextLine(ColumnText(column), n);
}

QString ExportRow::PayerLine(int n) const
{
    return TextLine("platilac", n - 1);
}

QString ExportRow::RecipientLine(int n) const
{
    return TextLine("primalac", n - 1);
}

QString ExportRow::Purpose() const
{
    return OneLine(ColumnText("opis"));
}

QString ExportRow::ModelText(const char* column) const
{
    const QVariant& value = Value(column);
    if (value.isNull())
        return QString();
    bool isNumber = false;
    const double number = value.typeId() == QMetaType::QString
                              ? TrimControls(value.toString()).toDouble(&isNumber)
                              : value.toDouble(&isNumber);
    if (isNumber && number == 0)
        return QString();
    return value.toString();
}

QDate ExportRow::DateOrToday(const char* column) const
{
    const QVariant& value = Value(column);
    if (value.isNull())
        return today_;
    const std::optional<QDateTime> stored = StoredDate::FromStored(value);
    // Four-digit years only: the fixed-width formats have room for no more.
    if (!stored || stored->date().year() < 1 || stored->date().year() > 9999)
        throw ZornikError(
            QStringLiteral("Polje %1 ne sadrži ispravan datum.").arg(QLatin1String(column)));
    return stored->date();
}

QDate ExportRow::ValueDate() const
{
    return IsNull("d_valute") ? DateOrToday("datum") : DateOrToday("d_valute");
}

QString ExportRow::CanonicalAccount(const char* column) const
{
    const AccountResult result = NormalizeAccount(ColumnText(column));
    if (!result.ok)
        throw EExportValidation(result.message);
    return result.account;
}

QString ExportRow::DisplayAccount(const char* column) const
{
    const AccountResult result = FormatAccount(ColumnText(column));
    if (!result.ok)
        throw EExportValidation(result.message);
    return result.account;
}

Money ExportRow::Amount() const
{
    const QVariant& value = Value("iznos");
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
    const QVariant& value = Value("hitno");
    return !value.isNull() && value.toBool();
}

} // namespace Export
