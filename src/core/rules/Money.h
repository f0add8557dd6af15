#pragma once
// Money values and the one set of money rules: rounding to whole hundredths, overflow-guarded
// sums in cents, the display and export texts, and the parsers for amounts and whole numbers
// that arrive as text. The currency is not part of a value; amounts of different currencies are
// never added.
#include "core/ZornikError.h"
#include "core/rules/Cents.h"

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

// An amount in ten-thousandths of the currency unit (four implied decimals), as the order's
// amount is read, written and passed around. Stored, shown, printed and exported amounts have
// first gone through RoundAmount, so their two lowest digits are zero.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money FromRaw(qint64 tenThousandths) { return Money(tenThousandths); }
    // From a number of currency units (a REAL column, a decimal field, a spreadsheet number):
    // the shortest decimal text that reads back to the same double, rounded to four decimals,
    // halves away from zero. Throws MoneyRangeError when the number is not finite or the result
    // does not fit the type.
    static Money FromDouble(double units);

    constexpr qint64 Raw() const { return raw_; }
    // The amount in currency units, for a REAL column (1.234,50 gives 1234.5).
    double ToDouble() const { return static_cast<double>(raw_) / 10000.0; }

    friend constexpr auto operator<=>(Money, Money) = default;

private:
    explicit constexpr Money(qint64 raw) : raw_(raw) {}
    qint64 raw_ = 0;
};

// The largest amount an order may carry: 999.999.999.999,99.
inline constexpr Money kMaxOrderAmount = Money::FromRaw(9'999'999'999'999'900);

// A money value or a sum outside the range of the types; the message is always
// "Ukupan iznos prelazi dozvoljeni opseg.".
class MoneyRangeError : public ZornikError {
public:
    MoneyRangeError();
};

// Nearest whole hundredth, halves away from zero (12,3450 → 1235; −12,3450 → −1235).
// Never throws.
Cents AmountToCents(Money amount);
// cents × 100; throws MoneyRangeError beyond ±92.233.720.368.547.758 cents.
Money CentsToAmount(Cents cents);
// The program's one rounding rule: the amount brought to whole hundredths.
Money RoundAmount(Money amount);
// sum += addend; throws MoneyRangeError on 64-bit overflow and then leaves sum unchanged.
void AddCents(Cents& sum, Cents addend);

// Display text "#,##0.00" with the separators of the default QLocale (Serbian: 1.234.567,50).
QString FormatAmount(Money amount);
// Export text "0.00": "." as decimal separator, no grouping (1234567.50).
QString FormatAmountForExport(Money amount);

// Reads an amount written by a person or another program: "1234", "1.234,56", "1,234.56",
// " 1 234,56 "; empty or blank gives 0. Accepts 0 to 999.999.999.999,99 with at most two
// decimals; otherwise throws ZornikError with the final message (a leading minus: "Iznos ne može
// biti negativan.").
Money ParseAmountText(const QString& text);
// The amount of a number as a spreadsheet holds it, judged exactly by the shortest decimal text
// that reads back to the same double (1234.5 is 1.234,50; 12.345 has three decimals). None when
// that text is negative, has more than two decimals or exceeds kMaxOrderAmount.
std::optional<Money> ExactOrderAmount(double units);

// Reads a whole number from 0 to limit (an optional sign is allowed); empty or blank gives 0.
// Otherwise throws ZornikError "<label> mora biti ceo broj od 0 do <limit>.".
int ParseWholeNumberText(const QString& text, const QString& label, int limit);
