#include "core/rules/Money.h"

#include "core/rules/TextRules.h"

#include <QLocale>
#include <cmath>
#include <limits>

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

} // namespace

EMoneyRange::EMoneyRange() : ZornikError(QStringLiteral("Ukupan iznos prelazi dozvoljeni opseg."))
{
}

Money Money::FromDouble(double units)
{
    const double raw = std::round(units * 10000.0);
    // 2^63 is exact as a double; anything from there up (or NaN) does not fit.
    if (!(raw >= -9223372036854775808.0 && raw < 9223372036854775808.0))
        throw EMoneyRange();
    return Money(static_cast<qint64>(raw));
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
        throw EMoneyRange();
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
        throw EMoneyRange();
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
