#include "core/orders/ThreeLineText.h"

namespace ThreeLineText {

Lines Split(const QString& stored) {
    Lines lines;
    std::size_t count = 0;
    qsizetype start = 0;
    const qsizetype size = stored.size();
    qsizetype i = 0;
    while (i < size && count < lines.size()) {
        const QChar ch = stored.at(i);
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n')) {
            ++i;
            continue;
        }
        lines[count++] = stored.mid(start, i - start);
        if (ch == QLatin1Char('\r') && i + 1 < size && stored.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = ++i;
    }
    if (count < lines.size() && start < size)
        lines[count] = stored.mid(start);
    return lines;
}

QString Join(const QString& line1, const QString& line2, const QString& line3) {
    const QString crlf = QStringLiteral("\r\n");
    return line1 + crlf + line2 + crlf + line3 + crlf;
}

QString Join(const Lines& lines) {
    return Join(lines[0], lines[1], lines[2]);
}

QString Summary(const Lines& lines) {
    return lines[0] + QStringLiteral(" - ") + lines[1] + QStringLiteral(", ") + lines[2];
}

QString Summary(const QString& stored) {
    return Summary(Split(stored));
}

} // namespace ThreeLineText
