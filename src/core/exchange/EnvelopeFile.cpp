#include "core/exchange/EnvelopeFile.h"

#include "core/export/SaveLinesAtomically.h"
#include "core/orders/ThreeLineText.h"

namespace EnvelopeFile {

namespace {

// Removes characters below code 33 from both ends, as the envelope program's own reader does.
QString TrimControl(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() < 33)
        ++first;
    while (last > first && text[last - 1].unicode() < 33)
        --last;
    return text.mid(first, last - first);
}

// The postal code at the start of a place line: its first five characters when they are all
// digits and not zero; 0 otherwise.
qint64 PostalCode(const QString& trimmedPlace)
{
    const QString head = trimmedPlace.left(5);
    if (head.isEmpty())
        return 0;
    for (QChar c : head) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return head.toLongLong();
}

} // namespace

QString Line(const QString& partyText)
{
    const ThreeLineText::Lines lines = ThreeLineText::Split(partyText);
    const QString place = TrimControl(lines[2]);
    const qint64 code = PostalCode(place);
    const QString codeText = code == 0 ? QString() : QString::number(code);
    const QString placeText = code == 0 ? place : TrimControl(place.mid(5));
    // Fields are not quoted: a "|" inside one would start another field.
    const auto field = [](QString text) { return text.replace(u'|', u'/'); };
    return QStringList{field(lines[0]),  field(lines[1]), codeText,
                       field(placeText), QString(),       QStringLiteral("0")}
        .join(QLatin1Char('|'));
}

QString Line(const OrderRow& order, Party party)
{
    return Line(party == Party::Payer ? order.platilac : order.primalac);
}

QStringList Lines(Database& db, const QList<qint64>& ids, Party party)
{
    QStringList lines;
    lines.reserve(ids.size());
    for (qint64 id : ids) {
        if (const std::optional<OrderRow> order = FindOrderRow(db, id))
            lines << Line(*order, party);
    }
    return lines;
}

void Save(Database& db, const QList<qint64>& ids, Party party, const QString& fileName)
{
    Export::SaveLinesAtomically(Lines(db, ids, party), fileName);
}

} // namespace EnvelopeFile
