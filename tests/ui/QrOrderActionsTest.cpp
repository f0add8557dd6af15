// "Nalog iz QR koda" on the orders tab: a bill's code from a file or the clipboard opens a filled
// order form; nothing is stored until OK. Through the whole main window with scripted dialogs.
#include "OrdersUiSupport.h"
#include "core/orders/OrderRow.h"
#include "core/registers/Clients.h"
#include "render/IpsQrPicture.h"
#include "render/QrCodeReader.h"
#include "support/ScriptedDialogs.h"
#include "ui/app/TPocetna.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrderMenus.h"
#include "ui/orders/OrdersTab.h"
#include "ui/orders/TAddNalogPrenos.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using ui_test::Find;

namespace {

const QString kBill =
    QString::fromUtf8("K:PR|V:01|C:1|R:160000000001234595|N:Đorđe Žikić\nKneza Miloša 5\nBeograd"
                      "|I:RSD1234,50|P:Neko drugi|SF:289|S:Uplata za jun|RO:972012345");
const QString kShop = QString::fromUtf8(
    "K:PT|V:01|C:1|R:845000000040484987|N:Prodavnica|I:RSD10,00|SF:189|S:Kupovina|RO:00123");

qint64 OrderCount(Database& db)
{
    Statement query = db.Prepare(QStringLiteral("select count(*) from nalozi"));
    query.Next();
    return query.Integer(0);
}

QString Field(QDialog* form, const char* name)
{
    return Find<QLineEdit>(*form, QLatin1String(name))->text();
}

} // namespace

class QrOrderActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void fileOpensAFilledFormAndOkStoresIt();
    void clipboardPictureOpensAPaymentSlip();
    void refusalsAreShownAndNothingIsStored();

private:
    QString Picture(const QString& name, const QString& payload)
    {
        const QString path = program_->filePath(name);
        DrawIpsQr(payload).save(path, "PNG");
        return path;
    }

    QTemporaryDir* program_ = nullptr;
    QTemporaryDir* local_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    TPocetna* window_ = nullptr;
    OrdersTab* tab_ = nullptr;
};

void QrOrderActionsTest::init()
{
    if (!QrCodeReader::IsAvailable())
        QSKIP("this build reads no QR codes");
    program_ = new QTemporaryDir;
    local_ = new QTemporaryDir;
    ui_test::Install(*program_, *local_);
    dialogs_ = new ScriptedDialogs;
    window_ = new TPocetna(AppData(program_->path()), *dialogs_);
    QVERIFY(window_->FormCreate());
    Client firm;
    firm.naziv = QStringLiteral("Moja firma d.o.o.");
    firm.adresa = QStringLiteral("Glavna 1");
    firm.mesto = QStringLiteral("Novi Sad");
    firm.accounts.Add(QStringLiteral("205-1-85"));
    Clients::Insert(window_->Konekcija(), firm);
    QGuiApplication::clipboard()->clear();
    QVERIFY(ui_test::ShowActive(window_));
    Find<QTabWidget>(*window_, "Stranice")->setCurrentIndex(2);
    tab_ = Find<OrdersTab>(*window_, "TabSheet3");
}

void QrOrderActionsTest::cleanup()
{
    delete window_;
    delete dialogs_;
    delete local_;
    delete program_;
}

void QrOrderActionsTest::fileOpensAFilledFormAndOkStoresIt()
{
    Database& db = window_->Konekcija();
    const qint64 before = OrderCount(db);
    const QString bill = Picture(QStringLiteral("racun.png"), kBill);
    QAction* entry = tab_->MenuAction(QLatin1String(OrdersMenu::NalogIzQr));
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Cancel in the form: nothing is stored.
    dialogs_->Answer(bill);
    QString caption;
    ui_test::OnNextModal([](QDialog* form) { form->reject(); }, &caption);
    Find<QPushButton>(*tab_, QLatin1String(OrdersMenu::NalogIzQrDugme))->click();
    QCOMPARE(dialogs_->dialogCaptions.last(), QStringLiteral("Nalog iz QR koda"));
    QVERIFY(
        dialogs_->lastFilters.startsWith(QStringLiteral("Slike i PDF (*.png *.jpg *.jpeg *.pdf)")));
    QVERIFY(!caption.isEmpty());
    QCOMPARE(OrderCount(db), before);

    // Ctrl+Q, the form filled from the code with the own firm as payer; OK stores it.
    dialogs_->Answer(bill);
    QStringList shown;
    ui_test::OnNextModal([&shown](QDialog* form) {
        for (const char* name : {"pl1", "pl2", "pl3", "rn_1", "pr1", "pr2", "pr3", "rn_2", "valuta",
                                 "iznos", "sifra", "sv1", "mod_2", "poz_2"})
            shown << Field(form, name);
        static_cast<TAddNalogPrenos*>(form)->AcceptOrder();
        if (form->isVisible())
            form->reject();
    });
    // The closed form left no active window behind in the test's platform.
    QVERIFY(ui_test::ShowActive(window_));
    tab_->List().setFocus();
    QTest::keyClick(&tab_->List(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(shown,
             QStringList({QStringLiteral("Moja firma d.o.o."), QStringLiteral("Glavna 1"),
                          QStringLiteral("Novi Sad"), QStringLiteral("205-1-85"),
                          QString::fromUtf8("Đorđe Žikić"), QString::fromUtf8("Kneza Miloša 5"),
                          QStringLiteral("Beograd"), QStringLiteral("160000000001234595"),
                          QStringLiteral("RSD"), QStringLiteral("1.234,50"), QStringLiteral("289"),
                          QStringLiteral("Uplata za jun"), QStringLiteral("97"),
                          QStringLiteral("2012345")}));
    QCOMPARE(OrderCount(db), before + 1);
    Statement last = db.Prepare(QStringLiteral("select max(id) from nalozi"));
    QVERIFY(last.Next());
    const std::optional<OrderRow> stored = FindOrderRow(db, last.Integer(0));
    QVERIFY(stored);
    QCOMPARE(stored->id_vrste, 1);
    QCOMPARE(stored->iznos.toDouble(), 1234.5);
    // A new install checks accounts and keeps them in their display form.
    QCOMPARE(stored->rn_pr, QStringLiteral("160-0000000012345-95"));
    QCOMPARE(stored->platilac, QStringLiteral("Moja firma d.o.o.\r\nGlavna 1\r\nNovi Sad\r\n"));
}

void QrOrderActionsTest::clipboardPictureOpensAPaymentSlip()
{
    Database& db = window_->Konekcija();
    const qint64 before = OrderCount(db);
    QGuiApplication::clipboard()->setImage(DrawIpsQr(kShop));
    dialogs_->Answer(true);
    QString caption;
    ui_test::OnNextModal([](QDialog* form) { static_cast<TAddNalogPrenos*>(form)->AcceptOrder(); },
                         &caption);
    tab_->MenuAction(QLatin1String(OrdersMenu::NalogIzQr))->trigger();
    QCOMPARE(dialogs_->questions.size(), 1);
    QCOMPARE(OrderCount(db), before + 1);
    Statement last = db.Prepare(QStringLiteral("select max(id) from nalozi"));
    QVERIFY(last.Next());
    const std::optional<OrderRow> stored = FindOrderRow(db, last.Integer(0));
    QVERIFY(stored);
    QCOMPARE(stored->id_vrste, 2);
    QCOMPARE(stored->rn_pl, QStringLiteral("845-0000000404849-87"));
    QCOMPARE(stored->poz_1, QStringLiteral("123"));
    QCOMPARE(stored->primalac, QStringLiteral("Prodavnica\r\n\r\n\r\n"));
    QCOMPARE(stored->platilac, QStringLiteral("Moja firma d.o.o.\r\nGlavna 1\r\nNovi Sad\r\n"));
}

void QrOrderActionsTest::refusalsAreShownAndNothingIsStored()
{
    Database& db = window_->Konekcija();
    const qint64 before = OrderCount(db);
    const QString link = Picture(QStringLiteral("link.png"), QStringLiteral("https://nbs.rs"));
    const QString blank = program_->filePath(QStringLiteral("prazna.png"));
    QImage white(300, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    white.save(blank, "PNG");
    const struct {
        QString path;
        const char* message;
    } cases[] = {{link, "QR kod nije NBS IPS QR kod."}, {blank, "Na slici nije pronađen QR kod."}};
    for (const auto& c : cases) {
        dialogs_->Answer(c.path);
        tab_->MenuAction(QLatin1String(OrdersMenu::NalogIzQr))->trigger();
        QVERIFY(!dialogs_->messages.isEmpty());
        QCOMPARE(dialogs_->messages.last().icon, UserDialogs::Icon::Warning);
        QCOMPARE(dialogs_->messages.last().caption, QStringLiteral("Nalog iz QR koda"));
        QCOMPARE(dialogs_->messages.last().text, QString::fromUtf8(c.message));
    }
    // A clipboard picture the user does not take leads to the file dialog; cancelling it does
    // nothing.
    QGuiApplication::clipboard()->setImage(DrawIpsQr(kShop));
    dialogs_->Answer(false);
    dialogs_->Answer(QVariant());
    tab_->MenuAction(QLatin1String(OrdersMenu::NalogIzQr))->trigger();
    QCOMPARE(OrderCount(db), before);
}

QTEST_MAIN(QrOrderActionsTest)
#include "QrOrderActionsTest.moc"
