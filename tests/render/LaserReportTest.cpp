// The laser slips drawn into PDF files and read back: the text with pdftotext, the QR codes from
// the rasterised pages with zbarimg.
#include "render/LaserReport.h"
#include "PdfPages.h"
#include "TestSupport.h"
#include "core/orders/OrderRow.h"
#include "core/print/IpsQr.h"
#include "core/print/PrintRun.h"
#include "render/CalibrationPage.h"
#include "support/StoredOrders.h"

#include <QDir>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The exit status isn't looked at: a tool that fails or can't start gives whatever it printed,
// often nothing, and the mismatch shows up in the caller's expectations. The wait blocks for at
// most a minute.
QByteArray RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// Each call writes the same slips.pdf in dir, so a second call replaces the first file. The writer
// is destroyed on return, before a tool opens the path.
QString WritePdf(const QTemporaryDir& dir, const PreparedReport& report)
{
    const QString path = dir.filePath("slips.pdf");
    QPdfWriter writer(path);
    writer.setResolution(300);
    SetupDevicePage(writer, report);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(DrawPreparedReport(writer, report));
    return path;
}

// Every QR symbol on every page, read at 200 dpi.
QByteArray ReadQrCodes(const QTemporaryDir& dir, const QString& pdf)
{
    // pdftoppm takes the last argument as a prefix and adds the page number, giving names such as
    // page-1.png. Page images left in dir by an earlier call match the pattern below too, so a
    // test that reads two PDFs needs two folders or two prefixes.
    RunTool("pdftoppm", {"-r", "200", "-png", pdf, dir.filePath("page")});
    QByteArray codes;
    // entryList returns bare file names, which is why each one goes through filePath again before
    // zbarimg gets it.
    for (const QString& png : QDir(dir.path()).entryList({"page*.png"}))
        codes += RunTool("zbarimg", {"-q", "--raw", "-Sbinary", dir.filePath(png)});
    // The payloads are strung together as raw bytes without a symbol type in front, so callers
    // look for an expected payload with contains and don't compare the whole result.
    return codes;
}

// Gives each test its own folder and a new database with five stored orders. The tests address
// them by ids 1 to 5, in the order of the slips array, so a new order belongs at the end of the
// array. Tests may change rows freely, since gtest builds a new fixture object for each test.
class LaserReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = test::NewDatabase(dir_);
        db_.Open(path_);
        struct Slip {
            int kind;
            const char* payer;
            const char* recipient;
            int code;
            const char* purpose;
            double amount;
            int debitModel;
            const char* debitReference;
            const char* payerAccount;
            int creditModel;
            const char* creditReference;
            const char* recipientAccount;
            const char* place;
            // A Julian day number, or an invalid QVariant for an order without a date. Julian days
            // start at noon, so a calendar day at midnight ends in .5.
            QVariant date;
            int urgent;
        };
        // Kind 2 prints as NALOG ZA UPLATU and kind 1 as NALOG ZA PRENOS; kind 3 is there to be
        // refused. Order 1 fills the debit model and reference, order 4 the credit ones. The
        // amount 12.345 has a third decimal on purpose: the slip must show 12,35.
        const Slip slips[] = {
            {2, "Petar Petrović\r\nBulevar oslobođenja 12\r\nNovi Sad\r\n",
             "JKP Vodovod\r\nKragujevac\r\n", 189, "Račun za vodu 03/2026", 1500.5, 97,
             "89-1234-5678", "160-0000000012345-95", 0, "", "", "Novi Sad",
             2461108.5 /* 9 March 2026 */, 1},
            {2, "Jovana Jović\r\n", "EPS Snabdevanje\r\nBeograd\r\n", 289, "Struja", 12.345, 0, "",
             "840-0000000000123-50", 0, "", "", "Niš", QVariant(), 0},
            {2, "Ana\r\n", "Telekom\r\n", 189, "Internet", 2000, 0, "", "840-0000000000123-50", 0,
             "", "", "", QVariant(), 0},
            {1, "Firma d.o.o.\r\nBeograd\r\n", "Dobavljač a.d.\r\nNiš\r\n", 221, "Faktura 17",
             98765.4, 0, "", "160-0000000012345-95", 97, "89-1234-5678", "840-0000000000123-50",
             "Beograd", QVariant(), 0},
            {3, "Treća vrsta\r\n", "B\r\n", 221, "", 1, 0, "", "", 0, "", "", "", QVariant(), 0},
        };
        // Currency and the deleted mark are the same for all five orders; a test that needs
        // another currency updates the row itself.
        for (const Slip& slip : slips)
            test::InsertStoredOrder(db_, {{OrderField::Kind, slip.kind},
                                          {OrderField::Payer, slip.payer},
                                          {OrderField::Recipient, slip.recipient},
                                          {OrderField::PaymentCode, slip.code},
                                          {OrderField::Purpose, slip.purpose},
                                          {OrderField::Currency, "RSD"},
                                          {OrderField::Amount, slip.amount},
                                          {OrderField::DebitModel, slip.debitModel},
                                          {OrderField::DebitReference, slip.debitReference},
                                          {OrderField::PayerAccount, slip.payerAccount},
                                          {OrderField::CreditModel, slip.creditModel},
                                          {OrderField::CreditReference, slip.creditReference},
                                          {OrderField::RecipientAccount, slip.recipientAccount},
                                          {OrderField::Place, slip.place},
                                          {OrderField::IssueDate, slip.date},
                                          {OrderField::Urgent, slip.urgent},
                                          {OrderField::Deleted, 0}});
    }
    // Reads the rows anew on each call, so an UPDATE made by a test shows in the next report
    // prepared from them.
    QList<OrderRow> Orders(const QList<qint64>& ids) { return ReadOrdersForPrint(db_, ids); }

    // Declared before db_ because members are destroyed in reverse order: the database object goes
    // first, and only then does the temporary folder remove its files.
    QTemporaryDir dir_;
    QString path_;
    Database db_;
};

TEST_F(LaserReport, SlipsLandOnThePageWithTheirQrCodes)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    SKIP_WITHOUT_TOOL("zbarimg");
    SKIP_WITHOUT_TOOL("pdftotext");
    const QList<OrderRow> orders = Orders({1, 2});
    LaserSettings settings;
    settings.paperCode = 9; // A4
    settings.portrait = true;
    settings.severalPerPage = true;
    // Offsets are in units of 1/96 inch: 30 is about 7.9 mm and 40 about 10.6 mm.
    settings.marginTop = 30;
    settings.marginLeft = 40;
    settings.cutLine = true;
    settings.ipsQr = true;
    const PreparedReport report = PrepareLaserReport(test::BinDir(), settings, orders);
    ASSERT_EQ(report.pages.size(), 1);
    const QString pdf = WritePdf(dir_, report);

    // The final "-" sends the text to standard output, the only thing RunTool returns; -layout
    // keeps texts that stand side by side on the slip on the same line.
    const QString text = QString::fromUtf8(RunTool("pdftotext", {"-layout", pdf, "-"}));
    for (const char* expected :
         {"NALOG ZA UPLATU", "Petar Petrović", "Bulevar oslobođenja 12", "JKP Vodovod",
          "Račun za vodu 03/2026", "= 1.500,50", "= 12,35", "160-0000000012345-95", "89-1234-5678",
          "09.03.2026.", "EPS Snabdevanje", "NBS IPS QR", "Obrazac br. 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // One title for each of the two orders: a slip drawn twice or left out changes the count,
    // which the contains checks above wouldn't notice.
    EXPECT_EQ(text.count("NALOG ZA UPLATU"), 2);

    const QByteArray codes = ReadQrCodes(dir_, pdf);
    // The expected payload is built from the same row by the program's own function, so this
    // checks that the symbol is drawn legibly and belongs to the right order, not that the
    // payload's fields are correct.
    for (const OrderRow& row : orders)
        EXPECT_TRUE(codes.contains(IpsQrPayloadSlip(row).toUtf8())) << codes.toStdString();
}

TEST_F(LaserReport, TransferOrderWithItsQrCode)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    SKIP_WITHOUT_TOOL("zbarimg");
    SKIP_WITHOUT_TOOL("pdftotext");
    LaserSettings settings;
    settings.paperCode = 27; // DL envelope, landscape: one slip per sheet
    settings.marginTop = 30;
    settings.marginLeft = 40;
    settings.ipsQr = true;
    const QList<OrderRow> orders = Orders({4});
    const PreparedReport report = PrepareLaserReport(test::BinDir(), settings, orders);
    const QString pdf = WritePdf(dir_, report);
    const QString text = QString::fromUtf8(RunTool("pdftotext", {"-layout", pdf, "-"}));
    for (const char* expected : {"NALOG ZA PRENOS", "Dobavljač a.d.", "= 98.765,40",
                                 "račun platioca", "840-0000000000123-50", "Obrazac br. 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(ReadQrCodes(dir_, pdf).contains(IpsQrPayloadTransfer(orders[0]).toUtf8()));
}

// The same three payment slips fit on one A4 portrait sheet when several are allowed, and take a
// sheet each otherwise.
TEST_F(LaserReport, OneOrSeveralOrdersPerPage)
{
    LaserSettings settings;
    settings.paperCode = 9;
    settings.portrait = true;
    for (const bool several : {false, true}) {
        settings.severalPerPage = several;
        const PreparedReport report =
            PrepareLaserReport(test::BinDir(), settings, Orders({1, 2, 3}));
        EXPECT_EQ(report.pages.size(), several ? 1 : 3);
    }
}

TEST_F(LaserReport, CommandWritesThePdfOrRefuses)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    SKIP_WITHOUT_TOOL("zbarimg");
    SKIP_WITHOUT_TOOL("pdftotext");
    // Order 3 becomes a euro order so that the --qr case below has something to refuse; the other
    // tests keep it in dinars.
    db_.ExecuteScript("UPDATE nalozi SET valuta = 'EUR' WHERE id = 3;");
    const QString out = dir_.filePath("cli.pdf");
    // LOCALAPPDATA leads the command to a settings folder inside the test's own directory, so the
    // settings of the machine running the test don't matter. The locale selects the Serbian Latin
    // messages compared below.
    const QStringList serbian = {"LC_ALL=sr_RS.UTF-8@latin", "LOCALAPPDATA=" + dir_.path()};
    test::CliResult result =
        test::RunCli({"--db", path_, "print-pdf", "--ids", "1,2", "--out", out, "--qr"}, serbian);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(test::ReadFile(out).startsWith("%PDF"));
    EXPECT_TRUE(ReadQrCodes(dir_, out).contains(IpsQrPayloadSlip(Orders({2})[0]).toUtf8()));

    // Exit code 1 is for well-formed requests whose orders can't be printed; order 1 is printable
    // each time, yet one bad companion refuses the whole run. Exit code 2 is for arguments that
    // are wrong in themselves: an id that isn't a number, --calibration together with --ids, kind
    // 3, or --kind with --ids.
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--ids", "1,3", "--qr"}, 1, "Nalog broj 3: NBS IPS QR podržava samo dinarske naloge"},
        {{"--ids", "1,5"}, 1, "Nalog 5 nije nalog za prenos ni nalog za uplatu"},
        {{"--ids", "1,99"}, 1, "Nalog 99 ne postoji."},
        {{"--ids", "x"}, 2, ""},
        {{"--calibration", "--ids", "1"}, 2, ""},
        {{"--calibration", "--kind", "3"}, 2, ""},
        {{"--ids", "1", "--kind", "1"}, 2, ""},
    };
    for (const auto& c : cases) {
        // A name of its own, since cli.pdf already exists from the successful run and would hide
        // whether a refused run leaves a file behind.
        const QString failed = dir_.filePath("failed.pdf");
        result = test::RunCli(QStringList{"--db", path_, "print-pdf", "--out", failed} + c.args,
                              serbian);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(failed));
    }
    // Orders of both kinds, each with its own layout; the default paper (DL) holds the slips.
    result = test::RunCli({"--db", path_, "print-pdf", "--ids", "4,1", "--out", out}, serbian);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The warnings about a cut text and about a slip off the paper both begin with "Nalog", so
    // this one check rules out both.
    EXPECT_FALSE(result.err.contains("Nalog")) << result.err.toStdString();
    const QString text = pdf_pages::Text(out);
    EXPECT_EQ(text.count("NALOG ZA UPLATU"), 1);
    EXPECT_EQ(text.count("NALOG ZA PRENOS"), 1);

    // On A4 portrait with the default offsets the slip leaves the paper: said, and still written.
    const QString dataFolder = dir_.filePath("Qelvo/ZORNIK APP/data");
    QDir().mkpath(dataFolder);
    // Code 9 is A4 and orientation 1 is portrait. The runs below pass no paper options, so this
    // file is what moves them off the default DL.
    test::WriteFile(dataFolder + "/Opcije.ini", "[Opcije]\r\nPapirVel=9\r\nPapirOrent=1\r\n");
    for (const QStringList& args : {QStringList{"--ids", "1"}, QStringList{"--calibration"}}) {
        // Without this, the PDF of the previous run would satisfy the %PDF check even if the
        // command wrote nothing.
        QFile::remove(out);
        result =
            test::RunCli(QStringList{"--db", path_, "print-pdf", "--out", out} + args, serbian);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(
            "Nalog izlazi van papira: smanjite pomeraj ili izaberite drugi papir.\n")))
            << result.err.toStdString();
        EXPECT_TRUE(test::ReadFile(out).startsWith("%PDF"));
    }
}

// Slips of both kinds share one sheet, and each is drawn from the layout of its own kind. The ids
// are given as 1, 4, 2 but the slips stand as 1, 2, 4, the two payment slips together before the
// transfer.
TEST_F(LaserReport, OrdersOfBothKindsEachTakeTheirOwnLayout)
{
    LaserSettings settings;
    settings.paperCode = 9;
    settings.portrait = true;
    settings.severalPerPage = true;
    const PreparedReport report = PrepareLaserReport(test::BinDir(), settings, Orders({1, 4, 2}));
    ASSERT_EQ(report.pages.size(), 1);
    QStringList titles;
    // Each slip has one object named Naslov, its title, so the list gives the order of the slips
    // on the page and the layout each one took.
    for (const PlacedObject& placed : report.pages[0].objects)
        if (placed.object.name == u"Naslov")
            titles << QString::number(placed.orderId) + ":" + placed.text;
    EXPECT_EQ(titles, (QStringList{"1:NALOG ZA UPLATU", "2:NALOG ZA UPLATU", "4:NALOG ZA PRENOS"}));
    // An order of kind 3 stops the preparation with an exception and isn't silently left out of
    // the report.
    EXPECT_EQ(test::MessageOf([&] { PrepareLaserReport(test::BinDir(), settings, Orders({5})); }),
              QString::fromUtf8(
                  "Nalog 5 nije nalog za prenos ni nalog za uplatu; ne štampa se po šablonu."));
}

// The text of a placed object of an order, and the point size it is drawn at.
std::pair<QString, double> Placed(const PreparedReport& report, qint64 order, const char* name)
{
    // Returns the first match in page order. When there is none, the text "(none)" and size 0 fail
    // both the text comparison and the lower size bound of the callers.
    for (const PreparedPage& page : report.pages)
        for (const PlacedObject& placed : page.objects)
            if (placed.orderId == order && placed.object.name == QLatin1String(name))
                return {placed.text, placed.object.size};
    return {QStringLiteral("(none)"), 0};
}

TEST_F(LaserReport, LongTextsShrinkDownToSixPointsBeforeTheyAreCut)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    // Place and date of the longest town names, a name line of 70 characters, one of 200.
    const QString name70 =
        QString::fromUtf8("Preduzeće za proizvodnju i promet građevinskog materijala Gradnja doo");
    // size() counts UTF-16 units, so letters such as ć and đ count once here; read as single bytes
    // they would count twice and make the length wrong.
    ASSERT_EQ(name70.size(), 69);
    // No spaces, so there is no word boundary at which the name could be broken into lines.
    const QString name200 = QString(200, u'Š');
    const char* const towns[] = {
        "Smederevska Palanka", "Banatsko Karađorđevo", "Kosovska Mitrovica",
        "Petrovac na Mlavi",   "Sremska Mitrovica",    "Banatsko Veliko Selo",
        "Gornji Milanovac",    "Bačka Palanka",        "Niš"};
    LaserSettings settings;
    settings.paperCode = 27;
    for (const char* town : towns) {
        // The change stays in the database after the loop, so the PDF written below shows order 4
        // with the last town and the long payer name.
        db_.Prepare("UPDATE nalozi SET mesto = :m, datum = julianday('2026-12-31'), platilac = :p "
                    "WHERE id = 4")
            .Bind(":m", QString::fromUtf8(town))
            .Bind(":p", name70 + "\r\nKneza Miloša 1\r\nBeograd\r\n")
            .Execute();
        const PreparedReport report = PrepareLaserReport(test::BinDir(), settings, Orders({4}));
        // An empty list means that nothing was cut and also that the slip lies within the paper.
        EXPECT_TRUE(report.warnings.isEmpty()) << report.warnings.join('|').toStdString();
        const auto [place, placeSize] = Placed(report, 4, "MestoDatum");
        EXPECT_EQ(place, QString::fromUtf8(town) + " 31.12.2026.");
        EXPECT_GE(placeSize, kSmallestTextSize) << town;
        const auto [payer, payerSize] = Placed(report, 4, "Platilac");
        // The stored \r\n breaks come out as plain \n, and the one at the very end is dropped.
        EXPECT_EQ(payer, name70 + QString::fromUtf8("\nKneza Miloša 1\nBeograd"));
        // Together with the next check, the size must lie from 6 up to but not including 10
        // points: shrunk, but no further than allowed.
        EXPECT_LT(payerSize, 10);
        EXPECT_GE(payerSize, kSmallestTextSize);
    }
    const QString pdf = dir_.filePath("long.pdf");
    WriteReportPdf(PrepareLaserReport(test::BinDir(), settings, Orders({4})), pdf);
    // simplified() turns line breaks and runs of spaces into single spaces, so the name is found
    // even where it was wrapped.
    EXPECT_TRUE(pdf_pages::Text(pdf).simplified().contains(name70))
        << pdf_pages::Text(pdf).toStdString();

    db_.Prepare("UPDATE nalozi SET platilac = :p WHERE id = 4").Bind(":p", name200).Execute();
    const PreparedReport cut = PrepareLaserReport(test::BinDir(), settings, Orders({4}));
    // Comparing the whole list demands exactly one warning, for this field, and none for the
    // others.
    EXPECT_EQ(cut.warnings, QStringList{QString::fromUtf8(
                                "Nalog 4: tekst u polju Platilac ne staje ni slovima od 6 pt i "
                                "odsečen je.")});
    const auto [payer, payerSize] = Placed(cut, 4, "Platilac");
    EXPECT_EQ(payerSize, kSmallestTextSize);
    // What is left must be the beginning of the name with nothing added, no ellipsis either, and
    // both limits are exclusive: 41 to 199 characters.
    EXPECT_TRUE(name200.startsWith(payer) && payer.size() > 40 && payer.size() < 200)
        << payer.size();
}

TEST_F(LaserReport, ASlipOffThePaperIsSaid)
{
    // At 96 units to the inch A4 is about 794 units wide and Letter 816, so a left offset of 40
    // pushes the slip off A4 but not off Letter. DL landscape is about 416 high: with the 344-unit
    // step from slip to slip, a top offset of 30 ends at 374 and fits, while 80 ends at 424 and
    // doesn't.
    const struct {
        const char* label;
        int paper;
        bool portrait;
        bool several;
        int top;
        int left;
        bool off;
    } cases[] = {
        {"A4 portrait, default offsets", 9, true, false, 30, 40, true},
        {"A4 portrait, no left offset", 9, true, false, 30, 0, false},
        {"A4 portrait, several", 9, true, true, 20, 0, false},
        {"A4 portrait, negative left", 9, true, true, 20, -20, true},
        {"DL landscape", 27, false, false, 30, 40, false},
        {"DL landscape, low", 27, false, false, 80, 40, true},
        {"Letter portrait", 1, true, false, 30, 40, false},
        {"A6 landscape", 70, false, false, 30, 40, true},
    };
    for (const auto& c : cases) {
        LaserSettings settings;
        settings.paperCode = c.paper;
        settings.portrait = c.portrait;
        settings.severalPerPage = c.several;
        settings.marginTop = c.top;
        settings.marginLeft = c.left;
        settings.cutLine = true;
        // One order of each kind, so the verdict covers both layouts.
        const PreparedReport report = PrepareLaserReport(test::BinDir(), settings, Orders({1, 4}));
        // contains on a string list matches whole entries, and it is compared with the expected
        // flag, so a missing warning and a needless one both fail.
        EXPECT_EQ(report.warnings.contains(OffPaperWarning()), c.off) << c.label;
    }
}

TEST_F(LaserReport, EveryPaperOnItsOwnSizeAndOrientation)
{
    SKIP_WITHOUT_TOOL("pdfinfo");
    // Expected sizes are in points, 1/72 inch: 210 mm / 25.4 × 72 = 595.3. For codes 75, 77, 83
    // and 118 the sheet is wider than tall when portrait is true, so the flag means the paper's
    // own orientation, not a tall page.
    const struct {
        int code;
        bool portrait;
        QSizeF points;
    } cases[] = {
        {9, true, {595.3, 841.9}},  {9, false, {841.9, 595.3}}, {27, false, {623.6, 311.8}},
        {14, true, {612, 936}},     {1, true, {612, 792}},      {75, true, {792, 612}},
        {75, false, {612, 792}},    {77, true, {841.9, 595.3}}, {77, false, {595.3, 841.9}},
        {70, true, {297.6, 419.5}}, {83, true, {419.5, 297.6}}, {118, true, {1298.3, 918.4}},
    };
    for (const auto& c : cases) {
        LaserSettings settings;
        settings.paperCode = c.code;
        settings.portrait = c.portrait;
        settings.marginTop = 0;
        const PreparedReport report = PrepareLaserReport(test::BinDir(), settings, Orders({1}));
        // Code and orientation are both in the name, since codes 9, 75 and 77 come twice.
        const QString pdf = dir_.filePath(QString("paper-%1-%2.pdf").arg(c.code).arg(c.portrait));
        WriteReportPdf(report, pdf);
        const QSizeF points = pdf_pages::PageSizePoints(pdf);
        // One point, about 0.35 mm, allows for rounding. If pdfinfo reports no size,
        // PageSizePoints gives -1 by -1, which fails here.
        EXPECT_NEAR(points.width(), c.points.width(), 1) << c.code << " " << c.portrait;
        EXPECT_NEAR(points.height(), c.points.height(), 1) << c.code << " " << c.portrait;
    }
}

TEST_F(LaserReport, CalibrationPageShowsTheEmptyFormOverTheGrid)
{
    SKIP_WITHOUT_TOOL("pdftoppm");
    SKIP_WITHOUT_TOOL("pdftotext");
    LaserSettings settings;
    settings.paperCode = 9;
    settings.portrait = true;
    settings.severalPerPage = true;
    settings.marginTop = 20;
    settings.marginLeft = 8;
    settings.ipsQr = true;
    // Takes a kind, here 1, in place of orders, and repeats that kind's empty form as often as the
    // paper holds it.
    const PreparedReport report = PrepareCalibrationPage(test::BinDir(), 1, settings);
    ASSERT_EQ(report.pages.size(), 1);
    // The first slip starts at the top offset and the next ones follow every 344 units. The third
    // ends at 708 + 344 = 1052, within A4's height of about 1122; a fourth would end at 1396.
    EXPECT_EQ(report.pages[0].bandTops, (QList<double>{20, 364, 708}));
    EXPECT_TRUE(report.warnings.isEmpty());
    const QString pdf = dir_.filePath("calibration.pdf");
    WriteReportPdf(report, pdf);
    const QString text = pdf_pages::Text(pdf);
    EXPECT_EQ(text.count("NALOG ZA PRENOS"), 3);
    EXPECT_EQ(text.count(QString::fromUtf8("račun platioca")), 3);
    EXPECT_EQ(text.count("QR"), 3);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Probna strana – papir: A4 210 x 297 mm, "
                                                "vertikalno; više naloga na stranici; "
                                                "pomeraj Left 8, Top 20")));
    // No order's data: the field boxes are empty.
    EXPECT_FALSE(text.contains("Upit")) << text.toStdString();

    // At 254 dpi a millimetre is 10 pixels. Below the slips, the dark line of 100 mm from the
    // paper's left edge, white half a millimetre beside it.
    const QImage page =
        pdf_pages::Gray(pdf_pages::Rasterize(pdf, 254, dir_.path(), "calibration").value(0));
    // When no page was rasterised, value(0) is an empty path and the image is null; stopping here
    // keeps the pixel reads below from running on it.
    ASSERT_FALSE(page.isNull());
    // The lowest grey value on row y from x1 to x2, both included. Searching a few pixels lets a
    // thin line land slightly to either side or be smoothed.
    const auto darkest = [&page](int x1, int x2, int y) {
        int gray = 255;
        for (int x = x1; x <= x2; ++x)
            gray = std::min(gray, qGray(page.pixel(x, y)));
        return gray;
    };
    // Column 1000 is 100 mm, searched 0.2 mm to each side. Row 2835 is 283.5 mm, about 1071 units,
    // just below the last slip's end at 1052.
    EXPECT_LT(darkest(998, 1002, 2835), 160);
    EXPECT_EQ(darkest(1004, 1006, 2835), 255);
    // The payer box's left edge at 16 + 8 units (6.35 mm), in the first slip.
    EXPECT_LT(darkest(61, 66, 211), 100);
}

} // namespace
