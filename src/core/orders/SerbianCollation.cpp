/*
 * Turns a text into a sequence of numeric weights, one per letter, digit or other sign, so that
 * comparing two sequences gives the alphabetical order. The text is folded first, then each
 * position is checked for a digraph, ranked in the alphabet and packed with its class.
 */
#include "core/orders/SerbianCollation.h"

#include <QList>

namespace {
enum Class : quint32 { kOther = 0, kDigit = 1, kLetter = 2, kForeignLetter = 3 };

quint32 Weight(Class cls, quint32 value)
{
    // The class sits above bit 24 and so outweighs the value: digit 5 gives 0x01000005 and letter
    // a gives 0x02000000. A Unicode code point needs at most 21 bits and cannot spill into the
    // class.
    return (static_cast<quint32>(cls) << 24) | value;
}

// The alphabet's single-character letters (case-folded) with the digraphs' places between them.
const char32_t kLetters[] = U"abcčćd\x01C6đefghijkl\x01C9mn\x01CCopqrsštuvwxyzž";

int AlphabetRank(char32_t letter)
{
    // The index is the rank, so the order of kLetters is the sort order: d is 5, dž 6, đ 7.
    for (int i = 0; kLetters[i]; ++i)
        if (kLetters[i] == letter)
            return i;
    return -1;
}

// The digraph that starts at text[i] as its one-character form (ǆ, ǉ, ǌ), or 0.
char32_t Digraph(const QList<uint>& text, qsizetype i)
{
    if (i + 1 >= text.size())
        return 0;
    const char32_t first = text[i];
    const char32_t second = text[i + 1];
    if (first == U'd' && second == U'ž')
        return 0x01C6;
    if (first == U'l' && second == U'j')
        return 0x01C9;
    if (first == U'n' && second == U'j')
        return 0x01CC;
    return 0;
}

char32_t FoldedDigraph(char32_t c)
{
    if (c >= 0x01C4 && c <= 0x01C6)
        return 0x01C6;
    if (c >= 0x01C7 && c <= 0x01C9)
        return 0x01C9;
    if (c >= 0x01CA && c <= 0x01CC)
        return 0x01CC;
    return c;
}
} // namespace

std::vector<quint32> SerbianSortKey(const QString& text)
{
    // Composing comes first, so that c followed by a combining caron is found in kLetters as č.
    const QList<uint> folded =
        text.normalized(QString::NormalizationForm_C).toCaseFolded().toUcs4();
    std::vector<quint32> key;
    key.reserve(static_cast<std::size_t>(folded.size()));
    for (qsizetype i = 0; i < folded.size(); ++i) {
        char32_t c = FoldedDigraph(folded[i]);
        if (const char32_t digraph = Digraph(folded, i)) {
            c = digraph;
            // The second letter is used up with the first: "džep" gives the ranks 6, 8, 21.
            ++i;
        }
        if (const int rank = AlphabetRank(c); rank >= 0)
            key.push_back(Weight(kLetter, static_cast<quint32>(rank)));
        else if (QChar::isDigit(c))
            key.push_back(Weight(kDigit, static_cast<quint32>(QChar::digitValue(c))));
        else if (QChar::isLetter(c))
            key.push_back(Weight(kForeignLetter, c));
        else
            key.push_back(Weight(kOther, c));
    }
    return key;
}
