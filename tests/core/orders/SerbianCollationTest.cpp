/*
 * Checks that comparing the keys of SerbianSortKey orders words as the Serbian Latin alphabet
 * does, with equal keys for spellings that differ just in case or in how a letter is encoded.
 */
#include "core/orders/SerbianCollation.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each list is in Serbian alphabetical order; every pair must compare that way.
TEST(SerbianCollation, FollowsTheSerbianLatinAlphabet)
{
    // Dž, Lj and Nj count as single letters, so Luka comes before ljiljana, also when the pair is
    // one Unicode character. Before letters come space, hyphen and digits, in that order.
    const char* const lists[][6] = {
        {"Cvetko", "čedo", "Ćosić", "Dado", "Džoni", "Đorđe"},
        {"Lazar", "Luka", "ljiljana", "Marko", "Nikola", "Njegoš"},
        {"Njegoš", "Olga", "Sava", "Šaban", "Tanja", "Žarko"},
        {"Dragan", "ǅerdan", "Đuro", "Lena", "Ǉubica", "Mara"},
        {"2 braće", "22", "3", "Ana", "Ane", "Quinn"},
        {"Ana Kos", "Ana-Kos", "Ana0", "Anak", "Ane", "Ani"},
    };
    for (const auto& list : lists) {
        QStringList words;
        for (const char* word : list)
            words << QString::fromUtf8(word);
        for (qsizetype i = 0; i + 1 < words.size(); ++i)
            EXPECT_LT(SerbianSortKey(words[i]), SerbianSortKey(words[i + 1]))
                << words[i].toStdString() << " < " << words[i + 1].toStdString();
    }
}

TEST(SerbianCollation, IgnoresCaseAndComposition)
{
    // The last literal is split because "e" and "d" are hex digits and would be read as part of
    // the \x8C escape.
    const char* const equal[][2] = {
        {"ŠARIĆ", "šarić"},
        {"Njegoš", "NJEGOŠ"},
        {"ǈubica", "Ljubica"},
        {"C\xCC\x8C"
         "ed",
         "Čed"}, // C with a combining caron
    };
    for (const auto& [a, b] : equal)
        EXPECT_EQ(SerbianSortKey(QString::fromUtf8(a)), SerbianSortKey(QString::fromUtf8(b))) << a;
}

} // namespace
