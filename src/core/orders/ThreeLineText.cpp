/*
 * Converts between an order's stored three-line text and its separate lines, and builds the
 * one-line summary. Both Split and the summary of a stored text go through SplitViews, so they
 * agree on what a line is.
 */
#include "core/orders/ThreeLineText.h"

namespace ThreeLineText {

namespace {

// The first three lines as views into the stored text, without copying it.
std::array<QStringView, 3> SplitViews(QStringView stored)
{
    std::array<QStringView, 3> lines;
    std::size_t count = 0;
    qsizetype start = 0;
    const qsizetype size = stored.size();
    qsizetype i = 0;
    while (i < size && count < lines.size()) {
        const QChar ch = stored[i];
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n')) {
            ++i;
            continue;
        }
        lines[count++] = stored.mid(start, i - start);
        // CR LF is one break: in "a\r\nb" the line "a" ends at 1, the LF is skipped and the next
        // line starts at 3.
        if (ch == QLatin1Char('\r') && i + 1 < size && stored[i + 1] == QLatin1Char('\n'))
            ++i;
        start = ++i;
    }
    // Text after the last break is a line too. When the text ends with a break, start equals size
    // and nothing is added.
    if (count < lines.size() && start < size)
        lines[count] = stored.mid(start);
    return lines;
}

QString Summary(QStringView line1, QStringView line2, QStringView line3)
{
    QString summary;
    // The 5 is the length of the two separators, " - " and ", ".
    summary.reserve(line1.size() + line2.size() + line3.size() + 5);
    summary.append(line1).append(u" - ").append(line2).append(u", ").append(line3);
    return summary;
}

} // namespace

Lines Split(const QString& stored)
{
    const std::array<QStringView, 3> views = SplitViews(stored);
    return {views[0].toString(), views[1].toString(), views[2].toString()};
}

QString Join(const QString& line1, const QString& line2, const QString& line3)
{
    const QString crlf = QStringLiteral("\r\n");
    return line1 + crlf + line2 + crlf + line3 + crlf;
}

QString Join(const Lines& lines)
{
    return Join(lines[0], lines[1], lines[2]);
}

QString Summary(const Lines& lines)
{
    return Summary(QStringView(lines[0]), QStringView(lines[1]), QStringView(lines[2]));
}

QString Summary(const QString& stored)
{
    // The views point into stored, which outlives them here.
    const std::array<QStringView, 3> views = SplitViews(stored);
    return Summary(views[0], views[1], views[2]);
}

} // namespace ThreeLineText
