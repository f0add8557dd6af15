// Whole export files, byte for byte, against expected files written from the record layouts.
#include "ExportTestData.h"
#include "TestSupport.h"
#include "core/export/ExportFormats.h"
#include "core/export/ExportOrders.h"
#include "core/export/ExportRun.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The expected file of a format: the one file of the fixtures named after its number
// ("3-halcom-multi.txt"), so that a new format brings only its file.
QString ExpectedFileOf(int format)
{
    const QDir folder(exporttest::ExpectedFile(QString()));
    const QStringList files =
        folder.entryList({QStringLiteral("%1-*").arg(format)}, QDir::Files, QDir::Name);
    return files.size() == 1 ? folder.filePath(files.first()) : QString();
}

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

    for (int format = 0; format < Export::kFormatCount; ++format) {
        SCOPED_TRACE(format);
        const QString file = dir.filePath(QStringLiteral("izvoz%1").arg(format));
        // Selected in another order and with a deleted order: the file lists 1, 2, 3.
        const Export::ExportOutcome outcome =
            Export::RunExport(db, {3, 1, 4, 2}, file, format, exporttest::Today());
        EXPECT_TRUE(outcome.exported) << outcome.text.toStdString();
        EXPECT_EQ(outcome.exportedIds, (QList<qint64>{1, 2, 3}));
        const QString expectedFile = ExpectedFileOf(format);
        ASSERT_FALSE(expectedFile.isEmpty()) << "no single expected file for the format";
        EXPECT_EQ(QFileInfo(expectedFile).suffix(), Export::SaveDialogDefaultSuffix(format));
        const QByteArray expected = test::ReadFile(expectedFile);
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
