// The line readings and field rules every bank format is built from.
#include "core/export/ExportFieldRules.h"
#include "core/ZornikError.h"
#include "core/export/RecordText.h"

#include <gtest/gtest.h>

namespace {

using namespace Export;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The rule's result, or "!" and its message.
template <typename Rule> QString Outcome(Rule rule)
{
    try {
        return rule();
    } catch (const ZornikError& error) {
        return "!" + error.message();
    }
}

TEST(ExportFieldRules, LinesOfThreeLineTexts)
{
    const QString stored = U("  Firma d.o.o.\t\r\nUlica 1\rNiš\n\r\nviška");
    EXPECT_EQ(TextLine(stored, 0), "Firma d.o.o.");
    EXPECT_EQ(TextLine(stored, 1), "Ulica 1");
    EXPECT_EQ(TextLine(stored, 2), U("Niš"));
    EXPECT_EQ(TextLine(U("Samo naziv\r\n"), 1), "");
    EXPECT_EQ(TextLine("", 0), "");
    EXPECT_EQ(OneLine("Prvi\r\nDrugi\nTreci\r\n\r\n"), "Prvi  Drugi Treci");
    EXPECT_EQ(OneLine(" \r\n "), "");
}

TEST(ExportFieldRules, Transliterate)
{
    EXPECT_EQ(Transliterate(U("Đorđe Šćekić, Čačak, Žabalj, ĆĐŠŽČ žšđćč")),
              "DJordje Scekic, Cacak, Zabalj, CDJSZC zsdjcc");
    EXPECT_EQ(Transliterate(U("Ђорђе é")), U("Ђорђе é"));
}

TEST(ExportFieldRules, FixedWidthFields)
{
    const QString control = "!" + U("Tekst sadrži nedozvoljen kontrolni znak.");
    const QString notAscii = "!" + U("Tekst sadrži znak koji ovaj TXT format ne podržava. "
                                     "Koristite latinicu bez posebnih znakova.");
    const struct {
        QString actual;
        QString expected;
    } cases[] = {
        {Outcome([] { return FitText(U(" Đorđe\r\n"), 8); }), "DJordje "},
        {Outcome([] { return FitText("12345", 5); }), "12345"},
        {Outcome([] { return FitText("", 3); }), "   "},
        {Outcome([] { return FitText("a\tb", 5); }), control},
        {Outcome([] { return FitText(U("Ђ"), 5); }), notAscii},
        {Outcome([] { return FitText(U("café"), 5); }), notAscii},
        {Outcome([] { return FitText("a\x7f", 5); }), notAscii},
        {Outcome([] { return FitText(U("Đorđe Đokić\r\n"), 13); }),
         "!" + U("Podatak \"Đorđe Đokić\" je predugačak za ovaj format (najviše 13 mesta).")},
        {Outcome([] { return FitText(U("Đorđe Đokić\r\n"), 14); }), "DJordje DJokic"},
        {Outcome([] { return ZeroPad("97", 5); }), "00097"},
        {Outcome([] { return ZeroPad("", 5); }), "00000"},
        {Outcome([] { return ZeroPad(" 123450 ", 13); }), "0000000123450"},
        {Outcome([] { return ZeroPad("123456", 5); }),
         "!" + U("Broj \"123456\" ne može stati u polje od 5 mesta.")},
        {Outcome([] { return NumberOrBlank("97", 2); }), "97"},
        {Outcome([] { return NumberOrBlank("5", 2); }), "05"},
        {Outcome([] { return NumberOrBlank("", 2); }), "  "},
        {Outcome([] { return NumberOrBlank("00", 2); }), "  "},
        {Outcome([] { return NumberOrBlank("x9y7", 2); }), "97"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(ExportFieldRules, AFieldFittedInARecordIsCheckedAndFilledOnItsOwn)
{
    // What the record holds before the field is not the field's to refuse, and its width counts
    // from where the field starts.
    RecordText record(2);
    record += u"ž|";
    AppendFitText(record, U(" Šid "), 5);
    record += u'|';
    EXPECT_EQ(record.View(), U("ž|Sid  |"));
    EXPECT_THROW(AppendFitText(record, "123456", 5), ZornikError);
}

TEST(ExportFieldRules, DateTextIsQDateToString)
{
    for (const QDate date :
         {QDate(2024, 12, 31), QDate(2000, 1, 2), QDate(5, 3, 4), QDate(9999, 10, 11)})
        for (const QString pattern :
             {"ddMMyy", "ddMMyyyy", "dd/MM/yy", "dd.MM.yyyy", "yyyy-MM-ddT08:00:00"})
            EXPECT_EQ(DateText(date, pattern), date.toString(pattern)) << qPrintable(pattern);
}

QString XmlText(const QString& text)
{
    RecordText xml(0);
    AppendXmlText(xml, text);
    return xml.Take();
}

TEST(ExportFieldRules, XmlText)
{
    EXPECT_EQ(XmlText("Tom & Jerry d.o.o."), "Tom &amp; Jerry d.o.o.");
    EXPECT_EQ(XmlText("<a href=\"x\">'&amp;'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&apos;&amp;amp;&apos;&lt;/a&gt;");
    EXPECT_EQ(XmlText(U(" Račun\r\nza struju\r\n")), "Racun  za struju");
    EXPECT_EQ(XmlText(U("Ђорђе")), U("Ђорђе"));
    EXPECT_EQ(XmlText(", "), ",");
    EXPECT_EQ(XmlText(U("Đorđe Šćekić & sin\tž'")), "DJordje Scekic &amp; sin\tz&apos;");
    EXPECT_EQ(XmlText(U("\r\n\tČ\r\n")), "C");
    // Appended after what the record holds, its room grown past the first guess.
    RecordText appended(3);
    appended += u"<name>";
    AppendXmlText(appended, U("Žarko \"Ć\""));
    EXPECT_EQ(appended.Take(), "<name>Zarko &quot;C&quot;");
}

} // namespace
