/*
 * Builds the order list's statement and supplies the SQL function it searches with.
 * PrepareOrdersQuery first registers zornik_like, since SQLite refuses to prepare a statement that
 * names an unknown function, then assembles the conditions the filter asks for and binds their
 * values. While the statement is stepped, SQLite calls SearchFunction, which folds pattern and
 * text into code points and compares them with Matches. The folded pattern is kept with the
 * running statement, so normally only the text is folded for further rows.
 */
#include "core/data/ListQueries.h"

#include "core/data/StoredDate.h"

#include <QChar>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

// Decodes UTF-8 into case-folded code points; malformed bytes become U+FFFD.
void FoldUtf8(const unsigned char* text, int size, std::u32string& out)
{
    // SQLite can hand over a null pointer, for instance when memory runs out; it is treated as an
    // empty text.
    if (!text)
        size = 0;
    out.clear();
    int i = 0;
    while (i < size) {
        const unsigned char lead = text[i];
        char32_t cp = 0xFFFD;
        int length = 1;
        // ASCII takes a short path without the Unicode tables.
        if (lead < 0x80) {
            cp = lead;
            if (cp >= 'A' && cp <= 'Z')
                cp += 'a' - 'A';
            out.push_back(cp);
            ++i;
            continue;
        }
        // The lead byte tells the length and holds the top bits, and each following byte adds six.
        // "Ć" is C4 86: C4 leaves 4, and 4 * 64 + 6 = 262, which is U+0106 and folds to U+0107.
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else {
            length = 0;
        }
        // The length is checked first, so a sequence cut off at the end never reads past the text.
        bool valid = length > 0 && i + length <= size;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = text[i + k];
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a good character right after a bad lead byte is still
            // decoded.
            ++i;
            continue;
        }
        // Folding here gives one code point for one, so "_" still stands for exactly one
        // character.
        out.push_back(QChar::toCaseFolded(cp));
        i += length;
    }
}

void FoldValue(sqlite3_value* value, std::u32string& out)
{
    // The text first, then its length in bytes, as SQLite asks.
    const unsigned char* text = sqlite3_value_text(value);
    FoldUtf8(text, sqlite3_value_bytes(value), out);
}

// SQLite's LIKE over folded code points: "%" any run, "_" one character, no escape.
bool Matches(const std::u32string& pattern, const std::u32string& text)
{
    std::size_t p = 0;
    std::size_t t = 0;
    // starP is the last "%" met and starT the text position where the part after it is being
    // tried. Going back to the last "%" is enough; earlier ones need no other split.
    std::size_t starP = std::u32string::npos;
    std::size_t starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == U'%') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == U'_' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starP != std::u32string::npos) {
            // On a mismatch the last "%" takes in one more character. For "%ab%" and "aab" the try
            // at 0 fails on the second "a", the try at 1 finds "ab", and the closing "%" matches
            // nothing.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // With the text used up, only "%" may remain in the pattern.
    while (p < pattern.size() && pattern[p] == U'%')
        ++p;
    return p == pattern.size();
}

struct FoldedPattern {
    std::u32string codePoints;
    bool matchesAll = false; // only "%": every text matches
};

void SearchFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    // In the query's OR a NULL payer does not hide the order: a match in the recipient still makes
    // the condition true.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // The pattern is the same for every row of a statement: it is folded once and kept.
    const auto* cached = static_cast<const FoldedPattern*>(sqlite3_get_auxdata(context, 0));
    std::unique_ptr<FoldedPattern> fresh;
    if (!cached) {
        fresh = std::make_unique<FoldedPattern>();
        FoldValue(argv[0], fresh->codePoints);
        // An empty search becomes "%%" and skips the comparison for non-NULL texts. An empty
        // pattern is excluded because it matches only an empty text.
        fresh->matchesAll = !fresh->codePoints.empty() &&
                            fresh->codePoints.find_first_not_of(U'%') == std::u32string::npos;
        cached = fresh.get();
    }
    bool result = true;
    if (!cached->matchesAll) {
        // The buffer keeps its capacity between rows, which avoids an allocation for each one.
        thread_local std::u32string text;
        FoldValue(argv[1], text);
        result = Matches(cached->codePoints, text);
    }
    sqlite3_result_int(context, result ? 1 : 0);
    if (fresh) {
        // SQLite may free it at once; it is not used after this call.
        sqlite3_set_auxdata(context, 0, fresh.release(),
                            [](void* data) { delete static_cast<FoldedPattern*>(data); });
    }
}

bool SearchFunctionRegistered(Database& db)
{
    sqlite3_stmt* probe = nullptr;
    // Preparing alone shows whether the name is known; the probe is never stepped.
    const int rc =
        sqlite3_prepare_v2(db.Handle(), "SELECT zornik_like(NULL,NULL)", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    return rc == SQLITE_OK;
}

} // namespace

void RegisterSearchFunction(Database& db)
{
    if (!db.Handle())
        throw DatabaseError(QStringLiteral("Baza nije otvorena."));
    // Re-registering would fail while another statement runs, so only the first call registers.
    if (SearchFunctionRegistered(db))
        return;
    if (sqlite3_create_function_v2(db.Handle(), "zornik_like", 2,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, SearchFunction,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(db.LastError());
}

QString SearchPattern(const QString& text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

Statement PrepareOrdersQuery(Database& db, const OrdersFilter& filter)
{
    RegisterSearchFunction(db);
    // "obrisan<>0" is the condition of the index of deleted orders.
    QString sql = filter.deleted
                      ? QStringLiteral("SELECT * FROM nalozi WHERE id_vrste=:kind AND obrisan<>0\n")
                      : QStringLiteral("SELECT * FROM nalozi WHERE id_vrste=:kind AND "
                                       "id_statusa=:status AND obrisan=0\n");
    // allDates wins over withoutDate. The same flag decides below whether the two date parameters
    // are bound, so text and bindings must change together.
    const bool dayRange = !filter.allDates && !filter.withoutDate;
    if (filter.withoutDate && !filter.allDates) {
        sql += QStringLiteral("AND datum IS NULL\n");
    } else if (dayRange) {
        const QString day = StoredDate::JulianDaySql(QStringLiteral("datum"));
        sql += QStringLiteral("AND %1>=:date_from AND %1<:date_to\n").arg(day);
    }
    // The parentheses matter: AND binds tighter than OR, and without them a matching recipient
    // would bring in orders of other kinds, statuses and days.
    sql += QStringLiteral("AND (zornik_like(:search, platilac) OR zornik_like(:search, primalac)) "
                          "ORDER BY id LIMIT :limit");

    Statement query = db.Prepare(sql);
    query.Bind(":kind", filter.kindId);
    if (!filter.deleted)
        query.Bind(":status", filter.statusId);
    if (dayRange) {
        query.Bind(":date_from", StoredDate::ToJulianDay(filter.firstDay));
        // The upper bound is the day after lastDay, compared with "<". For 1 to 31 March it is 1
        // April, so an order late on the 31st is included.
        query.Bind(":date_to", StoredDate::ToJulianDay(filter.lastDay.addDays(1)));
    }
    query.Bind(":search", SearchPattern(filter.search));
    query.Bind(":limit", filter.limit);
    return query;
}
