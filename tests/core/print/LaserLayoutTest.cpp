/*
 * Checks how a print template is read from XML, adapted to printer settings and filled with the
 * values of an order, and how a typed page range is resolved. ParseReportTemplate turns XML into
 * pages with bands and objects, and ApplyLaserSettings then changes that report in place, finding
 * its objects by name. ExpandReportText and the page range functions are tested on their own,
 * without a template. Refusals are compared by their message text.
 */
#include "core/print/LaserLayout.h"
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/print/ReportTemplate.h"

#include <QDir>
#include <QRectF>
#include <gtest/gtest.h>

namespace {

// A small template with one object of each kind that the layout treats differently: a text and a
// line that move with the left margin, and a picture that stays. The values left=10, marginTop=5
// and height=200 are the starting points of the sums below.
const QByteArray kSmall = R"(<?xml version="1.0"?>
<report version="1">
  <page paper="9" marginTop="5">
    <band name="MasterData1" type="masterdata" height="200">
      <text name="Memo1" left="10" top="20" width="100" height="20" frame="1">[Upit."iznos"]</text>
      <line name="Line1" left="0" top="190" width="700" height="0" dashed="1"/>
      <picture name="Logo" left="300" top="10" width="50" height="50"/>
    </band>
  </page>
</report>)";

// Reads the real template files, because ApplyLaserSettings refuses a template without MasterData1
// or Line1. Renaming either in a shipped file fails here before it would fail at printing.
TEST(ReportTemplate, ShippedTemplatesHoldTheNamedBandAndLine)
{
    for (const char* name : {"nalog_prenos.lrf", "nalog_uplata.lrf"}) {
        ReportTemplate report = ReadReportTemplate(test::BinDir() + "/" + name);
        ReportPage& page = report.pages.first();
        // ASSERT stops the test on a null result, since the following lines dereference it.
        ASSERT_NE(page.FindBand("MasterData1"), nullptr) << name;
        EXPECT_TRUE(page.FindBand("MasterData1")->masterData) << name;
        ASSERT_NE(page.FindObject("Line1"), nullptr) << name;
        EXPECT_EQ(page.FindObject("Line1")->kind, ReportObjectKind::Line) << name;
        EXPECT_TRUE(page.FindObject("Line1")->dashed) << name;
    }
}

TEST(ReportTemplate, ReadsObjectsAndRefusesFaultyFiles)
{
    ReportTemplate report = ParseReportTemplate(kSmall, "t.lrf");
    ReportPage& page = report.pages.first();
    EXPECT_EQ(page.paperCode, 9);
    EXPECT_EQ(page.marginTop, 5);
    const ReportObject* memo = page.FindObject("Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->text, QString("[Upit.\"iznos\"]"));
    EXPECT_TRUE(memo->frame);
    EXPECT_EQ(page.FindObject("Logo")->kind, ReportObjectKind::Picture);

    // The messages show the file name without its directory: "/x/t.lrf" is reported as t.lrf.
    const struct {
        QByteArray xml;
        const char* message;
    } cases[] = {
        {"<report><page>", "Šablon izveštaja t.lrf nije ispravan: XML greška u redu 1"},
        {"<nalog/>", "Šablon izveštaja t.lrf nije ispravan: nedostaje element report."},
        {"<report/>", "Šablon izveštaja t.lrf nije ispravan: nema nijednu stranu."},
        {"<report><page><band height='x'/></page></report>",
         "Šablon izveštaja t.lrf nije ispravan: atribut height nije broj."},
    };
    // Only the start is compared, since the XML error goes on after the row number with text that
    // comes from the parser.
    for (const auto& c : cases)
        EXPECT_TRUE(test::MessageOf([&] {
                        ParseReportTemplate(c.xml, "/x/t.lrf");
                    }).startsWith(QString::fromUtf8(c.message)))
            << c.xml.toStdString();
    // For a missing file the message holds the whole path in the platform's notation, so the
    // expected path is converted in the same way.
    EXPECT_EQ(test::MessageOf([] { ReadReportTemplate("/nema/nalog_prenos.lrf"); }),
              QString::fromUtf8("Šablon izveštaja %1 ne postoji.")
                  .arg(QDir::toNativeSeparators("/nema/nalog_prenos.lrf")));
}

TEST(LaserLayout, SettingsMoveTextAndLinesSizeTheBandAndAddTheQr)
{
    for (const int kind : {1, 2}) {
        // The template is parsed anew for each kind because the settings are applied in place; a
        // reused report would already carry the moved objects and the added QR picture.
        ReportTemplate report = ParseReportTemplate(kSmall, "t.lrf");
        LaserSettings settings;
        settings.paperCode = 27;
        settings.marginTop = 30;
        settings.marginLeft = 40;
        settings.ipsQr = true;
        ApplyLaserSettings(report, settings, kind, 1000);
        ReportPage& page = report.pages.first();
        EXPECT_EQ(page.paperCode, 27);
        EXPECT_FALSE(page.portrait);
        // The margin setting is added to the template's own value: 5 + 30 = 35. The left margin
        // works on the objects instead, so the text goes from 10 to 50 and the line from 0 to 40.
        EXPECT_EQ(page.marginTop, 35);
        // The band's own height of 200 is replaced by 990, ten less than the 1000 passed in.
        EXPECT_EQ(page.FindBand("MasterData1")->height, 990);
        EXPECT_EQ(page.FindObject("Memo1")->left, 50);
        EXPECT_EQ(page.FindObject("Line1")->left, 40);
        // The line is moved even while hidden; it shows only when cutLine is set, as in the second
        // half of this test.
        EXPECT_FALSE(page.FindObject("Line1")->visible);
        EXPECT_EQ(page.FindObject("Logo")->left, 300);
        const ReportObject* qr = page.FindObject("IpsQrPicture");
        ASSERT_NE(qr, nullptr);
        const ReportObject* caption = page.FindObject("IpsQrCaption");
        // The two kinds place the code differently: kind 1 gets a square of 90 without a caption,
        // kind 2 a square of 124 with one. The caption begins at 185 and is 14 high, so it ends at
        // 199, two units above the code at 201.
        if (kind == 1) {
            EXPECT_EQ(QRectF(qr->left, qr->top, qr->width, qr->height), QRectF(714, 251, 90, 90));
            EXPECT_EQ(caption, nullptr);
        } else {
            EXPECT_EQ(QRectF(qr->left, qr->top, qr->width, qr->height), QRectF(646, 201, 124, 124));
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(QRectF(caption->left, caption->top, caption->width, caption->height),
                      QRectF(646, 185, 124, 14));
            EXPECT_EQ(caption->text, QString("NBS IPS QR"));
        }
    }

    // With several orders on a page the band shrinks to 344. Because ipsQr is left at its default,
    // no QR picture is added.
    ReportTemplate several = ParseReportTemplate(kSmall, "t.lrf");
    LaserSettings settings;
    settings.severalPerPage = true;
    settings.portrait = true;
    settings.cutLine = true;
    ApplyLaserSettings(several, settings, 2, 1000);
    EXPECT_EQ(several.pages.first().FindBand("MasterData1")->height, 344);
    EXPECT_TRUE(several.pages.first().FindObject("Line1")->visible);
    EXPECT_EQ(several.pages.first().FindObject("IpsQrPicture"), nullptr);
}

TEST(LaserLayout, TemplateWithoutBandOrLineIsRefused)
{
    // The first template has the band but no line, the second has the line in a band of another
    // name. Either gap leads to the same message, which names nalog_prenos.lrf and not the t.lrf
    // given to the parser.
    for (const QByteArray& xml :
         {QByteArray("<report><page><band name='MasterData1' type='masterdata'/></page></report>"),
          QByteArray("<report><page><band name='Data'><line name='Line1'/></band></page>"
                     "</report>")}) {
        ReportTemplate report = ParseReportTemplate(xml, "t.lrf");
        EXPECT_EQ(test::MessageOf([&] { ApplyLaserSettings(report, {}, 1, 1000); }),
                  QString::fromUtf8("Šablon izveštaja nalog_prenos.lrf nema traku \"MasterData1\" "
                                    "ili liniju \"Line1\"; štampa nije moguća."));
    }
}

// Placeholders match a column regardless of case, and an unknown one stays in the text unchanged.
// Model 0 and a NULL date print as nothing, which leaves the trailing blank after "09.03.2026. ".
// An address loses its empty lines and has LF between the others.
TEST(LaserLayout, FieldsOfAnOrder)
{
    OrderRow row;
    row.id = 7;
    row.platilac = "Petar Petrović\r\nBulevar 1\r\n\r\n";
    row.iznos = 12.345;
    row.mod_1 = 0;
    row.mod_2 = 97;
    row.sif_pl = 289;
    row.hitno = true;
    row.datum = QDateTime(QDate(2026, 3, 9), QTime(0, 0));
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"= [Upit.\"iznos\"]", "= 12,35"},
        {"[UPIT.\"IZNOS\"]", "12,35"},
        {"[Upit.\"platilac\"]", "Petar Petrović\nBulevar 1"},
        {"[Upit.\"mod_1\"]|[Upit.\"mod_2\"]|[Upit.\"sif_pl\"]", "|97|289"},
        {"[Upit.\"hitno\"] [Upit.\"datum\"] [Upit.\"d_valute\"]", "H 09.03.2026. "},
        {"[Upit.\"nepoznato\"] i [Upit.\"id\"]", "[Upit.\"nepoznato\"] i 7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandReportText(QString::fromUtf8(c.text), row), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(LaserLayout, PageRanges)
{
    // An empty list and no value mean different things. "7" is well formed but names no page of a
    // four-page preview, whereas "0", "3-1" and "a" are not valid ranges. In " 3 - 9 , 1" the
    // range is clipped to pages 3 and 4, and the result is sorted to 1, 3, 4. Repeated pages
    // appear once, and empty input means all pages.
    const struct {
        const char* text;
        std::optional<QList<int>> pages;
    } cases[] = {
        {"", QList<int>{1, 2, 3, 4}}, {"1-4", QList<int>{1, 2, 3, 4}},
        {"2", QList<int>{2}},         {" 3 - 9 , 1", QList<int>{1, 3, 4}},
        {"1,1,2", QList<int>{1, 2}},  {"7", QList<int>{}},
        {"0", std::nullopt},          {"3-1", std::nullopt},
        {"1;2", std::nullopt},        {"a", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePageRange(c.text, 4), c.pages) << c.text;
        // What is printed: the same pages, and a range that names none is refused with why.
        if (c.pages && !c.pages->isEmpty()) {
            EXPECT_EQ(ChoosePages(c.text, 4), *c.pages) << c.text;
            continue;
        }
        // Reached for both kinds of unusable input; the expected text depends on whether parsing
        // gave an empty list or no value.
        try {
            ChoosePages(c.text, 4);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ZornikError& e) {
            EXPECT_EQ(e.message(),
                      c.pages ? QString::fromUtf8("Zadate stranice ne postoje u pregledu (ukupno "
                                                  "strana: 4).")
                              : QString::fromUtf8("Zadate stranice nisu ispravne. Upišite brojeve "
                                                  "strana i raspone, na primer 1-3 ili 1,3."))
                << c.text;
        }
    }
}

} // namespace
