/*
 * Turns a cell's number and its format code into the text a spreadsheet would show. The code is
 * split at semicolons, each section is parsed into tokens, and DisplayText picks the section by
 * the value's sign and passes it to DateText or NumberText. Those two return no value for numbers
 * outside their range, and DisplayText then falls back to GeneralText, as it does for conditions
 * and fractions. The date and percent queries run the same parser on the first section alone.
 * Nothing is kept between calls.
 */
#include "core/exchange/CellFormat.h"

#include <QDate>
#include <QList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

enum class Kind {
    Literal,
    Zero,  // 0: a digit, padded with 0
    Hash,  // #: a digit, nothing when not needed
    Space, // ?: a digit, padded with a blank
    Point,
    Comma,
    Percent,
    Exponent, // E+ or E- (text holds the sign)
    General,
    Text, // @
    Year,
    Month, // month or minute, decided once the whole section is known
    Minute,
    Day,
    Hour,
    Second,
    AmPm,         // text holds "AM/PM" or "A/P" as written
    ElapsedHour,  // [h]
    ElapsedMinute // [m]
};

// Most symbols need only their kind. The text matters for literals, for the sign of an exponent,
// and for date parts, where the number of letters selects the form.
struct Token {
    Kind kind;
    QString text; // literal text; for date parts the letters as written
};

// conditional and fraction mark features that are recognised but not rendered; DisplayText shows
// the plain number when a numeric section has either. isDate is set by a single date or time
// token.
struct Section {
    QList<Token> tokens;
    bool conditional = false;
    bool fraction = false;
    bool isDate = false;
};

bool IsDigitKind(Kind k)
{
    return k == Kind::Zero || k == Kind::Hash || k == Kind::Space;
}

bool IsDateKind(Kind k)
{
    return k == Kind::Year || k == Kind::Month || k == Kind::Minute || k == Kind::Day ||
           k == Kind::Hour || k == Kind::Second || k == Kind::AmPm || k == Kind::ElapsedHour ||
           k == Kind::ElapsedMinute;
}

// The sections of a code split at ";" outside quotes, escapes and brackets.
QStringList SplitSections(const QString& code)
{
    // The list starts with one empty section, so last() is valid from the first character and
    // callers can take the first section even of an empty code.
    QStringList sections(QString{});
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == u';') {
            sections.append(QString());
            continue;
        }
        qsizetype end = i;
        if (ch == u'"') {
            end = code.indexOf(u'"', i + 1);
        } else if (ch == u'[') {
            end = code.indexOf(u']', i + 1);
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            end = i + 1;
        }
        // An unclosed quote or bracket, or an escape at the very end, takes the rest of the code
        // instead of running past it.
        if (end < 0 || end >= code.size())
            end = code.size() - 1;
        // Quotes, brackets and escapes are copied along with their content, because ParseSection
        // has to recognise them again. For example 0;"a;b" gives two sections, the second still
        // quoted.
        sections.last() += code.mid(i, end - i + 1);
        i = end;
    }
    return sections;
}

void AddLiteral(Section& s, const QString& text)
{
    if (!s.tokens.isEmpty() && s.tokens.last().kind == Kind::Literal)
        s.tokens.last().text += text;
    else
        s.tokens.append({Kind::Literal, text});
}

// The bracketed part [..] at the start of text: a colour, a locale with an optional currency
// symbol, a condition or an elapsed-time part.
void ParseBracket(Section& s, const QString& inner)
{
    const QString lower = inner.toLower();
    if (lower.startsWith(u'$')) {
        // The symbol stands between the dollar sign and the dash: "$EUR-407" yields "EUR", and
        // "$-409" yields an empty literal. Without a dash everything after the dollar sign is
        // taken.
        const qsizetype dash = inner.indexOf(u'-');
        AddLiteral(s, inner.mid(1, dash < 0 ? -1 : dash - 1));
    } else if (lower.startsWith(u'<') || lower.startsWith(u'>') || lower.startsWith(u'=')) {
        // The condition itself is not evaluated. A colour matches no branch here and so leaves no
        // token behind.
        s.conditional = true;
    } else if (!lower.isEmpty() && lower.count(u'h') == lower.size()) {
        s.tokens.append({Kind::ElapsedHour, inner});
    } else if (!lower.isEmpty() && lower.count(u'm') == lower.size()) {
        s.tokens.append({Kind::ElapsedMinute, inner});
    } else if (!lower.isEmpty() && lower.count(u's') == lower.size()) {
        // The brackets stay in the text because elapsed seconds share their kind with clock
        // seconds. DateText tells them apart by the leading bracket and subtracts the two brackets
        // from the letter count.
        s.tokens.append({Kind::Second, u'[' + inner + u']'});
    }
}

// Reads one section from left to right. Each branch leaves i on the last character it consumed,
// since the loop adds one more. Whole words such as AM/PM are tried before single letters, so the
// M in them is not taken for a month. A second pass then settles which months are really minutes.
Section ParseSection(const QString& text)
{
    Section s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t lower = ch.toLower().unicode();
        // Collects a run of one letter in either case, so "MMmm" becomes one token of four
        // letters, and moves i to the end of the run.
        const auto run = [&](char16_t letter) {
            qsizetype end = i;
            while (end < text.size() && text[end].toLower() == QChar(letter))
                ++end;
            const QString letters = text.mid(i, end - i);
            i = end - 1;
            return letters;
        };
        if (ch == u'"') {
            const qsizetype end = text.indexOf(u'"', i + 1);
            AddLiteral(s, text.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? text.size() : end;
        } else if (ch == u'\\') {
            AddLiteral(s, text.mid(i + 1, 1));
            ++i;
        } else if (ch == u'_') {
            // An underscore stands for a gap as wide as the next character. Text has no such
            // widths, so one blank replaces both.
            AddLiteral(s, QStringLiteral(" "));
            ++i;
        } else if (ch == u'*') {
            ++i; // a fill character: nothing in a text
        } else if (ch == u'[') {
            const qsizetype end = text.indexOf(u']', i + 1);
            ParseBracket(s, text.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? text.size() : end;
        } else if (ch == u'0') {
            s.tokens.append({Kind::Zero, {}});
        } else if (ch == u'#') {
            s.tokens.append({Kind::Hash, {}});
        } else if (ch == u'?') {
            s.tokens.append({Kind::Space, {}});
        } else if (ch == u'.') {
            s.tokens.append({Kind::Point, {}});
        } else if (ch == u',') {
            s.tokens.append({Kind::Comma, {}});
        } else if (ch == u'%') {
            s.tokens.append({Kind::Percent, {}});
        } else if (ch == u'@') {
            s.tokens.append({Kind::Text, {}});
        } else if (ch == u'/') {
            // A slash makes a fraction only directly between digit characters: "# ?/?" is one,
            // while "d/m/yyyy" is not. The slash becomes a literal either way, which is how a date
            // prints it.
            const bool afterDigit = !s.tokens.isEmpty() && IsDigitKind(s.tokens.last().kind);
            const bool beforeDigit =
                i + 1 < text.size() && QStringLiteral("0#?123456789").contains(text[i + 1]);
            s.fraction = s.fraction || (afterDigit && beforeDigit);
            AddLiteral(s, QStringLiteral("/"));
        } else if (lower == u'e' && i + 1 < text.size() &&
                   (text[i + 1] == u'+' || text[i + 1] == u'-')) {
            s.tokens.append({Kind::Exponent, text.mid(i + 1, 1)});
            ++i;
        } else if (text.mid(i, 7).compare(u"General", Qt::CaseInsensitive) == 0) {
            s.tokens.append({Kind::General, {}});
            i += 6;
        } else if (text.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            s.tokens.append({Kind::AmPm, QStringLiteral("AM/PM")});
            i += 4;
        } else if (text.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
            // The letters are kept as written, so "a/p" later prints in lower case, whereas AM/PM
            // above is stored in capitals.
            s.tokens.append({Kind::AmPm, text.mid(i, 3)});
            i += 2;
        } else if (lower == u'y') {
            s.tokens.append({Kind::Year, run(u'y')});
        } else if (lower == u'm') {
            s.tokens.append({Kind::Month, run(u'm')});
        } else if (lower == u'd') {
            s.tokens.append({Kind::Day, run(u'd')});
        } else if (lower == u'h') {
            s.tokens.append({Kind::Hour, run(u'h')});
        } else if (lower == u's') {
            s.tokens.append({Kind::Second, run(u's')});
        } else {
            AddLiteral(s, QString(ch));
        }
    }
    // "m" is a minute right after an hour or right before a second, otherwise a month.
    for (qsizetype i = 0; i < s.tokens.size(); ++i) {
        Token& t = s.tokens[i];
        s.isDate = s.isDate || IsDateKind(t.kind);
        // Three or more letters are names of months and cannot be minutes.
        if (t.kind != Kind::Month || t.text.size() > 2)
            continue;
        // The neighbours are the nearest date tokens, with literals and points skipped. In "h:mm"
        // the hour is found across the colon, in "mm:ss" the second, and in "d.m.yyyy." neither is
        // present, so the month stays.
        qsizetype prev = i - 1;
        while (prev >= 0 && !IsDateKind(s.tokens[prev].kind))
            --prev;
        qsizetype next = i + 1;
        while (next < s.tokens.size() && !IsDateKind(s.tokens[next].kind))
            ++next;
        const bool afterHour = prev >= 0 && (s.tokens[prev].kind == Kind::Hour ||
                                             s.tokens[prev].kind == Kind::ElapsedHour);
        const bool beforeSecond = next < s.tokens.size() && s.tokens[next].kind == Kind::Second;
        if (afterHour || beforeSecond)
            t.kind = Kind::Minute;
    }
    return s;
}

QString GeneralText(double value)
{
    // Whole numbers below the limit print without an exponent and fit the cast to qint64. The rest
    // get 15 significant digits, so the sum of 0.1 and 0.2 prints as 0.3.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

// The digits of a non-negative value rounded to `decimals` places, halves away from zero, taken
// from its 15 significant digits as a spreadsheet keeps them: the integer digits without leading
// zeros ("" for zero) and exactly `decimals` fraction digits. No value when it is too large.
std::optional<std::pair<QString, QString>> DecimalDigits(double value, int decimals)
{
    // Rounding works on the decimal digits and not on the binary value. 2.675 is stored slightly
    // too low, but its 15 digits are 267500000000000, so two decimals give "2" and "68".
    const QString e = QString::number(value, 'e', 14); // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(u'e');
    const int exponent = e.mid(ePos + 1).toInt();
    if (exponent > 30)
        return std::nullopt;
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    int point = exponent + 1;
    // point is the number of digits before the decimal point. For 0.05 it is -1, so one zero is
    // put in front, giving "05..." with the point at 0.
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    // Above 15 integer digits the missing places are filled with zeros, so that left(point) below
    // has enough digits.
    if (point > digits.size())
        digits.append(QString(point - digits.size(), u'0'));
    QString whole = digits.left(point) + digits.mid(point, decimals);
    whole.append(QString(point + decimals - whole.size(), u'0'));
    // The first dropped digit decides. The carry runs left through nines, and if it leaves the
    // front a 1 is added and the point moves: 9.99 with one decimal goes from "99" to "100",
    // giving "10" and "0". With no kept digits at all, 0.5 at zero decimals becomes "1" the same
    // way.
    if (point + decimals < digits.size() && digits[point + decimals] >= u'5') {
        qsizetype i = whole.size() - 1;
        while (i >= 0 && whole[i] == u'9')
            whole[i--] = u'0';
        if (i >= 0)
            whole[i] = QChar(whole[i].unicode() + 1);
        else
            whole.prepend(u'1'), ++point;
    }
    QString integer = whole.left(point);
    // Values below one end with no integer digits, which leaves it to the placeholders whether a 0
    // appears: "0.0" shows 0.5, and "#.0" shows .5.
    while (integer.startsWith(u'0'))
        integer.remove(0, 1);
    return std::make_pair(integer, whole.mid(point));
}

QString Grouped(const QString& digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three, so "1234567"
        // becomes "1,234,567". The test on i keeps one from leading the text.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// A number section: digit placeholders, grouping, scaling, percent and exponent.
std::optional<QString> NumberText(double value, const Section& s)
{
    // Works in three steps: measure the section, scale and round the value, then write the tokens
    // out with the digits in their slots. The sign is dropped throughout; DisplayText adds the
    // minus where one is due.
    const QList<Token>& t = s.tokens;
    qsizetype point = -1, exponent = -1, firstDigit = -1, lastIntDigit = -1;
    int percents = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Kind k = t[i].kind;
        // Only the first point and the first exponent count, and a point after the exponent is not
        // a decimal point. The integer placeholders are those before both.
        if (k == Kind::Percent)
            ++percents;
        else if (k == Kind::Point && point < 0 && exponent < 0)
            point = i;
        else if (k == Kind::Exponent && exponent < 0)
            exponent = i;
        else if (IsDigitKind(k) && point < 0 && exponent < 0) {
            if (firstDigit < 0)
                firstDigit = i;
            lastIntDigit = i;
        }
    }
    const qsizetype mantissaEnd = exponent < 0 ? t.size() : exponent;
    // A comma between integer digits groups thousands; commas after the last digit scale by
    // a thousand each.
    qsizetype lastDigit = -1;
    for (qsizetype i = 0; i < mantissaEnd; ++i)
        if (IsDigitKind(t[i].kind))
            lastDigit = i;
    bool grouping = false;
    int scale = 0;
    for (qsizetype i = std::max<qsizetype>(firstDigit, 0); i < mantissaEnd; ++i) {
        if (t[i].kind != Kind::Comma)
            continue;
        // In "#,##0" the comma lies before the last integer digit and groups. In "0.0,," both
        // commas follow the last digit, so 1500000 is divided by a million and shows as 1.5.
        if (i < lastIntDigit)
            grouping = true;
        else if (i > lastDigit && lastDigit >= 0)
            ++scale;
    }
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < mantissaEnd; ++i)
            decimals += IsDigitKind(t[i].kind) ? 1 : 0;

    // Scaling comes before rounding, so the decimals apply to the number that is shown: 0.256
    // under "0%" becomes 25.6 and then 26%.
    double v = std::fabs(value) * std::pow(100.0, percents) / std::pow(1000.0, scale);
    int shown = 0;
    if (exponent >= 0) {
        int intPlaces = 0;
        bool hash = false;
        for (qsizetype i = 0; i <= lastIntDigit; ++i)
            if (IsDigitKind(t[i].kind))
                ++intPlaces, hash = hash || t[i].kind == Kind::Hash;
        intPlaces = std::max(intPlaces, 1);
        // With a # among the integer places the exponent is kept to a multiple of their count:
        // under "##0.0E+0", 12345 has e = 4 and three places, so shown is 3 and the text 12.3E+3.
        // Without one, the places are filled: under "0.00E+00" it is 1.23E+04. Zero is left out
        // because it has no logarithm, and keeps exponent 0.
        if (v != 0) {
            const int e = static_cast<int>(std::floor(std::log10(v)));
            shown =
                hash ? static_cast<int>(std::floor(static_cast<double>(e) / intPlaces)) * intPlaces
                     : e - (intPlaces - 1);
            v /= std::pow(10.0, shown);
        }
    }
    auto parts = DecimalDigits(v, decimals);
    if (!parts)
        return std::nullopt;
    const QString& intDigits = parts->first;
    QString fracDigits = parts->second;

    // The integer placeholders filled from the right; the leftmost one takes what is left over.
    QString integerText;
    if (firstDigit >= 0) {
        // next is how many digits are still unplaced. Under "000" the value 5 becomes 005, and
        // under "0" the value 1234 goes entirely into the single placeholder. Literals keep their
        // place among the digits, so "00-00" shows 1234 as 12-34.
        qsizetype next = intDigits.size();
        bool literalInside = false;
        for (qsizetype i = lastIntDigit; i >= firstDigit; --i) {
            const Token& tok = t[i];
            if (tok.kind == Kind::Literal) {
                integerText.prepend(tok.text);
                literalInside = true;
            } else if (IsDigitKind(tok.kind)) {
                if (i == firstDigit && next > 0)
                    integerText.prepend(intDigits.left(next)), next = 0;
                else if (next > 0)
                    integerText.prepend(intDigits[--next]);
                else if (tok.kind == Kind::Zero)
                    integerText.prepend(u'0');
                else if (tok.kind == Kind::Space)
                    integerText.prepend(u' ');
            }
        }
        // Grouping counts characters, so it is skipped when literals stand between the digits, and
        // the blanks from ? placeholders are set aside first. Padding zeros are grouped too: 5
        // under "0,000" is 0,005.
        if (grouping && !literalInside) {
            const qsizetype lead = integerText.size() - integerText.trimmed().size();
            integerText = integerText.left(lead) + Grouped(integerText.mid(lead));
        }
    }
    // Fraction placeholders: trailing zeros dropped under # and blanked under ?.
    QList<qsizetype> fracSlots;
    // These slots are the same placeholders that were counted into decimals, so each slot has its
    // digit in fracDigits. A change to one loop needs the same change in the other.
    for (qsizetype i = point + 1; point >= 0 && i < mantissaEnd; ++i)
        if (IsDigitKind(t[i].kind))
            fracSlots.append(i);
    QStringList fracOut(fracSlots.size());
    bool trailing = true;
    // Runs from the right, so only zeros after the last digit that is kept can vanish. 1.5 is 1.5
    // under "0.0#", 1.50 under "0.00", and 1.5 with one blank under "0.0?".
    for (qsizetype j = fracSlots.size() - 1; j >= 0; --j) {
        const Kind k = t[fracSlots[j]].kind;
        if (trailing && fracDigits[j] == u'0' && k != Kind::Zero) {
            fracOut[j] = k == Kind::Space ? QStringLiteral(" ") : QString();
            continue;
        }
        trailing = false;
        fracOut[j] = fracDigits[j];
    }

    QString out;
    qsizetype slot = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        // The integer text goes out once, at the first placeholder. The tokens up to the last
        // integer placeholder are then skipped, since their literals are already in it.
        if (i == firstDigit)
            out += integerText;
        if (i >= firstDigit && i <= lastIntDigit && firstDigit >= 0)
            continue;
        switch (tok.kind) {
        case Kind::Literal:
            out += tok.text;
            break;
        case Kind::Point:
            out += i == point ? QStringLiteral(".") : QString();
            break;
        case Kind::Percent:
            out += u'%';
            break;
        case Kind::General:
            // General takes the original value and not the scaled and rounded one.
            out += GeneralText(std::fabs(value));
            break;
        case Kind::Zero:
        case Kind::Hash:
        case Kind::Space:
            if (i > exponent && exponent >= 0)
                break; // exponent digits are written with the exponent
            out += slot < fracOut.size() ? fracOut[slot++] : QString();
            break;
        case Kind::Exponent: {
            int places = 0;
            for (qsizetype j = i + 1; j < t.size() && IsDigitKind(t[j].kind); ++j)
                ++places;
            // A negative exponent shows its minus under both E+ and E-; a plus appears only under
            // E+. The digits that follow set the minimum width, so "E+00" writes 4 as E+04.
            const QString sign = shown < 0          ? QStringLiteral("-")
                                 : tok.text == u"+" ? QStringLiteral("+")
                                                    : QString();
            out += QStringLiteral("E") + sign +
                   QStringLiteral("%1").arg(std::abs(shown), places, 10, QLatin1Char('0'));
            break;
        }
        default:
            break;
        }
    }
    return out;
}

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
// Monday comes first to match the weekday index in DateText: serial 61 in the 1900 system gives
// (61 + 5) % 7 = 3, Thursday.
const char* const kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                             "Friday", "Saturday", "Sunday"};

// One letter prints the number as it is, two or more pad it to two digits. Longer numbers are not
// cut, so elapsed hours can reach 100 and beyond.
QString Padded(qint64 n, qsizetype letters)
{
    return QStringLiteral("%1").arg(n, letters >= 2 ? 2 : 1, 10, QLatin1Char('0'));
}

// Splits a serial into whole days and time within the day, then writes the tokens in order.
// Serials outside the accepted range give no value, and DisplayText shows them as plain numbers.
std::optional<QString> DateText(double serial, const Section& s, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return std::nullopt;
    int subDigits = 0; // decimals of the seconds: the zeros after a point that follows a second
    // The cap of three keeps one unit at a whole millisecond or more, so msPerUnit below never
    // becomes zero.
    for (qsizetype i = 1; i + 1 < s.tokens.size(); ++i)
        if (s.tokens[i].kind == Kind::Point && s.tokens[i - 1].kind == Kind::Second)
            for (qsizetype j = i + 1; j < s.tokens.size() && s.tokens[j].kind == Kind::Zero; ++j)
                subDigits = std::min(subDigits + 1, 3);
    // Clock times are cut to the shown precision, durations ([h], [m], [s]) rounded, as the
    // spreadsheets show them; milliseconds first, so that 18:00 stored as 0.7499999 stays 18:00.
    bool duration = false;
    for (const Token& tok : s.tokens)
        duration = duration || tok.kind == Kind::ElapsedHour || tok.kind == Kind::ElapsedMinute ||
                   (tok.kind == Kind::Second && tok.text.startsWith(u'['));
    const qint64 perSecond = static_cast<qint64>(std::pow(10, subDigits));
    const qint64 msPerUnit = 1000 / perSecond;
    const qint64 ms = std::llround(serial * 86400000.0);
    // A unit is the smallest step shown: a second, or a tenth under "ss.0". Days and seconds are
    // both derived from the rounded units, so a rounded carry moves through all of them: a
    // duration of 23:59:59.6 under "[h]:mm:ss" gives 86400 units and prints 24:00:00, not
    // 23:59:60.
    const qint64 units = duration ? (ms + msPerUnit / 2) / msPerUnit : ms / msPerUnit;
    const qint64 days = units / (86400 * perSecond);
    const qint64 inDay = units % (86400 * perSecond);
    const qint64 seconds = inDay / perSecond;

    // The 1900 system counts a 29 February 1900 that never was (serial 60), and serial 0 is
    // shown as 0 January 1900.
    int year = 1900, month = 1, day = 0;
    if (!date1904 && days == 60) {
        month = 2, day = 29;
    } else if (date1904 || days > 0) {
        // The two 1900 bases differ by a day to step over the extra date: serial 59 is 28 February
        // and serial 61 is 1 March. In the 1904 system serial 0 is already 1 January 1904.
        const QDate base = date1904    ? QDate(1904, 1, 1)
                           : days < 60 ? QDate(1899, 12, 31)
                                       : QDate(1899, 12, 30);
        const QDate date = base.addDays(days);
        year = date.year(), month = date.month(), day = date.day();
    }
    // Weekdays from Monday = 0; the 1900 system counts them from its serial alone, so the days
    // before the false leap day are one off, as in Excel.
    const int weekday =
        date1904 ? static_cast<int>((days + 4) % 7) : static_cast<int>((days + 5) % 7);
    bool twelveHour = false;
    // The marker usually follows the hour, so it has to be found before the first token is
    // written.
    for (const Token& tok : s.tokens)
        twelveHour = twelveHour || tok.kind == Kind::AmPm;

    QString out;
    for (qsizetype i = 0; i < s.tokens.size(); ++i) {
        const Token& tok = s.tokens[i];
        const qsizetype n = tok.text.size();
        switch (tok.kind) {
        case Kind::Year:
            out += n <= 2 ? Padded(year % 100, 2) : QString::number(year);
            break;
        case Kind::Month:
            if (n <= 2)
                out += Padded(month, n);
            else if (n == 3)
                out += QString::fromLatin1(kMonths[month - 1]).left(3);
            else if (n == 4)
                out += QString::fromLatin1(kMonths[month - 1]);
            else
                out += QString::fromLatin1(kMonths[month - 1]).left(1);
            break;
        case Kind::Day:
            // One or two letters give the day of the month, three the short weekday name and more
            // the full one; left(-1) returns the whole string.
            if (n <= 2)
                out += Padded(day, n);
            else
                out += QString::fromLatin1(kDays[weekday]).left(n == 3 ? 3 : -1);
            break;
        case Kind::Hour: {
            qint64 hour = seconds / 3600;
            // Midnight and noon both show as 12, and only the AM/PM token tells them apart.
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += Padded(hour, n);
            break;
        }
        case Kind::Minute:
            out += Padded(seconds / 60 % 60, n);
            break;
        case Kind::Second:
            out += Padded(tok.text.startsWith(u'[') ? days * 86400 + seconds : seconds % 60,
                          tok.text.startsWith(u'[') ? n - 2 : n);
            break;
        case Kind::ElapsedHour:
            // Elapsed parts include the whole days: 1.5 under "[h]:mm" is 24 + 12 = 36 hours and
            // prints 36:00. The minutes beside it stay within the hour.
            out += Padded(days * 24 + seconds / 3600, n);
            break;
        case Kind::ElapsedMinute:
            out += Padded(days * 1440 + seconds / 60, n);
            break;
        case Kind::AmPm: {
            const bool pm = seconds >= 12 * 3600;
            if (tok.text == u"AM/PM")
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            else
                out += pm ? tok.text.mid(2, 1) : tok.text.left(1);
            break;
        }
        case Kind::Point:
            // The fraction of a second is written here in one go, and its zero tokens are stepped
            // over so that they do not print again as plain zeros below.
            if (i > 0 && s.tokens[i - 1].kind == Kind::Second && subDigits > 0) {
                out += u'.' +
                       QStringLiteral("%1").arg(inDay % perSecond, subDigits, 10, QLatin1Char('0'));
                while (i + 1 < s.tokens.size() && s.tokens[i + 1].kind == Kind::Zero)
                    ++i;
            } else {
                out += u'.';
            }
            break;
        case Kind::Literal:
            out += tok.text;
            break;
        case Kind::Comma:
            out += u',';
            break;
        case Kind::Zero:
            out += u'0';
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

namespace CellFormat {

// Unlisted ids give an empty code, which DisplayText shows in the general form. The backslashes in
// the code of id 13 keep two question marks and a slash from being read as a trigraph.
QString BuiltinCode(int id)
{
    // 5-8 are currency formats of the system's currency (left out here), 14 and 22 the system's
    // short date (as Serbian Windows shows it); 23-36 are East Asian.
    static const std::pair<int, const char*> codes[] = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "#,##0_);(#,##0)"},
        {6, "#,##0_);[Red](#,##0)"},
        {7, "#,##0.00_);(#,##0.00)"},
        {8, "#,##0.00_);[Red](#,##0.00)"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/?\?"},
        {14, "d.m.yyyy."},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "d.m.yyyy. h:mm"},
        {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"},
        {40, "#,##0.00;[Red](#,##0.00)"},
        {41, R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))"},
        {42, R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))"},
        {43, R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))"},
        {44, R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mmss.0"},
        {48, "##0.0E+0"},
        {49, "@"}};
    for (const auto& [builtin, code] : codes)
        if (builtin == id)
            return QString::fromLatin1(code);
    return {};
}

// The chosen section decides the form, and whatever it cannot express ends in GeneralText, so a
// finite number still gets a text.
QString DisplayText(double value, const QString& formatCode, bool date1904)
{
    if (!std::isfinite(value) || formatCode.trimmed().isEmpty())
        return GeneralText(value);
    QList<Section> sections;
    for (const QString& text : SplitSections(formatCode))
        sections.append(ParseSection(text));
    if (sections.size() > 3)
        sections.resize(3); // the fourth section is for texts
    // Every numeric section is checked, not only the one that would be chosen, because a condition
    // in one affects which values belong to the others.
    for (const Section& s : sections)
        if (s.conditional || s.fraction)
            return GeneralText(value);

    // One section serves every number, the minus written in front; with two or three the
    // negative section shows the value without its sign.
    qsizetype index = 0;
    if (value < 0 && sections.size() >= 2)
        index = 1;
    else if (value == 0 && sections.size() >= 3)
        index = 2;
    const Section& s = sections[index];
    // Index 0 with a negative value means there is only one section. So -5 is "-5" under "0", but
    // "(5)" under "0;(0)", where the second section supplies its own marking.
    const bool minus = value < 0 && index == 0;

    bool placeholders = false;
    bool textOnly = false;
    for (const Token& tok : s.tokens) {
        // A section with @ and no digit placeholder is meant for text, and NumberText would print
        // nothing for the @. A section with neither is valid and shows its literals alone, or
        // nothing when empty: under "0;;" a negative number disappears.
        placeholders = placeholders || IsDigitKind(tok.kind) || tok.kind == Kind::General;
        textOnly = textOnly || tok.kind == Kind::Text;
    }
    std::optional<QString> text;
    if (s.isDate) {
        if (minus)
            return GeneralText(value);
        text = DateText(value, s, date1904);
    } else if (textOnly && !placeholders) {
        return GeneralText(value);
    } else {
        text = NumberText(value, s);
    }
    if (!text)
        return GeneralText(value);
    if (minus && !s.isDate) {
        // No minus when the shown digits are all zero, as the spreadsheets do.
        bool nonZero = false;
        // The check reads the finished text, after rounding: -0.001 under "0.00" gives 0.00 and
        // stays without a minus, while -0.01 gets one.
        for (QChar ch : *text)
            nonZero = nonZero || (ch.isDigit() && ch != u'0');
        if (nonZero)
            text->prepend(u'-');
    }
    return *text;
}

bool IsDateFormat(const QString& formatCode)
{
    // Only the first section counts, so a date part in a later one does not make the format a date
    // format. Letters inside quotes are literals and do not count either.
    return ParseSection(SplitSections(formatCode).constFirst()).isDate;
}

bool IsPercentFormat(const QString& formatCode)
{
    const Section s = ParseSection(SplitSections(formatCode).constFirst());
    // Looking for the token and not the character leaves out a percent sign that is quoted or
    // escaped, which does not scale the value.
    return std::any_of(s.tokens.begin(), s.tokens.end(),
                       [](const Token& t) { return t.kind == Kind::Percent; });
}

} // namespace CellFormat
