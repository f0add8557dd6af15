#include "core/rules/Money.h"

#include "core/rules/TextRules.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {
using TextRules::IsAsciiDigits;
using TextRules::TrimControls;

constexpr qint64 kMaxConvertibleCents = std::numeric_limits<qint64>::max() / 100;

// The cents as "[-]integer<decimalPoint>two digits", the integer part grouped by three with
// groupSeparator when it is not empty.
QString FormatCents(Cents cents, const QString& groupSeparator, const QString& decimalPoint)
{
    const qint64 count = cents.Count();
    // Unsigned magnitude, so that the most negative count has one too.
    const quint64 magnitude =
        count < 0 ? 0 - static_cast<quint64>(count) : static_cast<quint64>(count);
    // The whole units' digits, the last one first.
    char16_t digits[20];
    int size = 0;
    quint64 units = magnitude / 100;
    do {
        digits[size++] = static_cast<char16_t>(u'0' + units % 10);
        units /= 10;
    } while (units > 0);
    QString text;
    text.reserve(size + (size - 1) / 3 * groupSeparator.size() + decimalPoint.size() + 3);
    if (count < 0)
        text += QLatin1Char('-');
    for (int i = size - 1; i >= 0; --i) {
        text += QChar(digits[i]);
        if (i > 0 && i % 3 == 0)
            text += groupSeparator;
    }
    text += decimalPoint;
    const int hundredths = static_cast<int>(magnitude % 100);
    text += QChar(u'0' + hundredths / 10);
    text += QChar(u'0' + hundredths % 10);
    return text;
}

[[noreturn]] void FailAmount(const char* message)
{
    throw ZornikError(QString::fromUtf8(message));
}

// A finite double as the shortest decimal text that reads back to it, in plain notation (as a
// spreadsheet shows it): digits before and after the point, no trailing zeros after it.
struct DecimalText {
    bool negative = false;
    std::string_view integer;
    std::string_view fraction;
};

// buffer must outlive the result; the longest plain text of a double has some 330 characters.
DecimalText ShortestDecimal(double value, char (&buffer)[400])
{
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    DecimalText decimal;
    if (!text.empty() && text.front() == '-') {
        decimal.negative = true;
        text.remove_prefix(1);
    }
    const size_t point = text.find('.');
    decimal.integer = text.substr(0, point);
    if (point != std::string_view::npos)
        decimal.fraction = text.substr(point + 1);
    while (decimal.integer.size() > 1 && decimal.integer.front() == '0')
        decimal.integer.remove_prefix(1);
    return decimal;
}

// The digits as a count of ten-thousandths, the fifth decimal rounding half away from zero;
// none when it does not fit 64 bits.
std::optional<qint64> TenThousandths(const DecimalText& decimal)
{
    qint64 raw = 0;
    for (const char digit : decimal.integer)
        if (__builtin_mul_overflow(raw, 10, &raw) || __builtin_add_overflow(raw, digit - '0', &raw))
            return std::nullopt;
    for (size_t i = 0; i < 4; ++i) {
        const int digit = i < decimal.fraction.size() ? decimal.fraction[i] - '0' : 0;
        if (__builtin_mul_overflow(raw, 10, &raw) || __builtin_add_overflow(raw, digit, &raw))
            return std::nullopt;
    }
    if (decimal.fraction.size() > 4 && decimal.fraction[4] >= '5' &&
        __builtin_add_overflow(raw, 1, &raw))
        return std::nullopt;
    return decimal.negative ? -raw : raw;
}

} // namespace

MoneyRangeError::MoneyRangeError()
    : ZornikError(QStringLiteral("Ukupan iznos prelazi dozvoljeni opseg."))
{
}

Money Money::FromDouble(double units)
{
    // units × 10000 in binary would round amounts of 10^9 and more by their last bits; the
    // decimal digits are what the user saw.
    if (!std::isfinite(units))
        throw MoneyRangeError();
    char buffer[400];
    const std::optional<qint64> raw = TenThousandths(ShortestDecimal(units, buffer));
    if (!raw)
        throw MoneyRangeError();
    return Money(*raw);
}

std::optional<Money> ExactOrderAmount(double units)
{
    if (!std::isfinite(units) || units < 0)
        return std::nullopt;
    char buffer[400];
    const DecimalText decimal = ShortestDecimal(units, buffer);
    if (decimal.fraction.size() > 2 || decimal.integer.size() > 12)
        return std::nullopt;
    const std::optional<qint64> raw = TenThousandths(decimal);
    if (!raw || Money::FromRaw(*raw) > kMaxOrderAmount)
        return std::nullopt;
    return Money::FromRaw(*raw);
}

Cents AmountToCents(Money amount)
{
    const qint64 v = amount.Raw();
    const qint64 q = v / 100;
    const qint64 r = v % 100;
    if (r >= 50)
        return Cents(q + 1);
    if (r <= -50)
        return Cents(q - 1);
    return Cents(q);
}

Money CentsToAmount(Cents cents)
{
    if (cents.Count() > kMaxConvertibleCents || cents.Count() < -kMaxConvertibleCents)
        throw MoneyRangeError();
    return Money::FromRaw(cents.Count() * 100);
}

Money RoundAmount(Money amount)
{
    return CentsToAmount(AmountToCents(amount));
}

void AddCents(Cents& sum, Cents addend)
{
    qint64 result = 0;
    if (__builtin_add_overflow(sum.Count(), addend.Count(), &result))
        throw MoneyRangeError();
    sum = Cents(result);
}

QString FormatAmount(Money amount)
{
    const QLocale locale;
    return FormatCents(AmountToCents(RoundAmount(amount)), locale.groupSeparator(),
                       locale.decimalPoint());
}

QString FormatAmountForExport(Money amount)
{
    return FormatCents(AmountToCents(RoundAmount(amount)), QString(), QStringLiteral("."));
}

Money ParseAmountText(const QString& input)
{
    QString text = TrimControls(input);
    if (text.isEmpty())
        return Money();
    text.remove(QChar(0x0020));
    text.remove(QChar(0x00A0));
    // "-1.500,50" is a negative amount, whatever its grouping says.
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QChar(0x2212)))
        FailAmount("Iznos ne može biti negativan.");

    const qsizetype p =
        std::max(text.lastIndexOf(QLatin1Char(',')), text.lastIndexOf(QLatin1Char('.')));
    QStringView integerPart(text);
    QStringView fraction;
    if (p >= 0) {
        integerPart = QStringView(text).left(p);
        fraction = QStringView(text).mid(p + 1);
        if (fraction.isEmpty() || fraction.size() > 2 || !IsAsciiDigits(fraction))
            FailAmount("Iznos mora imati jednu ili dve cifre iza decimalnog separatora.");
    }

    QString digits;
    if (text.contains(QLatin1Char(',')) && text.contains(QLatin1Char('.'))) {
        const QChar thousands =
            text.at(p) == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        const auto groups = integerPart.split(thousands);
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QStringView group = groups.at(i);
            const bool sizeOk = i == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3;
            if (!sizeOk || !IsAsciiDigits(group))
                FailAmount("Grupe hiljada u iznosu nisu ispravne.");
            digits += group;
        }
    } else {
        if (integerPart.isEmpty() || !IsAsciiDigits(integerPart))
            FailAmount("Iznos sadrži nedozvoljene znakove.");
        digits = integerPart.toString();
    }

    // Whole units and hundredths as integers: no rounding can creep in.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    const char* rangeMessage = "Iznos mora biti nenegativan broj sa najviše dve decimale.";
    if (digits.size() > 12)
        FailAmount(rangeMessage);
    const qint64 units = digits.toLongLong();
    qint64 hundredths = fraction.isEmpty() ? 0 : fraction.toString().toLongLong();
    if (fraction.size() == 1)
        hundredths *= 10;
    const Money amount = Money::FromRaw((units * 100 + hundredths) * 100);
    if (amount > kMaxOrderAmount)
        FailAmount(rangeMessage);
    return amount;
}

int ParseWholeNumberText(const QString& input, const QString& label, int limit)
{
    const QString text = TrimControls(input);
    if (text.isEmpty())
        return 0;
    QStringView number(text);
    const bool negative = number.startsWith(QLatin1Char('-'));
    if (negative || number.startsWith(QLatin1Char('+')))
        number = number.mid(1);
    bool ok = !number.isEmpty() && IsAsciiDigits(number);
    // Stops as soon as the limit is passed, so the value never overflows.
    qint64 value = 0;
    for (qsizetype i = 0; ok && i < number.size(); ++i) {
        value = value * 10 + (number.at(i).unicode() - '0');
        ok = value <= limit;
    }
    if (!ok || (negative && value != 0))
        throw ZornikError(
            QString::fromUtf8("%1 mora biti ceo broj od 0 do %2.").arg(label).arg(limit));
    return static_cast<int>(value);
}
