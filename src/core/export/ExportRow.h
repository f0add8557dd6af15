#pragma once
// One order of an export, read the one way every bank format reads it: column texts, the lines
// of the three-line texts, models, dates (today when none is stored), accounts and the amount.
// Readings that fail raise ZornikError with the final message; an account that fails its rule
// raises ExportValidationError.
#include "core/export/OrderRowSet.h"
#include "core/orders/ThreeLineText.h"
#include "core/rules/AccountRules.h"
#include "core/rules/Cents.h"
#include "core/rules/Money.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

class QVariant;

namespace Export {

class ExportRow {
public:
    ExportRow(const OrderRowSet& rows, int index, QDate today);

    // The column's value; throws when the result has no such column (names ignore case).
    const QVariant& Value(OrderColumn column) const;
    bool IsNull(OrderColumn column) const;
    // The value as text: NULL gives an empty text, an integer its decimal digits.
    QString ColumnText(OrderColumn column) const;
    // TextLine of a three-line column; PayerLine(n) and RecipientLine(n) count from 1.
    QString TextLine(OrderColumn column, int n) const;
    QString PayerLine(int n) const;
    QString RecipientLine(int n) const;
    // OneLine of opis.
    QString Purpose() const;
    // Empty when the model column is NULL or 0, else its text.
    QString ModelText(OrderColumn column) const;
    // The stored date, or today when the column is NULL.
    QDate DateOrToday(OrderColumn column) const;
    // d_valute when it is set, otherwise DateOrToday(datum).
    QDate ValueDate() const;
    // The 18 digits of an account column, or its display form 160-0000000012345-95.
    QString CanonicalAccount(OrderColumn column) const;
    QString DisplayAccount(OrderColumn column) const;
    // NormalizeAccount of the column's text; worked out once per order for rn_pl and rn_pr.
    const AccountResult& NormalizedAccount(OrderColumn column) const;
    // iznos as money; "Iznos nije popunjen." when NULL.
    Money Amount() const;
    // The amount in whole hundredths, as digits without sign or leading zeros, and as "1234.50".
    Cents Para() const;
    QString AmountDigits() const;
    QString ExportAmount() const;
    bool IsUrgent() const;

private:
    const OrderRowSet& rows_;
    int index_;
    QDate today_;
    // The lines of platilac, primalac and opis, split when first asked for.
    mutable std::array<std::optional<ThreeLineText::Lines>, 3> lines_;
    // The accounts of rn_pl and rn_pr; the last entry holds any other column's, not kept.
    mutable std::array<std::optional<AccountResult>, 3> accounts_;
};

} // namespace Export
