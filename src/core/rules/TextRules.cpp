/*
 * Trims, tests and cleans text by character code alone, without regard to locale; TrimmedControls
 * does the trimming and TrimControls copies its result.
 */
#include "core/rules/TextRules.h"

namespace TextRules {

QString TrimControls(QStringView text)
{
    return TrimmedControls(text).toString();
}

QStringView TrimmedControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // "\t 12\r\n" gives "12"; a text of blanks alone moves begin up to end, so the second loop
    // does not run and the view is empty.
    while (begin < end && text.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() < 33)
        --end;
    return text.mid(begin, end - begin);
}

bool IsAsciiDigits(QStringView text)
{
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool IsControlOrFormat(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

QString Quotable(QStringView text, qsizetype maxLength)
{
    QString shown;
    for (const QChar c : text.left(maxLength))
        shown += IsControlOrFormat(c) ? QChar(u'?') : c;
    // The mark comes on top of maxLength: "abcdef" with 3 gives "abc…".
    if (text.size() > maxLength)
        shown += QChar(u'…');
    return shown;
}

} // namespace TextRules
