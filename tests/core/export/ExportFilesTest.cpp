// Whole export files, byte for byte, against expected files written from the record layouts.
#include "ExportTestData.h"
#include "TestSupport.h"
#include "core/export/ExportOrders.h"
#include "core/export/ExportRun.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const char* const kExpectedFiles[] = {
    "0-erste.txt",          "1-fx.txt",
    "2-halcom.txt",         "3-halcom-multi.txt",
    "4-halcom-novi.txt",    "5-office-banking.txt",
    "6-office-banking.xml", "7-postanska.txt",
    "8-raiffeisen.xml",     "9-societe-generale.txt",
};

TEST(ExportFiles, EveryFormatWritesTheExpectedBytes)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    QList<QVariantMap> orders = exporttest::FixtureOrders();
    QVariantMap deleted = exporttest::ValidOrder(4);
    deleted["obrisan"] = 1;
    orders << deleted;
    exporttest::InsertOrders(db, orders);

    for (int format = 0; format < 10; ++format) {
        SCOPED_TRACE(format);
        const QString file = dir.filePath(QStringLiteral("izvoz%1").arg(format));
        // Selected in another order and with a deleted order: the file lists 1, 2, 3.
        const Export::ExportOutcome outcome =
            Export::RunExport(db, {3, 1, 4, 2}, file, format, exporttest::Today());
        EXPECT_TRUE(outcome.exported) << outcome.text.toStdString();
        EXPECT_EQ(outcome.exportedIds, (QList<qint64>{1, 2, 3}));
        const QByteArray expected =
            test::ReadFile(exporttest::ExpectedFile(QString::fromLatin1(kExpectedFiles[format])));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(test::ReadFile(file).toStdString(), expected.toStdString());
    }
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList());
}

TEST(ExportFiles, XmlCarriesOtherCurrenciesAndScriptsUnchanged)
{
    QVariantMap order = exporttest::ValidOrder(5);
    order["valuta"] = "EUR";
    order["primalac"] = QString::fromUtf8("Ђорђе Петровић\r\nКнеза Милоша 1\r\nНиш\r\n");
    const QStringList lines =
        Export::FormatLines(exporttest::RowSet({order}), 6, exporttest::Today());
    EXPECT_TRUE(lines.contains(QStringLiteral("      <curdef>EUR</curdef>")));
    EXPECT_TRUE(lines.contains(QString::fromUtf8("         <name>Ђорђе Петровић</name>")));
}

TEST(ExportFiles, MissingValues)
{
    QVariantMap order = exporttest::ValidOrder(6);
    order["datum"] = QVariant();
    order["d_valute"] = QVariant();
    const OrderRowSet rows = exporttest::RowSet({order});
    const QDate today(2024, 12, 31);
    EXPECT_TRUE(Export::FormatLines(rows, 0, today).first().endsWith("31122401"));
    EXPECT_TRUE(Export::FormatLines(rows, 3, today).first().contains("311224"));
    EXPECT_TRUE(Export::FormatLines(rows, 7, today).first().endsWith("datval=31.12.2024;hitan=0;"));
    EXPECT_TRUE(
        Export::FormatLines(rows, 8, today).contains("\t\t<DatumValute>31.12.2024</DatumValute>"));

    QVariantMap blankModel = order;
    blankModel["mod_1"] = " ";
    EXPECT_TRUE(Export::FormatLines(exporttest::RowSet({blankModel}), 7, today)
                    .first()
                    .contains(";model_dug=;poziv_dug=;"));

    EXPECT_EQ(Export::FormatLines(OrderRowSet(), 6, today),
              (QStringList{"<pmtorderrq>", "</pmtorderrq>"}));
    EXPECT_EQ(Export::FormatLines(OrderRowSet(), 8, today), (QStringList{"<Nalog>", "</Nalog>"}));
}

} // namespace
