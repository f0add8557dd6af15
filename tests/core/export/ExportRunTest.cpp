// The export run behind the menu: what each message box says, and the menu and dialog data.
#include "core/export/ExportRun.h"
#include "ExportTestData.h"
#include "TestSupport.h"
#include "core/export/ExportFormats.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using Box = Export::ExportOutcome::Box;

class ExportRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.Open(test::NewDatabase(dir));
        QList<QVariantMap> orders = exporttest::FixtureOrders();
        QVariantMap faulty = exporttest::ValidOrder(7);
        faulty["primalac"] = QString();
        QVariantMap deleted = exporttest::ValidOrder(8);
        deleted["obrisan"] = 1;
        orders << faulty << deleted;
        exporttest::InsertOrders(db, orders);
    }

    Export::ExportOutcome Run(const QList<qint64>& ids, int format = 0)
    {
        return Export::RunExport(db, ids, file, format, exporttest::Today());
    }

    QTemporaryDir dir;
    Database db;
    QString file = dir.filePath("izvoz.txt");
};

TEST_F(ExportRun, EachOutcomeHasItsMessageBox)
{
    const struct {
        QList<qint64> ids;
        int format;
        Box box;
        QString caption;
        QString text;
    } cases[] = {
        {{}, 0, Box::Information, "Info", "Niste selektovali nijedan nalog za export."},
        {{8}, 0, Box::Warning, "Provera naloga za izvoz", "Nema naloga za izvoz."},
        {{99}, 0, Box::Warning, "Provera naloga za izvoz", "Nema naloga za izvoz."},
        {{1, 7, 2},
         0,
         Box::Warning,
         "Provera naloga za izvoz",
         "Nalog 7: Naziv primaoca nije popunjen."},
        {{1},
         -1,
         Box::Error,
         QString::fromUtf8("Izvoz nije završen"),
         "Nepodrzan format izvoza naloga."},
    };
    for (const auto& c : cases) {
        const Export::ExportOutcome outcome = Run(c.ids, c.format);
        EXPECT_FALSE(outcome.exported);
        EXPECT_EQ(outcome.box, c.box);
        EXPECT_EQ(outcome.caption, c.caption);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_TRUE(outcome.exportedIds.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList());
}

TEST_F(ExportRun, SuccessNamesTheExportedOrdersAndChangesNone)
{
    const Export::ExportOutcome outcome = Run({2, 1});
    EXPECT_TRUE(outcome.exported);
    EXPECT_EQ(outcome.box, Box::Information);
    EXPECT_EQ(outcome.caption, "Info");
    EXPECT_EQ(outcome.text, QString::fromUtf8("Export naloga je završen."));
    EXPECT_EQ(outcome.exportedIds, (QList<qint64>{1, 2}));
    Statement statuses = db.Prepare("SELECT count(*) FROM nalozi WHERE id_statusa <> 1");
    ASSERT_TRUE(statuses.Next());
    EXPECT_EQ(statuses.Integer(0), 0);
}

// Orders are written as they pass their check: a fault in a later order must still leave the
// earlier file as it was, in every kind of format.
TEST_F(ExportRun, FaultAfterWrittenOrdersKeepsThePreviousFile)
{
    for (int format : {0, 3, 6, 8, 9}) {
        test::WriteFile(file, "staro");
        const Export::ExportOutcome outcome = Run({1, 2, 7}, format);
        EXPECT_FALSE(outcome.exported) << format;
        EXPECT_EQ(outcome.text, "Nalog 7: Naziv primaoca nije popunjen.") << format;
        EXPECT_EQ(test::ReadFile(file), "staro") << format;
        EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList()) << format;
    }
}

TEST_F(ExportRun, FileSystemFaultsGoToTheErrorBox)
{
    file = dir.filePath("nema/izvoz.txt");
    const Export::ExportOutcome outcome = Run({1});
    EXPECT_FALSE(outcome.exported);
    EXPECT_EQ(outcome.box, Box::Error);
    EXPECT_EQ(outcome.caption, QString::fromUtf8("Izvoz nije završen"));
    EXPECT_FALSE(outcome.text.isEmpty());
}

TEST(ExportMenu, CaptionsDialogsAndKinds)
{
    EXPECT_EQ(Export::MenuCaption(), "Izvoz u E-Nalog");
    EXPECT_EQ(
        Export::FormatCaptions(),
        (QStringList{"ERSTE", "FX", "HALCOM", "HALCOM MULTI", "HALCOM NOVI", "OFFICE BANKING (TXT)",
                     "OFFICE BANKING (XML)", QString::fromUtf8("POŠTANSKA"), "RAIFFEISEN (XML)",
                     "SOCIETE GENERALE"}));
    EXPECT_EQ(Export::SaveDialogTitle(), "Izvoz naloga");
    for (int format = 0; format < Export::kFormatCount; ++format) {
        const bool xml = format == 6 || format == 8;
        EXPECT_EQ(Export::SaveDialogFilter(format), xml ? "XML (*.xml)" : "TXT (*.txt)");
        EXPECT_EQ(Export::SaveDialogDefaultSuffix(format), xml ? "xml" : "txt");
    }
    const QDateTime now(QDate(2025, 1, 31), QTime(14, 25, 30));
    EXPECT_EQ(Export::ProposedFileName(1, now), "FX_20250131_142530");
    EXPECT_EQ(Export::ProposedFileName(7, now), QString::fromUtf8("POŠTANSKA_20250131_142530"));
    EXPECT_EQ(Export::ProposedFileName(5, QDateTime(QDate(2025, 12, 1), QTime(9, 5, 7))),
              "OFFICE BANKING (TXT)_20251201_090507");
    EXPECT_TRUE(Export::IsExportEnabledForKind(1));
    EXPECT_FALSE(Export::IsExportEnabledForKind(2));
    EXPECT_FALSE(Export::IsExportEnabledForKind(3));

    EXPECT_EQ(Export::FormatFromText("3"), 3);
    EXPECT_EQ(Export::FormatFromText("12"), 12);
    EXPECT_EQ(Export::FormatFromText(QString::fromUtf8("poštanska")), 7);
    EXPECT_EQ(Export::FormatFromText("Office Banking (XML)"), 6);
    EXPECT_EQ(Export::FormatFromText("NLB"), std::nullopt);
    EXPECT_EQ(Export::FormatFromText("halcom-multi"), 3);
    EXPECT_EQ(Export::FormatFromText("Postanska"), 7);
    EXPECT_EQ(Export::FormatFromText("office-banking-xml"), 6);
    EXPECT_EQ(Export::FormatFromText("office banking"), std::nullopt);
}

} // namespace
