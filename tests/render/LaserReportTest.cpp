// The laser slips drawn into PDF files and read back: the text with pdftotext, the QR codes from
// the rasterised pages with zbarimg.
#include "render/LaserReport.h"
#include "TestSupport.h"
#include "core/orders/OrderRow.h"
#include "core/print/IpsQr.h"
#include "core/print/PrintRun.h"

#include <QDir>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QByteArray RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

QString WritePdf(const QTemporaryDir& dir, const PreparedReport& report)
{
    const QString path = dir.filePath("slips.pdf");
    QPdfWriter writer(path);
    writer.setResolution(300);
    SetupDevicePage(writer, report);
    EXPECT_TRUE(DrawPreparedReport(writer, report));
    return path;
}

// Every QR symbol on every page, read at 200 dpi.
QByteArray ReadQrCodes(const QTemporaryDir& dir, const QString& pdf)
{
    RunTool("pdftoppm", {"-r", "200", "-png", pdf, dir.filePath("page")});
    QByteArray codes;
    for (const QString& png : QDir(dir.path()).entryList({"page*.png"}))
        codes += RunTool("zbarimg", {"-q", "--raw", "-Sbinary", dir.filePath(png)});
    return codes;
}

class LaserReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = test::NewDatabase(dir_);
        db_.Open(path_);
        db_.ExecuteScript(QString::fromUtf8(
            "INSERT INTO nalozi (id_vrste, platilac, primalac, sif_pl, opis, valuta, iznos, mod_1,"
            " poz_1, rn_pl, mod_2, poz_2, rn_pr, mesto, datum, hitno, obrisan) VALUES"
            " (2, 'Petar Petrović\r\nBulevar oslobođenja 12\r\nNovi Sad\r\n',"
            "  'JKP Vodovod\r\nKragujevac\r\n', 189, 'Račun za vodu 03/2026', 'RSD', 1500.5,"
            "  97, '89-1234-5678', '160-0000000012345-95', 0, '', '', 'Novi Sad',"
            "  julianday('2026-03-09'), 1, 0),"
            " (2, 'Jovana Jović\r\n', 'EPS Snabdevanje\r\nBeograd\r\n', 289, 'Struja', 'RSD',"
            "  12.345, 0, '', '840-0000000000123-50', 0, '', '', 'Niš', NULL, 0, 0),"
            " (2, 'Ana\r\n', 'Telekom\r\n', 189, 'Internet', 'RSD', 2000, 0, '',"
            "  '840-0000000000123-50', 0, '', '', '', NULL, 0, 0),"
            " (1, 'Firma d.o.o.\r\nBeograd\r\n', 'Dobavljač a.d.\r\nNiš\r\n', 221,"
            "  'Faktura 17', 'RSD', 98765.4, 0, '', '160-0000000012345-95', 97, '89-1234-5678',"
            "  '840-0000000000123-50', 'Beograd', NULL, 0, 0);"));
    }
    QList<OrderRow> Orders(const QList<qint64>& ids) { return ReadOrdersForPrint(db_, ids); }

    QTemporaryDir dir_;
    QString path_;
    Database db_;
};

TEST_F(LaserReport, SlipsLandOnThePageWithTheirQrCodes)
{
    const QList<OrderRow> orders = Orders({1, 2});
    LaserSettings settings;
    settings.paperCode = 9; // A4
    settings.portrait = true;
    settings.severalPerPage = true;
    settings.marginTop = 30;
    settings.marginLeft = 40;
    settings.cutLine = true;
    settings.ipsQr = true;
    const PreparedReport report = PrepareLaserReport(test::BinDir(), 2, settings, orders);
    ASSERT_EQ(report.pages.size(), 1);
    const QString pdf = WritePdf(dir_, report);

    const QString text = QString::fromUtf8(RunTool("pdftotext", {"-layout", pdf, "-"}));
    for (const char* expected :
         {"NALOG ZA UPLATU", "Petar Petrović", "Bulevar oslobođenja 12", "JKP Vodovod",
          "Račun za vodu 03/2026", "= 1.500,50", "= 12,35", "160-0000000012345-95", "89-1234-5678",
          "09.03.2026.", "EPS Snabdevanje", "NBS IPS QR", "Obrazac br. 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(text.count("NALOG ZA UPLATU"), 2);

    const QByteArray codes = ReadQrCodes(dir_, pdf);
    for (const OrderRow& row : orders)
        EXPECT_TRUE(codes.contains(IpsQrPayloadSlip(row).toUtf8())) << codes.toStdString();
}

TEST_F(LaserReport, TransferOrderWithItsQrCode)
{
    LaserSettings settings;
    settings.paperCode = 27; // DL envelope, landscape: one slip per sheet
    settings.marginTop = 30;
    settings.marginLeft = 40;
    settings.ipsQr = true;
    const QList<OrderRow> orders = Orders({4});
    const PreparedReport report = PrepareLaserReport(test::BinDir(), 1, settings, orders);
    const QString pdf = WritePdf(dir_, report);
    const QString text = QString::fromUtf8(RunTool("pdftotext", {"-layout", pdf, "-"}));
    for (const char* expected : {"NALOG ZA PRENOS", "Dobavljač a.d.", "= 98.765,40",
                                 "račun platioca", "840-0000000000123-50", "Obrazac br. 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(ReadQrCodes(dir_, pdf).contains(IpsQrPayloadTransfer(orders[0]).toUtf8()));
}

TEST_F(LaserReport, OneOrSeveralOrdersPerPage)
{
    LaserSettings settings;
    settings.paperCode = 9;
    settings.portrait = true;
    for (const bool several : {false, true}) {
        settings.severalPerPage = several;
        const PreparedReport report =
            PrepareLaserReport(test::BinDir(), 2, settings, Orders({1, 2, 3}));
        EXPECT_EQ(report.pages.size(), several ? 1 : 3);
    }
}

TEST_F(LaserReport, CommandWritesThePdfOrRefuses)
{
    db_.ExecuteScript("UPDATE nalozi SET valuta = 'EUR' WHERE id = 3;");
    const QString out = dir_.filePath("cli.pdf");
    const QStringList serbian = {"LC_ALL=sr_RS.UTF-8@latin", "LOCALAPPDATA=" + dir_.path()};
    test::CliResult result =
        test::RunCli({"--db", path_, "print-pdf", "--ids", "1,2", "--out", out, "--qr"}, serbian);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(test::ReadFile(out).startsWith("%PDF"));
    EXPECT_TRUE(ReadQrCodes(dir_, out).contains(IpsQrPayloadSlip(Orders({2})[0]).toUtf8()));

    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--ids", "1,3", "--qr"}, 1, "Nalog broj 3: NBS IPS QR podržava samo dinarske naloge"},
        {{"--ids", "1,4"}, 1, "Laserski se štampaju nalozi jedne vrste"},
        {{"--ids", "1,99"}, 1, "Nalog 99 ne postoji."},
        {{"--ids", "x"}, 2, ""},
    };
    for (const auto& c : cases) {
        const QString failed = dir_.filePath("failed.pdf");
        result = test::RunCli(QStringList{"--db", path_, "print-pdf", "--out", failed} + c.args,
                              serbian);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(failed));
    }
}

} // namespace
