/*
 * Turns order texts, numbers and dates into the fields of bank records. Texts lose their Serbian
 * diacritics first, then go one of two ways: fixed-width fields are checked for characters and
 * length and padded, while XML texts are escaped and have no width. The Append functions write
 * straight into the record being built, and the others return a string. A value that does not fit
 * its field throws ZornikError and is never cut short.
 */
#include "core/export/ExportFieldRules.h"

#include "core/ZornikError.h"
#include "core/export/RecordText.h"
#include "core/orders/ThreeLineText.h"
#include "core/rules/TextRules.h"

#include <algorithm>

namespace Export {

using TextRules::TrimControls;

QString TextLine(const QString& text, int n)
{
    // Lines count from 0 to 2; any other number gives an empty text instead of indexing past the
    // three lines.
    if (n < 0 || n > 2)
        return QString();
    return TrimControls(ThreeLineText::Split(text)[static_cast<std::size_t>(n)]);
}

QString OneLine(const QString& text)
{
    QString line = text;
    // Each sign becomes its own blank, so a "\r\n" inside the text leaves two. Breaks at the ends
    // are trimmed away below.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return TrimControls(line);
}

QString DigitsOf(const QString& text)
{
    QString digits;
    // Only ASCII digits count: "160-12/3" gives "160123", and digits of other scripts are dropped.
    for (const QChar ch : text)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits += ch;
    return digits;
}

namespace {

// Serbian Latin letters with diacritics as plain letters; any other character as it is.
template <typename Text> void AppendTransliterated(Text& out, QChar ch)
{
    switch (ch.unicode()) {
    case u'č':
    case u'ć':
        out += QLatin1Char('c');
        break;
    case u'š':
        out += QLatin1Char('s');
        break;
    case u'đ':
        // One letter becomes two, so a text can grow: "Đorđe" has 5 characters and "DJordje" 7.
        // Widths must be measured afterwards.
        out += QLatin1String("dj");
        break;
    case u'ž':
        out += QLatin1Char('z');
        break;
    case u'Č':
    case u'Ć':
        out += QLatin1Char('C');
        break;
    case u'Š':
        out += QLatin1Char('S');
        break;
    case u'Đ':
        out += QLatin1String("DJ");
        break;
    case u'Ž':
        out += QLatin1Char('Z');
        break;
    default:
        out += ch;
    }
}

// The text with AppendTransliterated, runs of other characters copied whole.
template <typename Text> void AppendTransliterated(Text& out, QStringView text)
{
    // Start of the characters not yet copied. In "Žika" the first letter is written as "Z", run
    // moves to 1, and "ika" follows in one piece after the loop.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The Serbian letters with diacritics all lie beyond Latin-1.
        if (text[i].unicode() < 0x100)
            continue;
        out += text.mid(run, i - run);
        AppendTransliterated(out, text[i]);
        run = i + 1;
    }
    out += text.mid(run);
}

// Line breaks, the characters XML escapes, and every letter beyond Latin-1 (the Serbian letters
// with diacritics among them).
bool ChangesInXml(char16_t ch)
{
    switch (ch) {
    case u'\r':
    case u'\n':
    case u'&':
    case u'<':
    case u'>':
    case u'"':
    case u'\'':
        return true;
    default:
        // AppendXmlText handles only characters that pass here, so a new case in its switch needs
        // one in this function too.
        return ch >= 0x100;
    }
}

} // namespace

QString Transliterate(const QString& text)
{
    QString result;
    result.reserve(text.size() + 8);
    AppendTransliterated(result, QStringView(text));
    return result;
}

QString FitText(const QString& text, int width)
{
    RecordText field(width);
    AppendFitText(field, text, width);
    return field.Take();
}

void AppendFitText(RecordText& out, const QString& text, int width)
{
    // Written in place and checked there: it runs for every field of every order of an export.
    const qsizetype start = out.Size();
    AppendTransliterated(out, TextRules::TrimmedControls(text));
    // The record already holds earlier fields, so only what was added from start on is checked.
    // When a check throws, the added text stays in the record, which the caller must then drop.
    const QStringView written = out.View().mid(start);
    for (const QChar ch : written) {
        // After transliteration only the signs 32 to 126 are left as valid. A line break inside
        // the text fails here, so texts of several lines need OneLine or TextLine first.
        if (ch.unicode() < 32)
            throw ZornikError(QString::fromUtf8("Tekst sadrži nedozvoljen kontrolni znak."));
        if (ch.unicode() > 126)
            throw ZornikError(
                QString::fromUtf8("Tekst sadrži znak koji ovaj TXT format ne podržava. "
                                  "Koristite latinicu bez posebnih znakova."));
    }
    // The transliterated length counts, so "Đorđe" is refused in a field of 5. The message shows
    // the text as it was entered, on one line.
    if (written.size() > width)
        throw ZornikError(
            QString::fromUtf8("Podatak \"%1\" je predugačak za ovaj format (najviše %2 mesta).")
                .arg(OneLine(text))
                .arg(width));
    out.Fill(u' ', width - written.size());
}

QString ZeroPad(const QString& text, int width)
{
    const QString t = TrimControls(text);
    // Refused because a cut number would be another number. Otherwise zeros go in front: "123" at
    // width 5 gives "00123", and an empty text gives all zeros.
    if (t.size() > width)
        throw ZornikError(QString::fromUtf8("Broj \"%1\" ne može stati u polje od %2 mesta.")
                              .arg(text)
                              .arg(width));
    return t.rightJustified(width, QLatin1Char('0'));
}

QString NumberOrBlank(const QString& text, int width)
{
    const QString digits = DigitsOf(text);
    // True also for a text without digits, where both counts are 0. So "", "-" and "000" all give
    // blanks, while "0-12" at width 4 gives "0012". Leading zeros count towards the width.
    const bool noNumber = digits.count(QLatin1Char('0')) == digits.size();
    if (noNumber)
        return QString(width, QLatin1Char(' '));
    return ZeroPad(digits, width);
}

QString DateText(QDate date, QStringView pattern)
{
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar field = pattern[i];
        qsizetype width = 1;
        // Takes a run of the same character as one field: "dd.MM.yyyy" splits into dd, a dot, MM,
        // a dot and yyyy, and 5 March 2024 gives "05.03.2024".
        while (i + width < pattern.size() && pattern[i + width] == field)
            ++width;
        int value = -1;
        if (field == u'd' && width == 2)
            value = date.day();
        else if (field == u'M' && width == 2)
            value = date.month();
        else if (field == u'y' && width == 2)
            value = date.year() % 100;
        else if (field == u'y' && width == 4)
            value = date.year();
        // Still -1 means the run is no known field, so separators, and also a single "d" or "MMM",
        // are copied as they stand.
        if (value < 0) {
            text += pattern.mid(i, width);
        } else {
            char16_t digits[4];
            // Filled from the last digit back, which gives the leading zeros: 3 at width 2 writes
            // '3', then '0'. Known fields are at most 4 wide, so the array suffices.
            for (qsizetype digit = width - 1; digit >= 0; --digit, value /= 10)
                digits[digit] = static_cast<char16_t>(u'0' + value % 10);
            text += QStringView(digits, width);
        }
        i += width;
    }
    return text;
}

void AppendXmlText(RecordText& out, const QString& text)
{
    // OneLine without its copy: trimmed at both ends (line breaks count as blanks there), the
    // inner line breaks written as blanks. Transliterated, then escaped: the letters it gives
    // need no escape, so one pass does both. Runs of plain characters are copied whole.
    const QStringView line = TextRules::TrimmedControls(text);
    qsizetype run = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t ch = line[i].unicode();
        if (!ChangesInXml(ch))
            continue;
        out += line.mid(run, i - run);
        run = i + 1;
        switch (ch) {
        case u'\r':
        case u'\n':
            out += QLatin1Char(' ');
            break;
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&apos;");
            break;
        default:
            // Only characters from 0x100 up get here. Those that are no Serbian letter with
            // diacritics, such as Cyrillic, are written unchanged, where AppendFitText would
            // refuse them.
            AppendTransliterated(out, QChar(ch));
        }
    }
    // The rest after the last changed character, or the whole line when nothing had to change.
    out += line.mid(run);
}

} // namespace Export
