/*
 * Runs SQLite's zornik_like() through a real connection and checks its % and _ wildcards, case
 * folding beyond ASCII, and NULL handling against a table of cases.
 */
#include "core/data/ListQueries.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ListQueries, SearchFunctionIsLikeWithoutCaseOverUnicode)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    RegisterSearchFunction(db);
    RegisterSearchFunction(db); // a second call is harmless

    // Case is ignored but diacritics count: "%petrovic%" misses PETROVIĆ. A number is matched as
    // its text, so "%22%" finds 221, and NULL text gives NULL, not 0.
    const struct {
        const char* pattern;
        QVariant text;
        QVariant result;
    } cases[] = {
        {"%petro%", "PETROVIC", 1},
        {"%petrović%", QString::fromUtf8("PETROVIĆ"), 1},
        {"%ĐORĐE%", QString::fromUtf8("đorđević"), 1},
        {"%petrovic%", QString::fromUtf8("PETROVIĆ"), 0},
        {"p_tro%", QString::fromUtf8("Petrović"), 1},
        {"p_tro", QString::fromUtf8("Petrović"), 0},
        {"_", QString::fromUtf8("Ž"), 1},
        {"__", QString::fromUtf8("Ž"), 0},
        {"%", "", 1},
        {"%%", "x", 1},
        {"", "", 1},
        {"", "x", 0},
        {"%ab%", "xaaby", 1},
        {"a%b%c", "aXbYc", 1},
        {"a%b%c", "aXbY", 0},
        {"%22%", qlonglong(221), 1},
        {"%x%", QVariant(), QVariant()},
    };
    // One statement serves every case, so Reset must come before Bind: SQLite refuses new values
    // on a statement still being stepped.
    Statement q = db.Prepare("SELECT zornik_like(:p, :t)");
    for (const auto& c : cases) {
        q.Reset();
        q.Bind(":p", QString::fromUtf8(c.pattern)).BindValue(":t", c.text);
        ASSERT_TRUE(q.Next());
        EXPECT_EQ(q.Value(0), c.result) << c.pattern << " / " << c.text.toString().toStdString();
    }
}

} // namespace
