// The table of bank formats against what the program shows of it: the --list-formats lines, the
// --format names derived from the captions, the file types and the numbers no format has. The
// ten formats' own captions and files are pinned by the export tests and the expected files.
#include "core/export/BankFormats.h"
#include "TestSupport.h"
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
    const test::CliResult r = test::RunCli({"export", "--list-formats"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), Export::kFormatCount);
    for (const Export::BankFormatInfo& info : Export::kBankFormats) {
        SCOPED_TRACE(info.Number());
        const bool xml = info.fileType == Export::BankFileType::Xml;
        const QString name = info.name.toString();
        const QString caption = info.caption.toString();
        EXPECT_EQ(lines.at(info.Number()), QString::number(info.Number()) + '\t' + name + '\t' +
                                               (xml ? "xml" : "txt") + '\t' + caption);
        EXPECT_EQ(name, NameOfCaption(caption));
        EXPECT_EQ(Export::IsXmlFormat(info.Number()), xml);
        EXPECT_EQ(!info.fileOpening.isEmpty() && !info.fileClosing.isEmpty(), xml);
        EXPECT_EQ(Export::FormatCaptions().at(info.Number()), caption);
        EXPECT_EQ(Export::FormatNames().at(info.Number()), name);
        EXPECT_EQ(Export::FormatFromText(name), info.Number());
        EXPECT_EQ(Export::FormatFromText(caption.toLower()), info.Number());
    }
}

TEST(BankFormats, EachLayoutHasItsBuilders)
{
    for (const Export::BankFormatInfo& info : Export::kBankFormats) {
        SCOPED_TRACE(info.Number());
        const bool header = info.layout == Export::BankFileLayout::HeaderAndTotals;
        EXPECT_NE(info.orderRecord, nullptr);
        EXPECT_EQ(info.headerRecords != nullptr, header);
        EXPECT_EQ(info.headerFieldsTrial != nullptr, header);
    }
}

TEST(BankFormats, NumbersOutsideTheTableAreNoFormat)
{
    for (const int number : {-1, 10, 11, 1000}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Export::FindBankFormat(number), nullptr);
        EXPECT_FALSE(Export::IsXmlFormat(number));
    }
    ASSERT_NE(Export::FindBankFormat(8), nullptr);
    EXPECT_EQ(Export::FindBankFormat(8)->format, Export::BankFormat::Raiffeisen);
}

} // namespace
