// Makes the manual's pictures with the program's own windows: a fresh data folder with demo data,
// the Serbian locale, the main window and its dialogs drawn offscreen and saved as PNG files.
// Usage: zornik-mkpictures PROGRAM_FOLDER OUTPUT_FOLDER
#include "core/ZornikError.h"
#include "core/data/AppData.h"
#include "core/data/DbBackup.h"
#include "core/orders/DemoData.h"
#include "core/orders/OrderRow.h"
#include "core/orders/Templates.h"
#include "core/print/IpsQr.h"
#include "core/print/LaserLayout.h"
#include "core/print/PrintRun.h"
#include "core/registers/Clients.h"
#include "render/LaserReport.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/ZornikApplication.h"
#include "ui/orders/EInvoiceReviewDialog.h"
#include "ui/orders/OrderDialog.h"
#include "ui/print/PrintPreviewDialog.h"
#include "ui/registers/ClientDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Nothing may wait for a user at build time: messages are printed and count as failures,
// questions are answered No, choices are cancelled.
class SilentDialogs : public UserDialogs {
public:
    // Run reads this count after the last picture: one message from a window or dialog makes the
    // exit code 1, even when every PNG was written.
    int messages = 0;

    // The text goes to stderr so that a failed build shows what the window wanted to tell the
    // user. It returns at once, so the calling window carries on as if the message had been
    // closed.
    void Message(Icon, const QString& caption, const QString& text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        ++messages;
    }
    bool Ask(QuestionKind, const QString&, const QString&) override { return false; }
    std::optional<QString> Prompt(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<int> ChooseItem(const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }
    QStringList OpenFiles(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> OpenFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    // The last parameter is left untouched; the empty result alone tells the caller that no file
    // was chosen.
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&,
                                    QString*) override
    {
        return std::nullopt;
    }
    std::optional<QString> ChooseFolder(const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QDate> ChooseDate(const QString&, const QDate&) override { return std::nullopt; }
    bool OpenUrl(const QUrl&) override { return false; }
};

// Shows the widget, lets Qt work through the pending events and grabs what it has drawn. A false
// result has already been reported on stderr, so callers only combine it with the results so far.
bool Save(QWidget& widget, const QString& folder, const QString& name)
{
    widget.show();
    // Showing a widget only queues part of its layout and paint work; without this pass the grab
    // could catch a half-arranged window.
    QCoreApplication::processEvents();
    if (widget.grab().save(QDir(folder).filePath(name), "PNG"))
        return true;
    std::fprintf(stderr, "%s: not written\n", qPrintable(name));
    return false;
}

// The first stored transfer orders that the NBS IPS QR code accepts.
QList<OrderRow> PrintableOrders(Database& db, int count)
{
    // Ordering by id makes the choice repeatable: the same stored orders give the same pictures.
    Statement q = db.Prepare(
        QStringLiteral("SELECT id FROM nalozi WHERE id_vrste = 1 AND obrisan = 0 ORDER BY id"));
    QList<qint64> ids;
    while (q.Next())
        ids << q.Integer(0);
    QList<OrderRow> orders;
    for (const OrderRow& row : ReadOrdersForPrint(db, ids)) {
        // The payload itself is thrown away; the call serves as a test, and its IpsQrError means
        // the order is passed over.
        try {
            IpsQrPayloadTransfer(row);
        } catch (const IpsQrError&) {
            continue;
        }
        orders << row;
        // The size is compared after an order is added, so count has to be 1 or more. When fewer
        // orders pass the test the list is simply shorter, and it may be empty.
        if (orders.size() == count)
            break;
    }
    return orders;
}

// Invoices as the review list shows them: two that pay, one of them read twice, and two refused.
std::vector<EInvoiceResult> SampleInvoices(Database& db)
{
    // Client 1 gets the tax number that the samples name as their buyer, and it is stored before
    // the proposals are made, so that they can find this client as the payer.
    Client buyer = Clients::Read(db, 1);
    buyer.pib = QStringLiteral("104052135");
    Clients::Update(db, buyer);
    EInvoice invoice;
    invoice.number = QStringLiteral("2026-0412");
    invoice.issueDate = QDate(2026, 12, 1);
    invoice.dueDate = QDate(2026, 12, 31);
    invoice.payable = Money::FromRaw(184'500'000);
    invoice.recipientAccount = QStringLiteral("160-0000000012345-95");
    invoice.model = 97;
    invoice.reference = QStringLiteral("20-12345");
    invoice.payee.name = QString::fromUtf8("Elektro Šumadija DOO");
    invoice.payee.street = QStringLiteral("Kneza Miloša 12");
    invoice.payee.postalCode = QStringLiteral("34000");
    invoice.payee.city = QStringLiteral("Kragujevac");
    invoice.supplier = invoice.payee;
    invoice.buyer.pib = buyer.pib;
    EInvoice second = invoice;
    second.number = QStringLiteral("RN-77/2026");
    second.payable = Money::FromRaw(23'990'000);
    second.recipientAccount = QStringLiteral("205-0000000000001-85");
    // The second invoice shows the case without a payment reference: neither model nor number.
    second.model.reset();
    second.reference.clear();
    second.payee.name = QStringLiteral("Kancelarija plus");
    second.payee.street = QStringLiteral("Bulevar oslobođenja 5");
    second.payee.postalCode = QStringLiteral("21000");
    second.payee.city = QStringLiteral("Novi Sad");
    // The first and third entries hold the same invoice under two file names, which makes the
    // repeated one. The last two have no invoice, just the reason for refusal.
    return {
        {QStringLiteral("faktura-2026-0412.xml"), invoice, {}},
        {QStringLiteral("faktura-rn-77.xml"), second, {}},
        {QStringLiteral("faktura-2026-0412-kopija.xml"), invoice, {}},
        {QStringLiteral("knjizno-odobrenje.xml"), std::nullopt,
         QString::fromUtf8("Knjižno odobrenje se ne plaća.")},
        {QStringLiteral("racun-eur.xml"), std::nullopt,
         QString::fromUtf8(
             "Faktura je u valuti EUR; nalozi se prave samo za fakture u dinarima (RSD).")},
    };
}

QList<qint64> IdsOf(const QList<OrderRow>& orders)
{
    QList<qint64> ids;
    for (const OrderRow& row : orders)
        ids << row.id;
    return ids;
}

// Prepares a database in a temporary folder, opens the main window on it and saves the pictures
// one after another. A failed picture does not stop the rest, while a failed preparation returns 1
// at once.
int Run(const QString& programFolder, const QString& out)
{
    QDir().mkpath(out);

    // The user's own data is never touched: the data folder lies in a temporary folder.
    QTemporaryDir local;
    // Set before AppData is built, so that the folder rules see the temporary path from the start.
    // The folder object is declared before the windows and therefore removed after they are
    // destroyed.
    qputenv("LOCALAPPDATA", local.path().toUtf8());
    const AppData appData(programFolder);
    if (QFileInfo::exists(QDir(programFolder).filePath(QStringLiteral("baza.db")))) {
        std::fprintf(stderr, "baza.db beside the program would be the data folder\n");
        return 1;
    }
    QDir().mkpath(appData.DataFolder());
    CreateVerifiedCopy(appData.TemplateDatabaseFile(), appData.DatabaseFile());
    {
        // The block ends this connection's object before the main window is built and opens the
        // database for itself.
        Database db;
        db.Open(appData.DatabaseFile());
        DemoDataRequest request;
        request.clients = 40;
        request.orders = 300;
        FillDemoData(db, request);
        SaveOrdersToTemplate(db, 0, QString::fromUtf8("Mesečna plaćanja"),
                             IdsOf(PrintableOrders(db, 5)));
    }

    SilentDialogs dialogs;
    MainWindow window(appData, dialogs);
    // The window's connection, options and pages are used below, so nothing may be drawn before
    // this has succeeded.
    if (!window.FormCreate())
        return 1;
    window.resize(900, 600);
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("Stranice"));
    bool saved = true;
    // Save stands to the left of &&, so it runs even after an earlier failure; with the operands
    // swapped, the first failure would skip all later pictures.
    const auto tab = [&](int index, const char* name) {
        tabs->setCurrentIndex(index);
        saved = Save(window, out, QString::fromLatin1(name)) && saved;
    };
    tab(0, "pokretanje.png");
    // The orders of this year rather than the few without a date.
    tabs->setCurrentIndex(2);
    window.findChild<QCheckBox*>(QStringLiteral("BezDatuma"))->setChecked(false);
    tab(2, "glavni-prozor.png");
    tab(3, "opcije.png");
    tab(4, "podrska.png");
    // The loop above left page 4 in front; page 3 is chosen again before the group is looked up by
    // the beginning of its title.
    tabs->setCurrentIndex(3);
    const auto backups = window.findChildren<QGroupBox*>();
    for (QGroupBox* group : backups)
        if (group->title().startsWith(QStringLiteral("Rezervne kopije")))
            saved = Save(*group, out, QStringLiteral("rezervne-kopije.png")) && saved;

    Database& db = window.Connection();
    // The order form uses the first of these and the print preview both.
    const QList<OrderRow> orders = PrintableOrders(db, 2);
    if (orders.isEmpty())
        return 1;
    OrderDialog form(1, QString(), db, window.CurrentOptions(), dialogs, &window);
    form.LoadOrder(orders.first());
    saved = Save(form, out, QStringLiteral("nalog.png")) && saved;
    form.hide();

    // Read before SampleInvoices changes the tax number of client 1, so this picture shows the
    // client as the demo data made it.
    const Client client = Clients::Read(db, 1);
    ClientDialog clientForm(QStringLiteral("Korekcija podataka komitenta"), client, dialogs,
                            &window);
    saved = Save(clientForm, out, QStringLiteral("komitent.png")) && saved;
    clientForm.hide();

    LaserSettings settings = LaserSettingsOf(window.CurrentOptions());
    // Switched on in this copy of the settings alone. The orders were picked for having a valid QR
    // payload, so each can carry the code.
    settings.ipsQr = true;
    const PreparedReport report = PrepareLaserReport(programFolder, settings, orders);
    PrintPreviewDialog preview(report, 1, dialogs, &window);
    preview.resize(900, 460);
    saved = Save(preview, out, QStringLiteral("pregled-stampe.png")) && saved;
    preview.hide();

    // The fixed date lies between the samples' issue date, 1 December, and their due date, 31
    // December 2026, whatever the day of the build.
    const EInvoiceSettings einvoiceSettings{QStringLiteral("221"), 1, QDate(2026, 12, 18)};
    EInvoiceReviewDialog review({}, db, window.CurrentOptions(), dialogs, &window);
    review.AddProposals(ProposeOrders(db, SampleInvoices(db), einvoiceSettings));
    review.resize(1000, 300);
    saved = Save(review, out, QStringLiteral("e-fakture.png")) && saved;
    review.hide();

    window.FormDestroy();
    return saved && dialogs.messages == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ZornikApplication app(argc, argv);
    if (argc != 3)
        return 2;
    // Set before any window exists, because widgets and locale objects take the default when they
    // are created.
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    try {
        return Run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const ZornikError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}
