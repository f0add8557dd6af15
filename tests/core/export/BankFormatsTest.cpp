// The table of bank formats against what the program shows of it: the --list-formats lines, the
// --format names derived from the captions, the file types and the numbers no format has.
#include "TestSupport.h"
#include "core/export/BankFormats.h"
#include "core/export/ExportFormats.h"

#include <gtest/gtest.h>

namespace {

// The --format name rule: the caption in lower case, "Š" as "s", every other run of signs as
// one "-".
QString NameOfCaption(QString caption)
{
    caption = caption.toLower().replace(QString::fromUtf8("š"), QStringLiteral("s"));
    QString name;
    for (const QChar c : caption) {
        if (c.isLetterOrNumber())
            name += c;
        else if (!name.isEmpty() && !name.endsWith(QLatin1Char('-')))
            name += QLatin1Char('-');
    }
    if (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    return name;
}

TEST(BankFormats, ListFormatsPrintsTheTable)
{
    const QStringList expected = {
        "0\terste\ttxt\tERSTE",
        "1\tfx\ttxt\tFX",
        "2\thalcom\ttxt\tHALCOM",
        "3\thalcom-multi\ttxt\tHALCOM MULTI",
        "4\thalcom-novi\ttxt\tHALCOM NOVI",
        "5\toffice-banking-txt\ttxt\tOFFICE BANKING (TXT)",
        "6\toffice-banking-xml\txml\tOFFICE BANKING (XML)",
        QString::fromUtf8("7\tpostanska\ttxt\tPOŠTANSKA"),
        "8\traiffeisen-xml\txml\tRAIFFEISEN (XML)",
        "9\tsociete-generale\ttxt\tSOCIETE GENERALE",
    };
    const test::CliResult r = test::RunCli({"export", "--list-formats"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts), expected);

    ASSERT_EQ(Export::kBankFormats.size(), static_cast<std::size_t>(expected.size()));
    for (const Export::BankFormatInfo& info : Export::kBankFormats) {
        SCOPED_TRACE(info.Number());
        const QStringList fields = expected.at(info.Number()).split('\t');
        EXPECT_EQ(info.name.toString(), fields[1]);
        EXPECT_EQ(info.name.toString(), NameOfCaption(info.caption.toString()));
        EXPECT_EQ(info.fileType == Export::BankFileType::Xml, fields[2] == "xml");
        EXPECT_EQ(Export::IsXmlFormat(info.Number()), fields[2] == "xml");
        EXPECT_EQ(info.caption.toString(), fields[3]);
        EXPECT_EQ(Export::FormatCaptions().at(info.Number()), fields[3]);
        EXPECT_EQ(Export::FormatNames().at(info.Number()), fields[1]);
        EXPECT_EQ(Export::FormatFromText(fields[1]), info.Number());
    }
}

TEST(BankFormats, NumbersOutsideTheTableAreNoFormat)
{
    for (const int number : {-1, 10, 11, 1000}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Export::FindBankFormat(number), nullptr);
        EXPECT_FALSE(Export::IsXmlFormat(number));
    }
    EXPECT_EQ(Export::BankFormatOf(Export::BankFormat::Raiffeisen).caption.toString(),
              "RAIFFEISEN (XML)");
}

} // namespace
