/*
 * Shows one payment order as a form whose labels and visible fields depend on the order's kind.
 * The constructor builds the widgets before labelling them, since LabelForKind works on the boxes
 * and labels BuildForm creates. One of the load methods then fills the fields and sets isNew_ and
 * saved_, which keep the order's origin apart from the edited text. An event filter turns Enter,
 * the arrows, Insert and entry into the payment code into focus moves and lookups. Partner and
 * code lookups share lookupOpen_, so one cannot open on top of the other.
 */
#include "ui/orders/OrderDialog.h"

#include "ui/app/WidgetHelpers.h"

#include "core/data/Options.h"
#include "core/domain/OrderKindStatus.h"
#include "core/orders/OrderLookups.h"
#include "core/orders/ThreeLineText.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/AmountEdit.h"
#include "ui/orders/DateField.h"
#include "ui/orders/WholeNumberEdit.h"
#include "ui/registers/LookupDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>
#include <utility>

namespace {

// Qt reports the main Enter key as Key_Return and the one on the numeric keypad as Key_Enter; both
// must count.
bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

OrderDialog::OrderDialog(qint64 kindId, const QString& kindName, Database& db,
                         const Options& options, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), kindId_(kindId), kindName_(kindName), db_(db), options_(options),
      dialogs_(dialogs)
{
    setObjectName(QStringLiteral("AddNalogPrenos"));
    BuildForm();
    LabelForKind();
    // The signal reports focus changes of the whole application, so the slot is also called for
    // widgets outside this form. It is connected last, when the fields it may be told about exist.
    connect(qApp, &QApplication::focusChanged, this, &OrderDialog::AccountFieldLeft);
}

// Most widgets start without a parent; they get one when their layouts are joined to the layout
// installed on the dialog near the end. A widget left out of the layouts would be neither shown
// nor deleted with the form.
void OrderDialog::BuildForm()
{
    const auto line = [this](const char* name) {
        auto* edit = Named(new QLineEdit, name);
        // QLineEdit's default limit of 32767 characters would cut longer stored text as soon as it
        // is loaded; the largest int lifts it.
        edit->setMaxLength(std::numeric_limits<int>::max());
        return edit;
    };
    const auto box = [](const char* name, QLineEdit* a, QLineEdit* b, QLineEdit* c) {
        auto* group = Named(new QGroupBox, name);
        auto* layout = new QVBoxLayout(group);
        layout->setSpacing(2);
        for (QLineEdit* edit : {a, b, c})
            layout->addWidget(edit);
        return group;
    };
    const auto lookupButton = [this](const char* name) {
        auto* button = Named(new QToolButton, name);
        button->setIcon(ProgramIcon("search"));
        // A click on the button leaves the focus in the field, so opening a lookup does not by
        // itself count as leaving an account field.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    // A field with its label above it; the label is kept for the account check's message.
    const auto labelled = [this](QWidget* field) {
        auto* cell = new QWidget;
        auto* layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        auto* label = new QLabel;
        // The label's name follows from the field's: rn_1 gets Label_rn_1.
        label->setObjectName(QStringLiteral("Label_") + field->objectName());
        layout->addWidget(label);
        layout->addWidget(field);
        // Keyed by the field itself. Each labels_[...] access later on needs a field that went
        // through this function; for another one the map would hand back a null label.
        labels_.insert(field, label);
        return cell;
    };

    payerLine1_ = line("pl1");
    payerLine2_ = line("pl2");
    payerLine3_ = line("pl3");
    purposeLine1_ = line("sv1");
    purposeLine2_ = line("sv2");
    purposeLine3_ = line("sv3");
    recipientLine1_ = line("pr1");
    recipientLine2_ = line("pr2");
    recipientLine3_ = line("pr3");
    paymentCode_ = Named(new WholeNumberEdit, "sifra");
    paymentCode_->setAlignment(Qt::AlignCenter);
    currency_ = line("valuta");
    currency_->setAlignment(Qt::AlignCenter);
    amount_ = Named(new AmountEdit, "iznos");
    payerAccount_ = line("rn_1");
    debitModel_ = Named(new WholeNumberEdit, "mod_1");
    debitModel_->setAlignment(Qt::AlignCenter);
    debitReference_ = line("poz_1");
    recipientAccount_ = line("rn_2");
    creditModel_ = Named(new WholeNumberEdit, "mod_2");
    creditModel_->setAlignment(Qt::AlignCenter);
    creditReference_ = line("poz_2");
    place_ = line("mesto");
    date_ = Named(new DateField, "datum");
    valueDate_ = Named(new DateField, "d_valuta");
    urgent_ = Named(new QCheckBox(QStringLiteral("hitno")), "hitno");

    payerBox_ = box("l1", payerLine1_, payerLine2_, payerLine3_);
    purposeBox_ = box("l2", purposeLine1_, purposeLine2_, purposeLine3_);
    recipientBox_ = box("l3", recipientLine1_, recipientLine2_, recipientLine3_);
    // Names, addresses and purposes of about forty characters stay in view.
    const int lineWidth = fontMetrics().averageCharWidth() * 40;
    for (QGroupBox* group : {payerBox_, purposeBox_, recipientBox_})
        group->setMinimumWidth(lineWidth);
    payerButton_ = lookupButton("LookupPlatilac");
    recipientButton_ = lookupButton("LookupPrimalac");
    codeButton_ = lookupButton("LookupSifra");

    auto* left = new QGridLayout;
    left->addWidget(payerBox_, 0, 0);
    left->addWidget(payerButton_, 0, 1, Qt::AlignTop);
    left->addWidget(purposeBox_, 1, 0);
    left->addWidget(recipientBox_, 2, 0);
    left->addWidget(recipientButton_, 2, 1, Qt::AlignTop);

    auto* codeRow = new QHBoxLayout;
    auto* codeCell = new QHBoxLayout;
    codeCell->addWidget(labelled(paymentCode_));
    codeCell->addWidget(codeButton_, 0, Qt::AlignBottom);
    codeRow->addLayout(codeCell);
    codeRow->addWidget(labelled(currency_));
    codeRow->addWidget(labelled(amount_), 2);
    // The largest amount is read whole; code and currency need only a few characters.
    const QFontMetrics metrics = fontMetrics();
    // The widths are measured from sample texts in the form's current font, plus 16 pixels, so
    // they follow a change of font size.
    amount_->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("999.999.999.999,99")) + 16);
    paymentCode_->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("000000")) + 16);
    currency_->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("WWWW")) + 16);
    auto* firstReference = new QHBoxLayout;
    firstReference->addWidget(labelled(debitModel_));
    firstReference->addWidget(labelled(debitReference_), 4);
    auto* secondReference = new QHBoxLayout;
    secondReference->addWidget(labelled(creditModel_));
    secondReference->addWidget(labelled(creditReference_), 4);
    auto* right = new QVBoxLayout;
    right->addLayout(codeRow);
    right->addWidget(labelled(payerAccount_));
    right->addLayout(firstReference);
    right->addWidget(labelled(recipientAccount_));
    right->addLayout(secondReference);
    right->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(labelled(place_), 3);
    bottom->addWidget(labelled(date_), 2);
    bottom->addWidget(labelled(valueDate_), 2);
    bottom->addWidget(urgent_, 0, Qt::AlignBottom);

    okButton_ = Named(new QPushButton(QStringLiteral("U redu")), "BitBtn1");
    closeButton_ = Named(new QPushButton(QStringLiteral("Zatvori")), "BitBtn2");
    okButton_->setIcon(ProgramIcon("ok"));
    closeButton_->setIcon(ProgramIcon("close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(closeButton_);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    labels_[currency_]->setText(QStringLiteral("valuta"));
    labels_[paymentCode_]->setText(QStringLiteral("šifra"));
    labels_[amount_]->setText(QStringLiteral("iznos"));
    labels_[debitModel_]->setText(QStringLiteral("model"));
    labels_[creditModel_]->setText(QStringLiteral("model"));
    labels_[recipientAccount_]->setText(QStringLiteral("račun poverioca - primaoca"));
    labels_[creditReference_]->setText(QStringLiteral("poziv na broj (odobrenje)"));
    labels_[place_]->setText(QStringLiteral("Mesto"));
    labels_[date_]->setText(QStringLiteral("Datum"));
    labels_[valueDate_]->setText(QStringLiteral("Valuta"));
    purposeBox_->setTitle(QStringLiteral("svrha uplate"));

    // The tab order, left column first, then right, then the bottom row. The two buttons must stay
    // last, because the loops below rely on their position.
    QWidget* order[] = {payerLine1_,     payerLine2_,      payerLine3_,     purposeLine1_,
                        purposeLine2_,   purposeLine3_,    recipientLine1_, recipientLine2_,
                        recipientLine3_, paymentCode_,     currency_,       amount_,
                        payerAccount_,   debitModel_,      debitReference_, recipientAccount_,
                        creditModel_,    creditReference_, place_,          date_,
                        valueDate_,      urgent_,          okButton_,       closeButton_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Stops two short of the end: of the 24 widgets, indexes 0 to 21 get the filter, up to the
    // urgency check box. Enter on the two buttons therefore keeps its usual meaning instead of
    // moving the focus.
    for (std::size_t i = 0; i + 2 < std::size(order); ++i)
        order[i]->installEventFilter(this);

    connect(payerButton_, &QToolButton::clicked, this, &OrderDialog::PayerLookup);
    connect(recipientButton_, &QToolButton::clicked, this, &OrderDialog::RecipientLookup);
    connect(codeButton_, &QToolButton::clicked, this, &OrderDialog::CodeLookup);
    connect(okButton_, &QPushButton::clicked, this, &OrderDialog::AcceptOrder);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void OrderDialog::LabelForKind()
{
    // A slip has one account and one reference, both the recipient's, and they live in
    // payerAccount_ and debitReference_. The labels below are switched accordingly, and
    // RecipientLookup must write the account to the same field.
    const bool slip = kindId_ == StoredValue(OrderKind::Slip);
    if (kindId_ == StoredValue(OrderKind::Transfer))
        setWindowTitle(QStringLiteral("\"NALOG ZA PRENOS\""));
    else if (slip)
        setWindowTitle(QStringLiteral("\"NALOG ZA UPLATU\""));
    else
        setWindowTitle(QLatin1Char('"') + kindName_.toUpper() + QLatin1Char('"'));
    payerBox_->setTitle(slip ? QStringLiteral("platilac") : QStringLiteral("dužnik - nalogodavac"));
    recipientBox_->setTitle(slip ? QStringLiteral("primalac")
                                 : QStringLiteral("poverilac - primalac"));
    labels_[payerAccount_]->setText(slip ? QStringLiteral("račun primaoca")
                                         : QStringLiteral("račun dužnika - nalogodavca"));
    labels_[debitReference_]->setText(slip ? QStringLiteral("poziv na broj (odobrenje)")
                                           : QStringLiteral("poziv na broj (zaduženje)"));
    // The payment slip has neither a second account and reference nor urgency.
    for (QWidget* field :
         {static_cast<QWidget*>(recipientAccount_), static_cast<QWidget*>(creditModel_),
          static_cast<QWidget*>(creditReference_)})
        field->parentWidget()->setVisible(!slip);
    // The fields above are hidden through their parent cell, which takes the label along. The
    // check box was placed without a cell and is hidden directly.
    urgent_->setVisible(!slip);
}

// Sets only the defaults: currency, payment code, zero models and a zero amount. Names,
// references, accounts and dates are not cleared, so it expects a form that has not been filled
// before.
void OrderDialog::LoadNew()
{
    isNew_ = true;
    saved_ = OrderRow();
    saved_.id_vrste = kindId_;
    currency_->setText(options_.valuta);
    const QString defaultCode =
        kindId_ == StoredValue(OrderKind::Slip) ? options_.sifPlUplata : options_.sifPlPrenos;
    // An option that is empty or not a whole number gives 0: "120 " yields 120, "12a" yields 0. A
    // zero code makes the code lookup open when the field is entered.
    bool ok = false;
    const qint64 code = defaultCode.trimmed().toLongLong(&ok);
    paymentCode_->SetValue(ok ? code : 0);
    debitModel_->SetValue(0);
    creditModel_->SetValue(0);
    amount_->SetAmount(Money());
}

// Copies the given order's contents into a new one. LoadOrder has to run first, because it marks
// the order as existing and stores it in saved_; both are then overwritten, so that nothing of the
// source row but the visible fields is carried over.
void OrderDialog::LoadNew(const OrderRow& order)
{
    LoadOrder(order);
    isNew_ = true;
    saved_ = OrderRow();
    saved_.id_vrste = kindId_;
}

// Differs from LoadNew with an order only in clearing writeOnOk_.
void OrderDialog::LoadProposal(const OrderRow& order)
{
    LoadNew(order);
    writeOnOk_ = false;
}

void OrderDialog::LoadOrder(const OrderRow& order)
{
    isNew_ = false;
    // The whole row is kept, including whatever has no field on the form.
    saved_ = order;
    // Each party and the purpose are stored as a single text, which Split divides among the three
    // edits of its box.
    const auto fill = [](const QString& stored, QLineEdit* a, QLineEdit* b, QLineEdit* c) {
        const ThreeLineText::Lines lines = ThreeLineText::Split(stored);
        a->setText(lines[0]);
        b->setText(lines[1]);
        c->setText(lines[2]);
    };
    fill(order.platilac, payerLine1_, payerLine2_, payerLine3_);
    fill(order.opis, purposeLine1_, purposeLine2_, purposeLine3_);
    fill(order.primalac, recipientLine1_, recipientLine2_, recipientLine3_);
    place_->setText(order.mesto);
    currency_->setText(order.valuta);
    debitReference_->setText(order.poz_1);
    creditReference_->setText(order.poz_2);
    payerAccount_->setText(order.rn_pl);
    recipientAccount_->setText(order.rn_pr);
    // A code or model that is null or not a number is shown as 0.
    paymentCode_->SetValue(order.sif_pl.toLongLong());
    debitModel_->SetValue(order.mod_1.toLongLong());
    creditModel_->SetValue(order.mod_2.toLongLong());
    // Only the day is shown and the stored time of day is dropped. A missing date empties the
    // field instead of showing today's.
    date_->SetDate(order.datum ? std::optional<QDate>(order.datum->date()) : std::nullopt);
    valueDate_->SetDate(order.d_valute ? std::optional<QDate>(order.d_valute->date())
                                       : std::nullopt);
    urgent_->setChecked(order.hitno);
    // The stored amount passes through a double, so it is rounded after the conversion; a missing
    // amount becomes 0.
    amount_->SetAmount(RoundAmount(Money::FromDouble(order.iznos.toDouble())));
}

std::optional<Partner> OrderDialog::PickPartner(const QString& caption)
{
    // exec() runs its own event loop, in which keys and focus changes can reach this form's filter
    // again. A request arriving while a lookup is open is answered with no partner, which the
    // callers treat like a cancel.
    if (lookupOpen_)
        return std::nullopt;
    lookupOpen_ = true;
    LookupDialog lookup(dialogs_, this);
    lookup.setWindowTitle(caption);
    for (const Partner& partner : ReadPartners(db_))
        lookup.AddPartner(partner);
    const bool chosen = lookup.exec() == QDialog::Accepted;
    lookupOpen_ = false;
    return chosen ? lookup.SelectedPartner() : std::nullopt;
}

void OrderDialog::PayerLookup()
{
    const std::optional<Partner> partner = PickPartner(QStringLiteral("PRETAGA DUŽNIKA"));
    if (!partner)
        return;
    // The three lines are replaced as a whole, so an address typed by hand does not survive a
    // choice.
    payerLine1_->setText(partner->naziv);
    payerLine2_->setText(partner->adresa);
    payerLine3_->setText(PartnerPostalPlace(*partner));
    // On a slip this field holds the recipient's account, so the payer's account must not
    // overwrite it.
    if (kindId_ != StoredValue(OrderKind::Slip))
        payerAccount_->setText(partner->br_rn);
}

void OrderDialog::RecipientLookup()
{
    const std::optional<Partner> partner = PickPartner(QStringLiteral("PRETAGA POVERIOCA"));
    if (!partner)
        return;
    // The account chosen with the name goes to the second account field, except on a slip, where
    // that field is hidden and payerAccount_ takes it.
    recipientLine1_->setText(partner->naziv);
    recipientLine2_->setText(partner->adresa);
    recipientLine3_->setText(PartnerPostalPlace(*partner));
    (kindId_ == StoredValue(OrderKind::Slip) ? payerAccount_ : recipientAccount_)
        ->setText(partner->br_rn);
}

void OrderDialog::CodeLookup()
{
    // Uses the same flag as PickPartner: the focus filter may ask for codes while a partner lookup
    // is running.
    if (lookupOpen_)
        return;
    lookupOpen_ = true;
    LookupDialog lookup(dialogs_, this);
    lookup.setWindowTitle(QStringLiteral("PRETAGA ŠIFRE PLAĆANJA"));
    lookup.AddEntries(ReadPaymentCodeEntries(db_, kindId_));
    const bool chosen = lookup.exec() == QDialog::Accepted;
    lookupOpen_ = false;
    if (chosen)
        paymentCode_->SetValue(lookup.SelectedValue());
}

// The fields from which Enter opens the payer lookup while the payer's name is empty. The
// recipient's first line is left out because it has a lookup of its own; the payment code, amount,
// models, dates and check box are left out too, so Enter there only moves on.
bool OrderDialog::IsPayerEnterField(QObject* watched) const
{
    const QObject* fields[] = {payerLine1_,      payerLine2_,   payerLine3_,     purposeLine1_,
                               purposeLine2_,    purposeLine3_, recipientLine2_, recipientLine3_,
                               currency_,        payerAccount_, debitReference_, recipientAccount_,
                               creditReference_, place_};
    return std::find(std::begin(fields), std::end(fields), watched) != std::end(fields);
}

// Returning true consumes the event, so the field never sees it. Enter and the plain arrows are
// treated that way; Insert and focus events start a lookup but still travel on.
bool OrderDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key)) {
            // The focus moves before the emptiness tests, so after a lookup the user is already in
            // the next field. Enter in an empty pl1 goes to pl2 and opens the payer lookup. If the
            // move lands on a zero payment code, the code lookup runs inside this call, before the
            // tests.
            focusNextChild();
            if (IsPayerEnterField(watched) && payerLine1_->text().isEmpty())
                PayerLookup();
            else if (watched == recipientLine1_ && recipientLine1_->text().isEmpty())
                RecipientLookup();
            // Consumed even when no lookup opened; otherwise QDialog would take Enter as a press
            // of its default button.
            return true;
        }
        // Only notes that the press happened in this form; the lookup waits for the release.
        // Repeats from a held key do not set the flag.
        if (key->key() == Qt::Key_Insert && !key->isAutoRepeat())
            insertPressedHere_ = true;
        // Only the bare key moves the focus; with a modifier, as in Alt+Down, it is left to the
        // field.
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_Up && key->modifiers() == Qt::NoModifier) {
            focusPreviousChild();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // The release of the Insert that opened this form in the order list is not for it.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert &&
            std::exchange(insertPressedHere_, false)) {
            // The flag was read and cleared in one step, so one press opens at most one lookup.
            // The field that receives the release decides which; in fields not named here Insert
            // opens nothing.
            if (watched == payerLine1_ || watched == payerLine2_ || watched == payerLine3_)
                PayerLookup();
            else if (watched == recipientLine1_ || watched == recipientLine2_ ||
                     watched == recipientLine3_)
                RecipientLookup();
            else if (watched == paymentCode_)
                CodeLookup();
        }
        break;
    case QEvent::FocusIn: {
        // Coming back from a dialog or a popup is not entering the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Entering a field with no code opens the list at once, whether by Tab, arrow, Enter or
        // mouse. When that list closes without a choice, the focus returns with the active window
        // reason, and the test keeps it from opening again in a loop.
        if (watched == paymentCode_ && paymentCode_->IsEmptyOrZero() &&
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            CodeLookup();
        break;
    }
    default:
        break;
    }
    // Reached by everything not consumed above. A lookup started in the filter is modal, so the
    // field gets its Insert release or focus event only after the lookup has closed.
    return QDialog::eventFilter(watched, event);
}
