// The workbook bytes read back by independent readers: olefile for the container, xlrd and
// gnumeric's ssconvert for the sheet.
#include "core/exchange/XlsWorkbook.h"
#include "ExchangeTestData.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kText = 1;
constexpr int kNumber = 2;
constexpr int kRight = 3;

QJsonArray Cell(const QJsonObject& book, int row, int column)
{
    return book["rows"].toArray().at(row).toArray().at(column).toArray();
}

TEST(XlsWorkbook, CellsReadBackByXlrdAndGnumeric)
{
    SKIP_WITHOUT_TOOL("python3");
    SKIP_WITHOUT_TOOL("ssconvert");
    XlsWorkbook workbook(QStringLiteral("Upit"));
    workbook.SetText(0, 0, QString::fromUtf8("Šifra plaćanja – ČĆŽĐ čćžđš"));
    workbook.SetText(0, 1, QString::fromUtf8("Račun"), true);
    workbook.SetNumber(1, 0, 1234.56, true);
    workbook.SetNumber(1, 1, -0.01);
    workbook.SetNumber(1, 2, 999999999999.99);
    workbook.SetText(2, 0, QString::fromUtf8("Račun")); // shares its string with B1
    workbook.SetText(2, 1, QString());                  // an empty text leaves the cell empty
    workbook.SetNumber(2, 2, 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("radna.xls"));
    test::WriteFile(path, workbook.ToBytes());

    EXPECT_EQ(exchangetest::ReadStreamsWithOlefile(path).keys(), QStringList{"Workbook"});
    const QJsonObject book = exchangetest::ReadWithXlrd(path);
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray{"Upit"});
    ASSERT_EQ(book["rows"].toArray().size(), 3);
    EXPECT_EQ(Cell(book, 0, 0),
              (QJsonArray{kText, QString::fromUtf8("Šifra plaćanja – ČĆŽĐ čćžđš"), 0}));
    EXPECT_EQ(Cell(book, 0, 1), (QJsonArray{kText, QString::fromUtf8("Račun"), kRight}));
    EXPECT_EQ(Cell(book, 1, 0), (QJsonArray{kNumber, 1234.56, kRight}));
    EXPECT_EQ(Cell(book, 1, 1), (QJsonArray{kNumber, -0.01, 0}));
    EXPECT_EQ(Cell(book, 1, 2), (QJsonArray{kNumber, 999999999999.99, 0}));
    EXPECT_EQ(Cell(book, 2, 0), (QJsonArray{kText, QString::fromUtf8("Račun"), 0}));
    EXPECT_EQ(Cell(book, 2, 1)[0], 0);

    // Gnumeric writes numbers with all their digits: compare them as numbers.
    const QList<QStringList> csv = exchangetest::ConvertWithSsconvert(path);
    ASSERT_EQ(csv.size(), 3);
    EXPECT_EQ(csv[0], (QStringList{QString::fromUtf8("Šifra plaćanja – ČĆŽĐ čćžđš"),
                                   QString::fromUtf8("Račun"), ""}));
    ASSERT_EQ(csv[1].size(), 3);
    EXPECT_EQ(csv[1][0].toDouble(), 1234.56);
    EXPECT_EQ(csv[1][1].toDouble(), -0.01);
    EXPECT_EQ(csv[1][2].toDouble(), 999999999999.99);
    EXPECT_EQ(csv[2], (QStringList{QString::fromUtf8("Račun"), "", "0"}));
}

// Strings past one record's 8,224 bytes go on in CONTINUE records: many short strings, strings
// that straddle a record's end, one string longer than a whole record and the longest a cell
// holds.
TEST(XlsWorkbook, SharedStringsOverSeveralRecords)
{
    SKIP_WITHOUT_TOOL("python3");
    QStringList texts;
    for (int i = 0; i < 1500; ++i)
        texts << QString::fromUtf8("Nalog br. %1 – Đorđe Šćepanović, Čačak").arg(i);
    texts << QString(5000, QChar(0x0110)) + QStringLiteral("kraj");
    texts << QString::fromUtf8("ž").repeated(XlsWorkbook::kMaxTextLength);
    texts << QStringLiteral("posle dugih");

    XlsWorkbook workbook(QStringLiteral("Upit"));
    for (int i = 0; i < texts.size(); ++i) {
        workbook.SetText(i, 0, texts[i]);
        workbook.SetNumber(i, 1, i);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velika.xls"));
    test::WriteFile(path, workbook.ToBytes());

    const QJsonObject book = exchangetest::ReadWithXlrd(path);
    const QJsonArray rows = book["rows"].toArray();
    ASSERT_EQ(rows.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(Cell(book, i, 0), (QJsonArray{kText, texts[i], 0})) << "row " << i;
        ASSERT_EQ(Cell(book, i, 1), (QJsonArray{kNumber, i, 0})) << "row " << i;
    }

    const QList<QStringList> csv = exchangetest::ConvertWithSsconvert(path);
    ASSERT_EQ(csv.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_EQ(csv[i], (QStringList{texts[i], QString::number(i)})) << "row " << i;
}

TEST(XlsWorkbook, RefusesWhatASheetCannotHold)
{
    XlsWorkbook workbook(QStringLiteral("Upit"));
    EXPECT_EQ(test::MessageOf([&] { workbook.SetNumber(XlsWorkbook::kMaxRows, 0, 1); }),
              QString::fromUtf8("Excel 97-2003 list prima najviše 65536 redova i 256 kolona."));
    EXPECT_EQ(test::MessageOf([&] { workbook.SetText(0, 256, QStringLiteral("x")); }),
              QString::fromUtf8("Excel 97-2003 list prima najviše 65536 redova i 256 kolona."));
    EXPECT_EQ(test::MessageOf(
                  [&] { workbook.SetText(4, 0, QString(XlsWorkbook::kMaxTextLength + 1, 'a')); }),
              QString::fromUtf8(
                  "Tekst u redu 5 je duži od 32767 znakova, koliko Excel ćelija može da primi."));
}

} // namespace
