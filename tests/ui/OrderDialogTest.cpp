// The order entry form: labels per kind, keys and lookups, the checks on OK in their order,
// and what a new or edited order stores.
#include "ui/orders/OrderDialog.h"
#include "OrdersUiSupport.h"
#include "core/data/Options.h"
#include "core/orders/OrderWrites.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredOrders.h"
#include "ui/registers/LookupDialog.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using ui_test::Find;

// init() and cleanup() run around each test, so every case starts with a new database, default
// options and an empty list of messages. A test opens the form through Form(), or builds it itself
// when it needs a stored order, and form_ owns whichever form is current.
class OrderDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // This runs once for the whole class. The default locale belongs to the process, so a test
    // that changes it must set it back.
    void initTestCase() { ui_test::UseSerbianLocale(); }
    void init();
    void cleanup();
    void labelsFollowTheKind();
    void checksOnOkInTheirOrder();
    void amountIsStoredAsTyped();
    void refusedAmountWritesNothing();
    void accountIsCheckedOnLeavingItsField();
    void paymentSlipStoresNoSecondPair();
    void defaultCodeAndEmptiedCode();
    void editKeepsThreeLinesAndRewritesFields();
    void orderDeletedMeanwhileIsNotOverwritten();
    void keysMoveAndOpenLookups();
    void dateFieldsPickFromACalendar();
    void lookupsOfAPaymentSlip();

private:
    OrderDialog* Form(qint64 kind, const QString& name = QString());
    QLineEdit* Line(const char* name) { return Find<QLineEdit>(*form_, QLatin1String(name)); }
    void ClickOk() { QTest::mouseClick(Find<QPushButton>(*form_, "BitBtn1"), Qt::LeftButton); }
    QStringList Stored(qint64 id, const QStringList& columns);
    void FillAllButAmount();

    QTemporaryDir* dir_ = nullptr;
    Database db_;
    // The form works with this very object: tests switch options while a form is open, and the
    // next check follows the new value. It must therefore outlive the form.
    Options options_;
    ScriptedDialogs* dialogs_ = nullptr;
    // Null between tests. Deleting null does nothing, so the code that replaces the form need not
    // ask whether there is one.
    OrderDialog* form_ = nullptr;
};

void OrderDialogTest::init()
{
    dir_ = new QTemporaryDir;
    db_.Open(ui_test::NewDatabase(*dir_));
    // The fixture covers the cases the lookups need: one client with a postal code and one
    // without, and two payment codes starting with 1 beside two starting with 2.
    db_.ExecuteScript(QString::fromUtf8(
        "INSERT INTO komitenti (naziv, mesto, adresa, br_rn, id_rn, lista_rn, ptt) VALUES"
        " ('Mlekara Šabac d.o.o.', 'Šabac', 'Kneza Miloša 1', '160-12345-95', 0, '', 15000),"
        " ('Petrović Marko', 'Beograd', 'Njegoševa 2', '205-1-85', 0, '', NULL);"
        "INSERT INTO sifre_placanja (sifra, opis) VALUES (121, 'Finalna'), (189, 'Ostale'),"
        " (221, 'Promet robe'), (289, 'Građani');"));
    // Tests change options freely, so they are set back to the defaults here.
    options_ = Options();
    // These cases save the same order more than once; the duplicate warning has its own test.
    options_.UpozorenjeDupli = false;
    dialogs_ = new ScriptedDialogs;
}

void OrderDialogTest::cleanup()
{
    // The form goes first because it uses the database, the options and the dialogs. The database
    // is closed before its folder is deleted, so the file is no longer open when the folder is
    // removed.
    delete form_;
    // The next test deletes form_ before making its own, so a stale pointer here would be deleted
    // twice.
    form_ = nullptr;
    delete dialogs_;
    db_.Close();
    delete dir_;
}

OrderDialog* OrderDialogTest::Form(qint64 kind, const QString& name)
{
    // A second call within a test replaces the form but keeps the database and the messages
    // gathered so far. Count messages from a remembered number, or clear them, when using several
    // forms.
    delete form_;
    form_ = new OrderDialog(kind, name, db_, options_, *dialogs_);
    form_->LoadNew();
    // The form has to be shown and active, because the tests look at visibility and keyboard
    // focus.
    ui_test::ShowActive(form_);
    return form_;
}

QStringList OrderDialogTest::Stored(qint64 id, const QStringList& columns)
{
    QStringList parts;
    // Each column becomes its SQLite type and its value, such as "real:1234.5" or "text:123". NULL
    // gives "null:", which keeps it apart from an empty text, "text:", and from "integer:0".
    for (const QString& c : columns)
        parts << QStringLiteral("typeof(%1)||':'||ifnull(%1,'')").arg(c);
    // Column names cannot be bound as parameters, so they are put into the text; only the id is
    // bound.
    Statement q = db_.Prepare("SELECT " + parts.join(',') + " FROM nalozi WHERE id=:id");
    q.Bind(":id", id);
    QStringList values;
    // An id without a row gives an empty list, which differs from any expected list of columns.
    if (q.Next())
        for (int i = 0; i < columns.size(); ++i)
            values << q.Text(i);
    return values;
}

void OrderDialogTest::labelsFollowTheKind()
{
    // Kind 2 has one account, labelled as the recipient's, and no second pair of fields. The third
    // name is written in small letters to show that the caption turns it into capitals.
    const struct {
        qint64 kind;
        const char* name;
        const char* caption;
        const char* payerTitle;
        const char* recipientTitle;
        const char* payerAccount;
        const char* debitReference;
        bool secondPair;
        const char* code;
    } cases[] = {
        {1, "NALOG ZA PRENOS", "\"NALOG ZA PRENOS\"", "dužnik - nalogodavac",
         "poverilac - primalac", "račun dužnika - nalogodavca", "poziv na broj (zaduženje)", true,
         "221"},
        {2, "NALOG ZA UPLATU", "\"NALOG ZA UPLATU\"", "platilac", "primalac", "račun primaoca",
         "poziv na broj (odobrenje)", false, "189"},
        {3, "Nalog za naplatu", "\"NALOG ZA NAPLATU\"", "dužnik - nalogodavac",
         "poverilac - primalac", "račun dužnika - nalogodavca", "poziv na broj (zaduženje)", true,
         "221"},
    };
    for (const auto& c : cases) {
        Form(c.kind, QString::fromUtf8(c.name));
        QCOMPARE(form_->windowTitle(), QString::fromUtf8(c.caption));
        QCOMPARE(Find<QGroupBox>(*form_, "l1")->title(), QString::fromUtf8(c.payerTitle));
        QCOMPARE(Find<QGroupBox>(*form_, "l2")->title(), QStringLiteral("svrha uplate"));
        QCOMPARE(Find<QGroupBox>(*form_, "l3")->title(), QString::fromUtf8(c.recipientTitle));
        QCOMPARE(Find<QLabel>(*form_, "Label_rn_1")->text(), QString::fromUtf8(c.payerAccount));
        QCOMPARE(Find<QLabel>(*form_, "Label_poz_1")->text(), QString::fromUtf8(c.debitReference));
        // isVisible() needs a shown parent, which Form() provides. The same flag covers the second
        // account, its model and reference, and the urgent box below.
        for (const char* name : {"rn_2", "mod_2", "poz_2"})
            QCOMPARE(Line(name)->isVisible(), c.secondPair);
        QCOMPARE(Find<QCheckBox>(*form_, "hitno")->isVisible(), c.secondPair);
        QCOMPARE(Line("sifra")->text(), QString::fromUtf8(c.code));
        QCOMPARE(Line("valuta")->text(), QStringLiteral("RSD"));
        QCOMPARE(Line("mod_1")->text(), QString());
        // displayText() shows the mask with its placeholders, so an untouched date can be told
        // from a missing mask.
        QCOMPARE(Line("datum")->displayText(), QStringLiteral("__ . __ . ____"));
        QCOMPARE(form_->focusWidget(), Line("pl1"));
    }
}

void OrderDialogTest::checksOnOkInTheirOrder()
{
    // With this off, payer and recipient are required too, so the whole chain of checks can be
    // walked. paymentSlipStoresNoSecondPair covers the permissive setting.
    options_.BlankoNalog = false;
    Form(1, "NALOG ZA PRENOS");
    auto* amount = Line("iznos");
    const auto expectRefusal = [this](const char* text, QWidget* focus) {
        // The count must grow by exactly one for each click: the first failed check ends the
        // round, and later faults are not reported along with it.
        const int before = dialogs_->messages.size();
        ClickOk();
        QCOMPARE(dialogs_->messages.size(), before + 1);
        QCOMPARE(dialogs_->messages.last().icon, UserDialogs::Icon::Warning);
        QCOMPARE(dialogs_->messages.last().caption, QStringLiteral("Greška"));
        QCOMPARE(dialogs_->messages.last().text, QString::fromUtf8(text));
        // The focus goes to the field that has to be corrected, and the form stays open with its
        // content.
        QCOMPARE(form_->focusWidget(), focus);
        QVERIFY(form_->isVisible());
    };
    const auto type = [](QWidget* field, const QString& text) {
        field->setFocus();
        ui_test::Type(field, text);
    };

    expectRefusal("Niste uneli podatke nalogodavca!", Line("pl1"));
    type(Line("pl2"), " "); // a blank counts as content
    expectRefusal("Niste naveli svrhu uplate!", Line("sv1"));
    // Any of the three lines will do: here the purpose stands in the third, above the recipient in
    // the second.
    type(Line("sv3"), "Zakup");
    expectRefusal("Niste uneli podatke primaoca!", Line("pr1"));
    type(Line("pr2"), "Ulica 2");
    amount->selectAll();
    type(amount, "-5");
    expectRefusal("Iznos mora biti veći od nule!", amount);
    amount->selectAll();
    // A number of sixteen digits is refused with another message than the negative one, so the two
    // limits are told apart.
    type(amount, "1000000000000000");
    expectRefusal("Iznos mora biti nenegativan broj sa najviše dve decimale.", amount);
    amount->selectAll();
    type(amount, "1234.5");
    expectRefusal("Niste naveli račun nalogodavca!", Line("rn_1"));
    // The control digits are wrong, but account checking is still off, so the next click gets past
    // this field. The number is kept for the check further down.
    type(Line("rn_1"), "160-12345-96");
    // A filled model makes the reference required. Without a model the reference may stay empty,
    // as the orders saved through FillAllButAmount() show.
    type(Line("mod_1"), "97");
    expectRefusal("Morate navesti poziv na broj zaduženja!", Line("poz_1"));
    type(Line("poz_1"), "20-12346"); // model 97 control digits are not checked here
    expectRefusal("Niste naveli račun primaoca!", Line("rn_2"));
    type(Line("rn_2"), "205 1 85");
    type(Line("mod_2"), "5");
    expectRefusal("Morate navesti poziv na broj odobrenja!", Line("poz_2"));
    type(Line("poz_2"), "123");

    // The open form picks up the option at the next click. The required fields are all filled by
    // now, so the account check is what stops the order.
    options_.AutoKorekcijaRN = true;
    ClickOk();
    QCOMPARE(dialogs_->messages.last().caption, QString::fromUtf8("Provera tekućeg računa"));
    QCOMPARE(dialogs_->messages.last().text,
             QString::fromUtf8("račun dužnika - nalogodavca: Kontrolni broj tekućeg računa nije "
                               "ispravan. Proverite ceo broj računa."));
    QCOMPARE(form_->focusWidget(), Line("rn_1"));
    // The whole refused account is selected, so typing replaces it.
    QCOMPARE(Line("rn_1")->selectedText(), QStringLiteral("160-12345-96"));
    Line("rn_1")->setText("160-12345-95");
    // The first account now passes and is rewritten with its middle part filled to 13 digits,
    // 12345 becoming 0000000012345. The second is refused because of the blanks between its parts.
    ClickOk();
    QCOMPARE(dialogs_->messages.last().text,
             QString::fromUtf8("račun poverioca - primaoca: Račun mora imati oblik 3 cifre banke, "
                               "1 do 13 cifara partije i 2 kontrolne cifre."));
    QCOMPARE(form_->focusWidget(), Line("rn_2"));
    QCOMPARE(Line("rn_1")->text(), QStringLiteral("160-0000000012345-95"));
    Line("rn_2")->setText("205-1-85");
    // The input mask spreads the eight digits over day, month and year, giving 31 May 2024.
    Line("datum")->setText("31052024");
    const int before = dialogs_->messages.size();
    ClickOk();
    QCOMPARE(dialogs_->messages.size(), before);
    QCOMPARE(form_->result(), int(QDialog::Accepted));

    const qint64 id = form_->SavedOrder().id;
    QCOMPARE(id, 1);
    // The three lines of a box are stored in one text, each closed by a line break even when
    // empty. The date is the Julian day of midnight, 2460461.5 for 31 May 2024, and the empty
    // value date is stored as NULL.
    QCOMPARE(Stored(id, {"platilac", "opis", "primalac", "iznos", "rn_pl", "mod_1", "poz_1",
                         "rn_pr", "mod_2", "poz_2", "sif_pl", "datum", "d_valute", "id_statusa"}),
             QStringList({"text:\r\n \r\n\r\n", "text:\r\n\r\nZakup\r\n",
                          "text:\r\nUlica 2\r\n\r\n", "real:1234.5", "text:160-0000000012345-95",
                          "integer:97", "text:20-12346", "text:205-0000000000001-85", "integer:5",
                          "text:123", "integer:221", "real:2460461.5", "null:", "integer:1"}));
}

// Fills everything an order needs except the amount.
void OrderDialogTest::FillAllButAmount()
{
    // setText puts the values in without moving the focus, so no check on leaving a field takes
    // part. The models stay empty, which is why no reference is needed.
    Line("pl1")->setText("Firma");
    Line("sv1")->setText("Zakup");
    Line("pr1")->setText("Primalac");
    Line("rn_1")->setText("160-12345-95");
    Line("rn_2")->setText("205-1-85");
}

void OrderDialogTest::amountIsStoredAsTyped()
{
    // Point and comma are both read as either separator. With two different ones the last is the
    // decimal one, so 1,234.56 and 1.234,56 are the same amount. A single one followed by one or
    // two digits is decimal, and blanks are dropped.
    const struct {
        const char* typed;
        const char* stored;
        const char* shown; // what the field shows once it is left
    } cases[] = {
        {"1.500,50", "real:1500.5", "1.500,50"},
        {"12.345,67", "real:12345.67", "12.345,67"},
        {"1500,50", "real:1500.5", "1.500,50"},
        {"1500.50", "real:1500.5", "1.500,50"},
        {"0,5", "real:0.5", "0,50"},
        {"1,234.56", "real:1234.56", "1.234,56"},
        {" 1 234,56 ", "real:1234.56", "1.234,56"},
        {"999.999.999.999,99", "real:999999999999.99", "999.999.999.999,99"},
    };
    // The table starts empty and each case saves one order, so the ids run 1, 2, 3 and so on. An
    // extra or a missing write would shift them.
    qint64 expectedId = 0;
    for (const auto& c : cases) {
        Form(1, "NALOG ZA PRENOS");
        FillAllButAmount();
        QLineEdit* amount = Line("iznos");
        QCOMPARE(amount->text(), QStringLiteral("0,00"));
        amount->setFocus();
        amount->selectAll();
        ui_test::Type(amount, QString::fromUtf8(c.typed));
        // Leaving the field is what rewrites the typed text with points between thousands and two
        // decimals, so 1500.50 becomes 1.500,50.
        QTest::keyClick(amount, Qt::Key_Tab);
        QCOMPARE(amount->text(), QString::fromUtf8(c.shown));
        // The whole amount is in view, not only its last digits.
        QVERIFY(amount->fontMetrics().horizontalAdvance(amount->text()) < amount->width() - 8);
        ClickOk();
        // The list is not cleared between cases, so it must have stayed empty since the start of
        // the test.
        QVERIFY2(dialogs_->messages.isEmpty(), c.typed);
        QCOMPARE(form_->result(), int(QDialog::Accepted));
        QCOMPARE(form_->SavedOrder().id, ++expectedId);
        QCOMPARE(Stored(expectedId, {"iznos"}), QStringList{QString::fromUtf8(c.stored)});
    }

    // The stored amount comes back "#,0.00" and is saved again unchanged.
    delete form_;
    // Form() would load an empty order, so the form is built by hand here and filled from a stored
    // row.
    form_ = new OrderDialog(1, "NALOG ZA PRENOS", db_, options_, *dialogs_);
    // Order 2 comes from the second case, 12.345,67. The row is known to exist, so the result is
    // dereferenced directly.
    form_->LoadOrder(*FindOrderRow(db_, 2));
    ui_test::ShowActive(form_);
    QCOMPARE(Line("iznos")->text(), QStringLiteral("12.345,67"));
    ClickOk();
    QCOMPARE(Stored(2, {"iznos"}), QStringList{"real:12345.67"});
}

void OrderDialogTest::refusedAmountWritesNothing()
{
    // A single separator followed by three digits could mean thousands or decimals, so 1.500 is
    // refused instead of guessed. In 1.50.0,00 the groups between the points do not have three
    // digits.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"1.500", "Iznos mora imati jednu ili dve cifre iza decimalnog separatora."},
        {"12,345", "Iznos mora imati jednu ili dve cifre iza decimalnog separatora."},
        {"1.50.0,00", "Grupe hiljada u iznosu nisu ispravne."},
        {"abc", "Iznos sadrži nedozvoljene znakove."},
        {"12 EUR", "Iznos sadrži nedozvoljene znakove."},
        {"-5", "Iznos mora biti veći od nule!"},
    };
    for (const auto& c : cases) {
        Form(1, "NALOG ZA PRENOS");
        FillAllButAmount();
        QLineEdit* amount = Line("iznos");
        amount->setFocus();
        amount->selectAll();
        ui_test::Type(amount, QString::fromUtf8(c.typed));
        QTest::keyClick(amount, Qt::Key_Tab); // leaving the field keeps a refused text
        QCOMPARE(amount->text(), QString::fromUtf8(c.typed));
        // Cleared after the field has been left, so the one message counted below comes from OK.
        dialogs_->messages.clear();
        ClickOk();
        QCOMPARE(dialogs_->messages.size(), 1);
        QCOMPARE(dialogs_->messages.last().icon, UserDialogs::Icon::Warning);
        QCOMPARE(dialogs_->messages.last().caption, QStringLiteral("Greška"));
        QCOMPARE(dialogs_->messages.last().text, QString::fromUtf8(c.message));
        QCOMPARE(form_->focusWidget(), amount);
        QCOMPARE(amount->selectedText(), QString::fromUtf8(c.typed));
        QVERIFY(form_->isVisible());
        // Rejected is also the result of a dialog that has not been closed, so together with the
        // visible form this shows that OK did not accept it.
        QCOMPARE(form_->result(), int(QDialog::Rejected));
    }
    // The table is read once after all refused cases, so a single write by any of them would show.
    Statement count = db_.Prepare("SELECT count(*) FROM nalozi");
    QVERIFY(count.Next());
    QCOMPARE(count.Integer(0), 0);
}

void OrderDialogTest::accountIsCheckedOnLeavingItsField()
{
    options_.AutoKorekcijaRN = true;
    Form(1, "NALOG ZA PRENOS");
    Line("pl1")->setText("Firma");
    QLineEdit* payerAccount = Line("rn_1");
    payerAccount->setFocus();
    ui_test::Type(payerAccount, "160-12345-96");
    // Leaving the field gives the warning but lets the focus go on to the model, so the user can
    // fill in the rest first. On OK the same fault holds the order back and returns the focus to
    // the account.
    QTest::keyClick(payerAccount, Qt::Key_Tab);
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages.last().caption, QString::fromUtf8("Provera tekućeg računa"));
    QCOMPARE(form_->focusWidget(), Line("mod_1")); // the focus is not taken back

    payerAccount->setFocus();
    // Without dashes the first three digits are the bank and the last two the control digits.
    // 1601234595 splits into 160, 12345 and 95, and the middle part is filled to 13 digits.
    payerAccount->setText("1601234595");
    // Enter leaves the field as Tab does and triggers the same check. A correct account brings no
    // message, so the count stays at one.
    QTest::keyClick(payerAccount, Qt::Key_Return);
    QCOMPARE(form_->focusWidget(), Line("mod_1"));
    QCOMPARE(payerAccount->text(), QStringLiteral("160-0000000012345-95"));
    QCOMPARE(dialogs_->messages.size(), 1);

    // Without the option any text stays as typed.
    options_.AutoKorekcijaRN = false;
    payerAccount->setFocus();
    payerAccount->setText("nije racun");
    QTest::keyClick(payerAccount, Qt::Key_Tab);
    QCOMPARE(payerAccount->text(), QStringLiteral("nije racun"));
    QCOMPARE(dialogs_->messages.size(), 1);
}

void OrderDialogTest::paymentSlipStoresNoSecondPair()
{
    Form(2, "NALOG ZA UPLATU"); // BlankoNalog allows no payer and no recipient
    // With no payer and no recipient entered, the first message is already the one about the
    // purpose.
    ClickOk();
    QCOMPARE(dialogs_->messages.last().text, QStringLiteral("Niste naveli svrhu uplate!"));
    Line("sv1")->setText("Uplata");
    ClickOk();
    QCOMPARE(dialogs_->messages.last().text, QString::fromUtf8("Niste naveli račun nalogodavca!"));
    Line("pl1")->setText(QString::fromUtf8("Đorđe"));
    Line("rn_1")->setText("840-0000000001234-56");
    // A reference is accepted without a model. The model is then stored as 0, as the expected
    // values below show.
    Line("poz_1")->setText("97 11");
    ClickOk();
    QCOMPARE(form_->result(), int(QDialog::Accepted));
    // A payment slip stores NULL in the second model, reference and account, because it has no
    // such fields. A transfer order with these left empty stores 0 and an empty text instead, as
    // editKeepsThreeLinesAndRewritesFields shows.
    QCOMPARE(Stored(form_->SavedOrder().id, {"id_vrste", "platilac", "primalac", "sif_pl", "rn_pl",
                                             "mod_1", "poz_1", "mod_2", "poz_2", "rn_pr", "hitno"}),
             QStringList({"integer:2", QString::fromUtf8("text:Đorđe\r\n\r\n\r\n"),
                          "text:\r\n\r\n\r\n", "integer:189", "text:840-0000000001234-56",
                          "integer:0", "text:97 11", "null:", "null:", "null:", "integer:0"}));
}

void OrderDialogTest::defaultCodeAndEmptiedCode()
{
    // Saves the open form with only the fields it still needs and returns the stored code with its
    // type. The amount is left at 0,00. value(0) gives an empty text if no row was found, so the
    // comparison fails without a crash.
    const auto save = [this] {
        Line("sv1")->setText("Svrha");
        Line("rn_1")->setText("160-1-1");
        Line("rn_2")->setText("160-1-2");
        ClickOk();
        return Stored(form_->SavedOrder().id, {"sif_pl"}).value(0);
    };
    // A default that is not a number leaves the field empty and is stored as 0 when the user does
    // not touch the field.
    options_.sifPlPrenos = "abc";
    Form(1, "NALOG ZA PRENOS");
    QCOMPARE(Line("sifra")->text(), QString());
    QCOMPARE(save(), QStringLiteral("integer:0"));

    options_.sifPlPrenos = "221";
    Form(1, "NALOG ZA PRENOS");
    QLineEdit* code = Line("sifra");
    // Here the field had a valid code and the user emptied it, which is stored as NULL. The field
    // looks the same in both cases, but the stored value differs, so keep the two apart when
    // changing how the code is saved.
    code->selectAll();
    QTest::keyClick(code, Qt::Key_Backspace);
    QCOMPARE(save(), QStringLiteral("null:"));
}

void OrderDialogTest::editKeepsThreeLinesAndRewritesFields()
{
    // Four payer lines, no models, code 0 and the date as a day count (31 May 2024).
    test::InsertStoredOrders(
        db_,
        {OrderField::Kind, OrderField::Payer, OrderField::Recipient, OrderField::PaymentCode,
         OrderField::Purpose, OrderField::Currency, OrderField::Amount, OrderField::DebitModel,
         OrderField::DebitReference, OrderField::PayerAccount, OrderField::CreditModel,
         OrderField::CreditReference, OrderField::RecipientAccount, OrderField::Place,
         OrderField::IssueDate, OrderField::ValueDate, OrderField::Urgent},
        {{1, "A\r\nB\r\nC\r\nD\r\n", "P", 0, "Opis", "EUR", 10.125, QVariant(), "x", "160-1-1",
          QVariant(), QVariant(), "160-1-2", "Niš", 45443, QVariant(), 1}});
    delete form_;
    form_ = new OrderDialog(1, "NALOG ZA PRENOS", db_, options_, *dialogs_);
    // Loading turns the stored row into what the fields can show: three payer lines out of four,
    // an empty code for 0, 10,13 for 10.125, and 31 May 2024 for the day count 45443.
    form_->LoadOrder(*FindOrderRow(db_, 1));
    ui_test::ShowActive(form_);
    QCOMPARE(Line("pl3")->text(), QStringLiteral("C"));
    QCOMPARE(Line("pr1")->text(), QStringLiteral("P"));
    QCOMPARE(Line("sifra")->text(), QString());
    QCOMPARE(Line("datum")->text(), QStringLiteral("31 . 05 . 2024"));
    QCOMPARE(Line("iznos")->text(), QStringLiteral("10,13"));
    QVERIFY(Find<QCheckBox>(*form_, "hitno")->isChecked());
    // OK is pressed without any change, so each difference between the stored rows comes from
    // loading and saving alone.
    ClickOk();
    QCOMPARE(form_->result(), int(QDialog::Accepted));
    QVERIFY(!form_->IsNew());
    // Saving rewrites the row in the form's own shape. The fourth payer line is gone, code 0
    // becomes NULL, empty models become 0, the missing reference becomes an empty text, and the
    // day count becomes the Julian day 2460461.5.
    QCOMPARE(
        Stored(1, {"platilac", "sif_pl", "mod_1", "mod_2", "poz_2", "iznos", "datum", "valuta"}),
        QStringList({"text:A\r\nB\r\nC\r\n", "null:", "integer:0", "integer:0",
                     "text:", "real:10.13", "real:2460461.5", "text:EUR"}));
}

// zornik-cli (or another window) deletes the order while its form is open: OK says so, the order
// stays deleted and as it was, and the form keeps what was typed.
void OrderDialogTest::orderDeletedMeanwhileIsNotOverwritten()
{
    test::InsertStoredOrder(db_, {{OrderField::Kind, 1},
                                  {OrderField::Payer, "A"},
                                  {OrderField::Recipient, "P"},
                                  {OrderField::PaymentCode, 221},
                                  {OrderField::Purpose, "Opis"},
                                  {OrderField::Currency, "RSD"},
                                  {OrderField::Amount, 10},
                                  {OrderField::PayerAccount, "160-1-1"},
                                  {OrderField::RecipientAccount, "160-1-2"},
                                  {OrderField::Place, "Niš"}});
    delete form_;
    form_ = new OrderDialog(1, "NALOG ZA PRENOS", db_, options_, *dialogs_);
    form_->LoadOrder(*FindOrderRow(db_, 1));
    ui_test::ShowActive(form_);
    // The order is only marked as deleted, so its row stays and can be compared afterwards. This
    // happens after the form has loaded it, which is the order of events being tested.
    db_.ExecuteScript("UPDATE nalozi SET obrisan=1 WHERE id=1");
    // The amount is changed so that an overwrite would show in the row.
    Line("iznos")->setText(QStringLiteral("2.500,00"));
    ClickOk();
    QVERIFY(form_->isVisible());
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages.first().text,
             QString::fromUtf8("Nalog 1 je u međuvremenu obrisan; izmene nisu sačuvane."));
    QCOMPARE(Line("iznos")->text(), QStringLiteral("2.500,00"));
    // Both columns matter: the old amount proves that the edit was not written, and the mark
    // proves that the order was not brought back.
    QCOMPARE(Stored(1, {"iznos", "obrisan"}), QStringList({"real:10.0", "integer:1"}));
}

void OrderDialogTest::dateFieldsPickFromACalendar()
{
    // The system's Serbian may be Cyrillic; the calendar still names months in Latin script.
    QLocale::setDefault(QLocale(QStringLiteral("sr_RS")));
    // The form is built after the locale is changed, because widgets take the default locale when
    // they are created.
    Form(1, "NALOG ZA PRENOS");
    for (const char* name : {"datum", "d_valuta"}) {
        QLineEdit* field = Line(name);
        // The calendar is created as a child of the field when its action is triggered, so it can
        // be looked up only afterwards.
        field->findChild<QAction*>(QStringLiteral("Kalendar"))->trigger();
        auto* calendar = field->findChild<QCalendarWidget*>(QStringLiteral("KalendarPolja"));
        QVERIFY(calendar && calendar->isVisible());
        calendar->setSelectedDate(QDate(2024, 1, 31));
        QCOMPARE(
            calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text(),
            QStringLiteral("januar"));
        auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        // Row 0 of Qt's calendar view holds the day names and column 0 the week numbers, so this
        // cell is the first day of the week, Monday.
        QCOMPARE(days->model()->index(0, 1).data().toString(), QStringLiteral("pon"));
        // Enter in the day grid confirms the selected day, which writes it into the field and
        // closes the calendar.
        QTest::keyClick(days, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("31 . 01 . 2024"));
        // The calendar may be removed a little later by the event loop, so the check is repeated
        // until it is gone.
        QTRY_VERIFY(!field->findChild<QCalendarWidget*>(QStringLiteral("KalendarPolja")));
    }
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow.
    ui_test::UseSerbianLocale();
    FillAllButAmount();
    ClickOk();
    // Both fields were given 31 January 2024, whose midnight is Julian day 2460340.5. The field
    // d_valuta is stored in the column d_valute.
    QCOMPARE(Stored(form_->SavedOrder().id, {"datum", "d_valute"}),
             QStringList({"real:2460340.5", "real:2460340.5"}));
}

void OrderDialogTest::keysMoveAndOpenLookups()
{
    // Without a default code the code field starts empty, which the code lookup further down
    // depends on.
    options_.sifPlPrenos = "";
    Form(1, "NALOG ZA PRENOS");
    // Enter in the amount only moves on: a lookup opening here would be caught and counted.
    bool opened = false;
    ui_test::OnNextModal(
        [&opened](QDialog* d) {
            opened = true;
            d->reject();
        },
        nullptr, 3);
    auto* amount = Line("iznos");
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_Return);
    // The wait runs the event loop, so a lookup opened with a delay would still reach the handler
    // before the check.
    QTest::qWait(20);
    QVERIFY(!opened);
    QCOMPARE(form_->focusWidget(), Line("rn_1"));

    // Enter in mesto with no payer moves on and opens the payer lookup.
    QString caption;
    ui_test::OnNextModal(
        [](QDialog* d) {
            auto* filter = Find<QLineEdit>(*d, "FilterText");
            ui_test::Type(filter, "mlek");
            // The first Enter moves from the filter to the list and the second takes the selected
            // row, so the lookup is used by keyboard alone.
            QTest::keyClick(filter, Qt::Key_Return);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        },
        &caption);
    Line("mesto")->setFocus();
    QTest::keyClick(Line("mesto"), Qt::Key_Return);
    QCOMPARE(caption, QString::fromUtf8("PRETAGA DUŽNIKA"));
    // The focus lands on the date although the lookup opened in between, so moving on and choosing
    // a payer do not disturb each other.
    QCOMPARE(form_->focusWidget(), Line("datum"));
    QCOMPARE(Line("pl1")->text(), QString::fromUtf8("Mlekara Šabac d.o.o."));
    QCOMPARE(Line("pl2")->text(), QString::fromUtf8("Kneza Miloša 1"));
    // The third line joins postal code and town. The client without a postal code, used below,
    // gives the town alone.
    QCOMPARE(Line("pl3")->text(), QString::fromUtf8("15000 Šabac"));
    QCOMPARE(Line("rn_1")->text(), QStringLiteral("160-12345-95"));
    // Up goes back one field, the reverse of what Enter did.
    QTest::keyClick(Line("datum"), Qt::Key_Up);
    QCOMPARE(form_->focusWidget(), Line("mesto"));

    // A release alone, left from the Insert that opened the form in the order list, opens
    // nothing; Insert pressed and released in the recipient box opens the recipient lookup.
    Line("pr2")->setFocus();
    QString lookupCaption;
    ui_test::OnNextModal([](QDialog* d) { d->reject(); }, &lookupCaption);
    QTest::keyRelease(Line("pr2"), Qt::Key_Insert);
    // The rounds of events give a lookup time to appear if the release had opened one. The caption
    // staying empty shows that none did.
    for (int round = 0; round < 60; ++round)
        QCoreApplication::processEvents();
    QCOMPARE(lookupCaption, QString());
    ui_test::OnNextModal(
        [](QDialog* d) {
            ui_test::Type(Find<QLineEdit>(*d, "FilterText"), QString::fromUtf8("petrović"));
            Find<QPushButton>(*d, "BitBtn1")->click();
        },
        &caption);
    // keyClick sends both press and release, which is what the lookup waits for. The filter text
    // is in small letters and still finds "Petrović Marko".
    QTest::keyClick(Line("pr2"), Qt::Key_Insert);
    QCOMPARE(caption, QStringLiteral("PRETAGA POVERIOCA"));
    QCOMPARE(Line("pr1")->text(), QString::fromUtf8("Petrović Marko"));
    QCOMPARE(Line("pr3")->text(), QStringLiteral("Beograd"));
    QCOMPARE(Line("rn_2")->text(), QStringLiteral("205-1-85"));

    // Entering the empty code field opens the code lookup with the transfer order's codes.
    QStringList codes;
    ui_test::OnNextModal(
        [&codes](QDialog* d) {
            auto* lookup = static_cast<LookupDialog*>(d);
            // The texts are read before anything is typed in the filter, so they show the full
            // offer: for a transfer order only the two codes starting with 2 out of the four in
            // the register.
            codes = lookup->VisibleTexts();
            ui_test::Type(Find<QLineEdit>(*d, "FilterText"), "289");
            QTest::keyClick(Find<QLineEdit>(*d, "FilterText"), Qt::Key_Return);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        },
        &caption);
    QVERIFY(ui_test::ShowActive(form_)); // the window manager's part after a dialog closes
    Line("pr3")->setFocus();
    // Tab from pr3 enters the code field, and entering it while it is empty opens the lookup. The
    // focus stays in that field once a code is chosen.
    QTest::keyClick(Line("pr3"), Qt::Key_Tab);
    QCOMPARE(caption, QString::fromUtf8("PRETAGA ŠIFRE PLAĆANJA"));
    QCOMPARE(codes, QStringList({"221 - Promet robe", QString::fromUtf8("289 - Građani")}));
    QCOMPARE(Line("sifra")->text(), QStringLiteral("289"));
    QCOMPARE(form_->focusWidget(), Line("sifra"));

    // Enter in an empty pr1 opens the recipient lookup; cancelling it changes nothing.
    Line("pr1")->clear();
    // Emptied so that a caption left from an earlier lookup cannot satisfy the comparison.
    caption.clear();
    QVERIFY(ui_test::ShowActive(form_));
    ui_test::OnNextModal([](QDialog* d) { d->reject(); }, &caption);
    Line("pr1")->setFocus();
    QTest::keyClick(Line("pr1"), Qt::Key_Return);
    QCOMPARE(caption, QStringLiteral("PRETAGA POVERIOCA"));
    QCOMPARE(Line("pr1")->text(), QString());
    // The focus moves on even after a cancelled lookup, so the user is not held in the empty
    // field.
    QCOMPARE(form_->focusWidget(), Line("pr2"));
}

void OrderDialogTest::lookupsOfAPaymentSlip()
{
    Form(2, "NALOG ZA UPLATU");
    // This marker shows which of the two lookups writes the account.
    Line("rn_1")->setText("unchanged");
    // With no filter typed the button takes the first client in the list.
    ui_test::OnNextModal([](QDialog* d) { Find<QPushButton>(*d, "BitBtn1")->click(); });
    form_->PayerLookup();
    QCOMPARE(Line("pl1")->text(), QString::fromUtf8("Mlekara Šabac d.o.o."));
    // The account on a payment slip is the recipient's, so choosing a payer fills the name but
    // leaves the account alone. The recipient lookup below is the one that replaces the marker.
    QCOMPARE(Line("rn_1")->text(), QStringLiteral("unchanged"));
    ui_test::OnNextModal([](QDialog* d) { Find<QPushButton>(*d, "BitBtn1")->click(); });
    form_->RecipientLookup();
    QCOMPARE(Line("rn_1")->text(), QStringLiteral("160-12345-95"));
    QStringList codes;
    ui_test::OnNextModal([&codes](QDialog* d) {
        codes = static_cast<LookupDialog*>(d)->VisibleTexts();
        d->reject();
    });
    form_->CodeLookup();
    // A payment slip is offered the codes starting with 1. The lookup was cancelled, so the
    // default code 189 stays in the field.
    QCOMPARE(codes, QStringList({"121 - Finalna", "189 - Ostale"}));
    QCOMPARE(Line("sifra")->text(), QStringLiteral("189"));
}

QTEST_MAIN(OrderDialogTest)
#include "OrderDialogTest.moc"
