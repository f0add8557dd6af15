// "Nalog iz QR koda" on the orders tab: a bill's code from a file or the clipboard opens a filled
// order form; nothing is stored until OK. Through the whole main window with scripted dialogs.
// The file is read on a thread of its own under the wait window, so the dialogs that follow are
// waited for as long as the reading takes.
#include "OrdersUiSupport.h"
#include "core/orders/OrderRow.h"
#include "core/registers/Clients.h"
#include "render/IpsQrPicture.h"
#include "render/QrCodeReader.h"
#include "support/HostilePdf.h"
#include "support/ScriptedDialogs.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/OrderDialog.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrderMenus.h"
#include "ui/orders/OrdersTab.h"
#include "ui/registers/LookupDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

using ui_test::Find;

namespace {

// A bill with a payer of its own, a recipient in three lines, a decimal comma in the amount and a
// reference that starts with its model: RO:972012345 is model 97 and number 2012345. The tests
// replace parts of this text, so a change here reaches their expected values.
const QString kBill =
    QString::fromUtf8("K:PR|V:01|C:1|R:160000000001234595|N:Đorđe Žikić\nKneza Miloša 5\nBeograd"
                      "|I:RSD1234,50|P:Neko drugi|SF:289|S:Uplata za jun|RO:972012345");
// A shop's code without a payer. Its reference 00123 starts with the model 00, which leaves 123 as
// the number.
const QString kShop = QString::fromUtf8(
    "K:PT|V:01|C:1|R:845000000040484987|N:Prodavnica|I:RSD10,00|SF:189|S:Kupovina|RO:00123");

qint64 OrderCount(Database& db)
{
    // count(*) gives one row even for an empty table, so the result of Next needs no check.
    Statement query = db.Prepare(QStringLiteral("select count(*) from nalozi"));
    query.Next();
    return query.Integer(0);
}

// Find ends the test program with qFatal when the form has no such field, so a renamed widget
// cannot pass as an empty text.
QString Field(QDialog* form, const char* name)
{
    return Find<QLineEdit>(*form, QLatin1String(name))->text();
}

// Runs action on the next modal dialog once it is shown, however long the reading before it
// takes; gives up after half a minute.
void OnNextDialog(std::function<void(QDialog*)> action, QString* caption = nullptr)
{
    // Has no parent and deletes itself when it is done. As a timer it also fires inside the event
    // loops of the wait window and the dialogs, while the call that opened them has not yet
    // returned.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // 3000 rounds of 10 ms are the half minute. The counter is shared because a lambda that
    // captures by value cannot change its own copy.
    auto rounds = std::make_shared<int>(3000);
    QObject::connect(timer, &QTimer::timeout, [timer, rounds, action, caption] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A modal window that is not a QDialog counts as no dialog yet, so the waiting goes on
        // past it. The rounds are used up only while nothing fits.
        if ((!dialog || !dialog->isVisible()) && --*rounds > 0)
            return;
        // Stopped before the action runs, because the action may start an event loop of its own,
        // in which the timer would fire again. deleteLater, since this is still the timer's own
        // slot.
        timer->stop();
        timer->deleteLater();
        // Reached when the rounds have run out: the action never runs, which a test sees from a
        // list that stayed empty.
        if (!dialog || !dialog->isVisible())
            return;
        if (caption)
            *caption = dialog->windowTitle();
        action(dialog);
    });
    timer->start();
}

// The order form with the payer's and the kind's fields as shown, then OK.
void AcceptForm(QDialog* form, QStringList* shown)
{
    // Adds two entries for an order form, the payer's first line and account, read before OK. For
    // another dialog it adds one entry with its title and closes it, so the test fails on a
    // comparison and does not hang in a modal loop.
    auto* orderForm = qobject_cast<OrderDialog*>(form);
    if (!orderForm) {
        *shown << QStringLiteral("(nije forma naloga: %1)").arg(form->windowTitle());
        form->reject();
        return;
    }
    *shown << Field(form, "pl1") << Field(form, "rn_1");
    orderForm->AcceptOrder();
    // An order that was not accepted leaves the form open; closing it lets the modal call return.
    if (form->isVisible())
        form->reject();
}

// Takes the highest id as the order stored last, so it has to be called before anything else is
// inserted.
std::optional<OrderRow> LastOrder(Database& db)
{
    Statement last = db.Prepare(QStringLiteral("select max(id) from nalozi"));
    if (!last.Next())
        return std::nullopt;
    return FindOrderRow(db, last.Integer(0));
}

} // namespace

// A test draws a code into a picture or onto the clipboard, queues the answers for the scripted
// dialogs and registers with OnNextDialog what to do in the real form. Only then does it trigger
// the entry, because that call returns after the last form has closed. The outcome is read from
// the database, the messages and the list of field texts the action collected.
class QrOrderActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void fileOpensAFilledFormAndOkStoresIt();
    void clipboardPictureOpensAPaymentSlip();
    void refusalsAreShownAndNothingIsStored();
    void withoutOwnFirmThePayerIsChosen();
    void orderTakesTheListsKindAndSaysWhereItWent();
    void codesLeftOutAreListedBeforeTheForms();
    void readingCanBeStopped();

private:
    // Uses the program folder as a scratch place, so the pictures disappear with it in cleanup.
    // The path returned is what the scripted file dialog is given as its answer.
    QString Picture(const QString& name, const QString& payload)
    {
        const QString path = program_->filePath(name);
        DrawIpsQr(payload).save(path, "PNG");
        return path;
    }

    // The index counts from zero and the kinds from one: 1 shows payment slips, kind 2, and 2
    // shows kind 3. The second call applies the choice to the list, as setCurrentIndex from code
    // emits no activated signal.
    void ShowKind(int index)
    {
        Find<QComboBox>(*tab_, "NalogVrste")->setCurrentIndex(index);
        tab_->OrderKindChange();
    }

    qint64 firmId_ = 0;
    QTemporaryDir* program_ = nullptr;
    QTemporaryDir* local_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    MainWindow* window_ = nullptr;
    OrdersTab* tab_ = nullptr;
};

void QrOrderActionsTest::init()
{
    // Stands before anything is created. As init runs ahead of each test, a build without the
    // reader skips them all.
    if (!QrCodeReader::IsAvailable())
        QSKIP("this build reads no QR codes");
    program_ = new QTemporaryDir;
    local_ = new QTemporaryDir;
    ui_test::Install(*program_, *local_);
    dialogs_ = new ScriptedDialogs;
    window_ = new MainWindow(AppData(program_->path()), *dialogs_);
    QVERIFY(window_->FormCreate());
    // The own firm, which the forms show as payer. Its three texts become the three payer lines,
    // and its account is expected in the form just as written here.
    Client firm;
    firm.naziv = QStringLiteral("Moja firma d.o.o.");
    firm.adresa = QStringLiteral("Glavna 1");
    firm.mesto = QStringLiteral("Novi Sad");
    firm.accounts.Add(QStringLiteral("205-1-85"));
    firmId_ = Clients::Insert(window_->Connection(), firm);
    window_->CurrentOptions().MojaFirma = firmId_;
    // The clipboard is shared with the whole system. A picture left in it would bring up the
    // question whether to use it, and the queued answers would then go to the wrong dialogs.
    QGuiApplication::clipboard()->clear();
    // The window has to be active for the Ctrl+Q shortcut to reach its action.
    QVERIFY(ui_test::ShowActive(window_));
    Find<QTabWidget>(*window_, "Stranice")->setCurrentIndex(2);
    tab_ = Find<OrdersTab>(*window_, "TabSheet3");
}

void QrOrderActionsTest::cleanup()
{
    // First the window, which was built on *dialogs_ and uses both folders, then what it depended
    // on.
    delete window_;
    delete dialogs_;
    delete local_;
    delete program_;
}

void QrOrderActionsTest::fileOpensAFilledFormAndOkStoresIt()
{
    Database& db = window_->Connection();
    const qint64 before = OrderCount(db);
    const QString bill = Picture(QStringLiteral("racun.png"), kBill);
    QAction* entry = tab_->MenuAction(OrderMenuEntry::OrderFromQr);
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Cancel in the form: nothing is stored.
    dialogs_->Answer(bill);
    QString caption;
    // Registered before the click, since the click does not return until the form is closed.
    OnNextDialog([](QDialog* form) { form->reject(); }, &caption);
    Find<QPushButton>(*tab_, "NalogIzQrKodaDugme")->click();
    QCOMPARE(dialogs_->dialogCaptions.last(), QStringLiteral("Nalog iz QR koda"));
    QVERIFY(
        dialogs_->lastFilters.startsWith(QStringLiteral("Slike i PDF (*.png *.jpg *.jpeg *.pdf)")));
    QVERIFY(!caption.isEmpty());
    QCOMPARE(OrderCount(db), before);

    // Ctrl+Q, the form filled from the code with the own firm as payer; OK stores it.
    dialogs_->Answer(bill);
    QStringList shown;
    // The fields are read before OK, so they show what the code and the own firm filled in, not
    // what storing made of it.
    OnNextDialog([&shown](QDialog* form) {
        for (const char* name : {"pl1", "pl2", "pl3", "rn_1", "pr1", "pr2", "pr3", "rn_2", "valuta",
                                 "iznos", "sifra", "sv1", "mod_2", "poz_2"})
            shown << Field(form, name);
        static_cast<OrderDialog*>(form)->AcceptOrder();
        if (form->isVisible())
            form->reject();
    });
    // The closed form left no active window behind in the test's platform.
    QVERIFY(ui_test::ShowActive(window_));
    tab_->List().setFocus();
    // Sent to the list, which has the focus, so the shortcut is tested from where a user would
    // press it.
    QTest::keyClick(&tab_->List(), Qt::Key_Q, Qt::ControlModifier);
    // The payer is the own firm although the code names "Neko drugi". The recipient's name is
    // split at its line breaks, RSD1234,50 becomes the currency and 1.234,50, and 972012345
    // becomes 97 and 2012345.
    QCOMPARE(shown,
             QStringList({QStringLiteral("Moja firma d.o.o."), QStringLiteral("Glavna 1"),
                          QStringLiteral("Novi Sad"), QStringLiteral("205-1-85"),
                          QString::fromUtf8("Đorđe Žikić"), QString::fromUtf8("Kneza Miloša 5"),
                          QStringLiteral("Beograd"), QStringLiteral("160000000001234595"),
                          QStringLiteral("RSD"), QStringLiteral("1.234,50"), QStringLiteral("289"),
                          QStringLiteral("Uplata za jun"), QStringLiteral("97"),
                          QStringLiteral("2012345")}));
    // Two forms were opened but one order was added: the cancelled one left nothing behind.
    QCOMPARE(OrderCount(db), before + 1);
    Statement last = db.Prepare(QStringLiteral("select max(id) from nalozi"));
    QVERIFY(last.Next());
    const std::optional<OrderRow> stored = FindOrderRow(db, last.Integer(0));
    QVERIFY(stored);
    QCOMPARE(stored->id_vrste, 1);
    QCOMPARE(stored->iznos.toDouble(), 1234.5);
    // A new install checks accounts and keeps them in their display form.
    QCOMPARE(stored->rn_pr, QStringLiteral("160-0000000012345-95"));
    // Three lines in one text, each ended by CR LF, the last one too.
    QCOMPARE(stored->platilac, QStringLiteral("Moja firma d.o.o.\r\nGlavna 1\r\nNovi Sad\r\n"));
}

void QrOrderActionsTest::clipboardPictureOpensAPaymentSlip()
{
    // The list shows payment slips.
    ShowKind(1);
    Database& db = window_->Connection();
    const qint64 before = OrderCount(db);
    // With a picture in the clipboard the entry first asks whether to use it. The answer true
    // takes it, so no file path is queued.
    QGuiApplication::clipboard()->setImage(DrawIpsQr(kShop));
    dialogs_->Answer(true);
    QString caption;
    OnNextDialog([](QDialog* form) { static_cast<OrderDialog*>(form)->AcceptOrder(); }, &caption);
    tab_->MenuAction(OrderMenuEntry::OrderFromQr)->trigger();
    QCOMPARE(dialogs_->questions.size(), 1);
    QCOMPARE(OrderCount(db), before + 1);
    Statement last = db.Prepare(QStringLiteral("select max(id) from nalozi"));
    QVERIFY(last.Next());
    const std::optional<OrderRow> stored = FindOrderRow(db, last.Integer(0));
    QVERIFY(stored);
    // Kind 2, as the list shows. On a payment slip the recipient's account is stored in rn_pl and
    // the reference in poz_1, where a transfer order uses rn_pr and the second reference.
    QCOMPARE(stored->id_vrste, 2);
    QCOMPARE(stored->rn_pl, QStringLiteral("845-0000000404849-87"));
    QCOMPARE(stored->poz_1, QStringLiteral("123"));
    // A name of one line still gives three lines, the last two empty.
    QCOMPARE(stored->primalac, QStringLiteral("Prodavnica\r\n\r\n\r\n"));
    QCOMPARE(stored->platilac, QStringLiteral("Moja firma d.o.o.\r\nGlavna 1\r\nNovi Sad\r\n"));
}

void QrOrderActionsTest::refusalsAreShownAndNothingIsStored()
{
    Database& db = window_->Connection();
    const qint64 before = OrderCount(db);
    // A code that can be read but holds a web address, so the refusal comes from its content; the
    // white picture below has no code at all.
    const QString link = Picture(QStringLiteral("link.png"), QStringLiteral("https://nbs.rs"));
    const QString blank = program_->filePath(QStringLiteral("prazna.png"));
    QImage white(300, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    white.save(blank, "PNG");
    const struct {
        QString path;
        const char* message;
    } cases[] = {{link, "QR kod nije NBS IPS QR kod."}, {blank, "Na slici nije pronađen QR kod."}};
    // No action is registered for a form here, because a refusal ends in a message of the scripted
    // dialogs.
    for (const auto& c : cases) {
        dialogs_->Answer(c.path);
        tab_->MenuAction(OrderMenuEntry::OrderFromQr)->trigger();
        QVERIFY(!dialogs_->messages.isEmpty());
        QCOMPARE(dialogs_->messages.last().icon, UserDialogs::Icon::Warning);
        QCOMPARE(dialogs_->messages.last().caption, QStringLiteral("Nalog iz QR koda"));
        QCOMPARE(dialogs_->messages.last().text, QString::fromUtf8(c.message));
    }
    // A clipboard picture the user does not take leads to the file dialog; cancelling it does
    // nothing.
    QGuiApplication::clipboard()->setImage(DrawIpsQr(kShop));
    // Two answers in this order: false declines the clipboard picture, then the invalid QVariant
    // cancels the file dialog that follows.
    dialogs_->Answer(false);
    dialogs_->Answer(QVariant());
    tab_->MenuAction(OrderMenuEntry::OrderFromQr)->trigger();
    QCOMPARE(OrderCount(db), before);
}

void QrOrderActionsTest::withoutOwnFirmThePayerIsChosen()
{
    Database& db = window_->Connection();
    // Zero means that no own firm is chosen, which is what brings up the lookup. The firm from
    // init stays among the clients, so the lookup has two entries.
    window_->CurrentOptions().MojaFirma = 0;
    Client other;
    other.naziv = QStringLiteral("Druga firma d.o.o.");
    other.mesto = QStringLiteral("Niš");
    other.accounts.Add(QStringLiteral("160-0000000012345-95"));
    Clients::Insert(db, other);
    const QString bill = Picture(QStringLiteral("racun.png"), kBill);

    // The lookup offers the clients; the one chosen pays.
    QStringList shown;
    QString lookupCaption;
    dialogs_->Answer(bill);
    // Handles two dialogs in a row: the lookup first, then the order form. If the order form comes
    // at once, a note goes into the list and the form is still closed, so the comparison fails and
    // nothing hangs.
    OnNextDialog(
        [&shown](QDialog* dialog) {
            auto* lookup = qobject_cast<LookupDialog*>(dialog);
            if (!lookup) {
                shown << QStringLiteral("(nema izbora platioca)");
                AcceptForm(dialog, &shown);
                return;
            }
            shown << QString::number(lookup->EntryCount());
            Find<QLineEdit>(*lookup, "FilterText")->setText(QStringLiteral("Druga"));
            // Registered while the lookup is still open. The new timer cannot fire before control
            // is back in an event loop, and by then ChooseSelected has closed the lookup, so it
            // finds the order form.
            OnNextDialog([&shown](QDialog* form) { AcceptForm(form, &shown); });
            lookup->ChooseSelected();
        },
        &lookupCaption);
    tab_->MenuAction(OrderMenuEntry::OrderFromQr)->trigger();
    QCOMPARE(shown, QStringList({QStringLiteral("2"), QStringLiteral("Druga firma d.o.o."),
                                 QStringLiteral("160-0000000012345-95")}));
    QCOMPARE(lookupCaption, QString::fromUtf8("PLATILAC (Moja firma nije izabrana u opcijama)"));
    QVERIFY(LastOrder(db));
    // This client has no address, so the middle line stays empty and the place keeps its position
    // in the third.
    QCOMPARE(LastOrder(db)->platilac, QString::fromUtf8("Druga firma d.o.o.\r\n\r\nNiš\r\n"));

    // No choice: the payer stays as the code names it, not the first client.
    shown.clear();
    dialogs_->Answer(bill);
    OnNextDialog([&shown](QDialog* dialog) {
        if (!qobject_cast<LookupDialog*>(dialog)) {
            shown << QStringLiteral("(nema izbora platioca)");
            AcceptForm(dialog, &shown);
            return;
        }
        OnNextDialog([&shown](QDialog* form) { AcceptForm(form, &shown); });
        dialog->reject();
    });
    tab_->MenuAction(OrderMenuEntry::OrderFromQr)->trigger();
    // The code gives the payer's name but no account, so the second entry is an empty text.
    QCOMPARE(shown, QStringList({QStringLiteral("Neko drugi"), QString()}));
}

void QrOrderActionsTest::orderTakesTheListsKindAndSaysWhereItWent()
{
    Database& db = window_->Connection();
    const QString bill = Picture(QStringLiteral("racun.png"), kBill);
    QStringList shown;

    // The list shows payment slips without a date: a bill's code makes an undated payment slip,
    // shown in the list.
    ShowKind(1);
    Find<QCheckBox>(*tab_, "BezDatuma")->setChecked(true);
    // Counted after the kind and the date filter are set, so that the one row more can only be the
    // new order.
    const int rows = tab_->Model().rowCount();
    dialogs_->Answer(bill);
    OnNextDialog([&shown](QDialog* form) { AcceptForm(form, &shown); });
    tab_->MenuAction(OrderMenuEntry::OrderFromQr)->trigger();
    // The same bill gave kind 1 in the first test; here the kind the list shows decides.
    QCOMPARE(LastOrder(db)->id_vrste, 2);
    QCOMPARE(LastOrder(db)->rn_pl, QStringLiteral("160-0000000012345-95"));
    // On failure this prints the text of the notice about hidden orders, which would name the
    // order the filter left out.
    QVERIFY2(tab_->Model().rowCount() == rows + 1,
             qPrintable(Find<QLabel>(*tab_, "SkriveniNaloziTekst")->text()));
    QVERIFY(dialogs_->messages.isEmpty());

    // The third kind cannot carry a bill: the code's own kind, and the user is told where the
    // order went, since the list does not show it.
    ShowKind(2);
    // Another amount sets this bill apart from the one just stored, and the notice checked below
    // repeats it as 99,00.
    dialogs_->Answer(
        Picture(QStringLiteral("drugi-racun.png"),
                QString(kBill).replace(QStringLiteral("RSD1234,50"), QStringLiteral("RSD99,00"))));
    OnNextDialog([&shown](QDialog* form) { AcceptForm(form, &shown); });
    tab_->MenuAction(OrderMenuEntry::OrderFromQr)->trigger();
    const std::optional<OrderRow> stored = LastOrder(db);
    QVERIFY(stored);
    // Kind 1 while the list shows kind 3, so the list stays empty although the order was stored.
    QCOMPARE(stored->id_vrste, 1);
    QCOMPARE(tab_->Model().rowCount(), 0);
    QVERIFY(dialogs_->messages.isEmpty());
    // The user is told in a notice on the tab itself, not in a message box, so the dialogs record
    // nothing.
    QVERIFY(Find<QWidget>(*tab_, "SkriveniNalozi")->isVisible());
    const QString named = Find<QLabel>(*tab_, "SkriveniNaloziTekst")->text();
    QVERIFY2(named.startsWith(QString::fromUtf8(
                 "Trenutni filter ne prikazuje novi nalog: Moja firma d.o.o., 99,00 RSD")),
             qPrintable(named));
}

void QrOrderActionsTest::codesLeftOutAreListedBeforeTheForms()
{
    Database& db = window_->Connection();
    const qint64 before = OrderCount(db);
    const QString euro =
        QString::fromUtf8("K:PR|V:01|C:1|R:160000000001234595|N:Prodavnica|I:EUR10,00|SF:189");
    const QString path = program_->filePath(QStringLiteral("tri-koda.png"));
    {
        // One code of each sort: a bill that can be paid, one refused for its currency and one
        // that is no payment code.
        const QImage codes[] = {DrawIpsQr(kBill), DrawIpsQr(euro),
                                DrawIpsQr(QStringLiteral("https://nbs.rs"))};
        // Sized from the first code: three widths and four gaps of 100, before, between and after
        // the codes. The other texts are shorter than the bill's.
        QImage sheet(codes[0].width() * 3 + 400, codes[0].height() + 200, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, and a QR code needs a light margin around it to be
        // found.
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        int left = 100;
        for (const QImage& code : codes) {
            painter.drawImage(left, 100, code);
            left += code.width() + 100;
        }
        // Ends the painting before the sheet is saved.
        painter.end();
        QVERIFY(sheet.save(path, "PNG"));
    }
    QStringList shown;
    dialogs_->Answer(path);
    // One action is enough, since just one of the three codes leads to a form. The message about
    // the others goes to the scripted dialogs and needs no action.
    OnNextDialog([&shown](QDialog* form) { AcceptForm(form, &shown); });
    tab_->MenuAction(OrderMenuEntry::OrderFromQr)->trigger();
    QVERIFY2(dialogs_->messages.size() == 1, qPrintable(dialogs_->messages.value(1).text));
    const QString listed = dialogs_->messages.first().text;
    QCOMPARE(dialogs_->messages.first().icon, UserDialogs::Icon::Warning);
    // The number after "QR kod" is left unchecked, so the test does not depend on the order in
    // which the codes are found.
    QVERIFY2(listed.startsWith(QString::fromUtf8("Nije pročitano:\nQR kod ")), qPrintable(listed));
    QVERIFY(listed.contains(QString::fromUtf8(
        ": NBS IPS QR, polje I: NBS IPS QR podržava samo dinarske naloge (RSD).\n")));
    QVERIFY(listed.contains(QString::fromUtf8(": QR kod nije NBS IPS QR kod.\n")));
    QVERIFY(listed.endsWith(
        QString::fromUtf8("\n\nPročitani kodovi (1) otvaraju se u formi naloga jedan za drugim.")));
    // AcceptForm adds two entries for an order form, so two entries mean that exactly one form was
    // opened.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(OrderCount(db), before + 1);
}

void QrOrderActionsTest::readingCanBeStopped()
{
    Database& db = window_->Connection();
    const qint64 before = OrderCount(db);
    // One page drawing a form ten times over eight levels: minutes of rendering.
    const QString path = program_->filePath(QStringLiteral("racun.pdf"));
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write(hostile_pdf::Build({hostile_pdf::FanOutPage()}));
    pdf.close();
    // The wait window exists before any reading starts, so its button can be looked up in advance
    // and watched.
    auto* stop = window_->Wait().findChild<QPushButton*>(QStringLiteral("cancelButton"));
    QVERIFY(stop);
    bool pressed = false;
    QTimer presser;
    presser.setInterval(10);
    // Presses the button as soon as it can be used. pressed takes the modal state at that moment,
    // so it becomes true only if the wait window was blocking the rest of the program when it was
    // stopped.
    connect(&presser, &QTimer::timeout, [&] {
        if (stop->isVisible() && stop->isEnabled() && !pressed) {
            pressed = window_->Wait().isModal();
            stop->click();
        }
    });
    // Has to run before the entry is triggered: that call returns only when the reading ends, and
    // the timer fires in the event loop running meanwhile.
    presser.start();
    dialogs_->Answer(path);
    tab_->MenuAction(OrderMenuEntry::OrderFromQr)->trigger();
    presser.stop();
    QVERIFY(pressed);
    QVERIFY(!window_->Wait().isVisible());
    // Stopping is the user's own choice, so it is not reported as an error; the wait window is
    // gone and no order is stored.
    QVERIFY2(dialogs_->messages.isEmpty(), qPrintable(dialogs_->messages.value(0).text));
    QCOMPARE(OrderCount(db), before);
}

QTEST_MAIN(QrOrderActionsTest)
#include "QrOrderActionsTest.moc"
