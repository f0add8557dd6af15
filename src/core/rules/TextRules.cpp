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

} // namespace TextRules
