#include "ui/orders/OrderDialog.h"

#include "core/orders/OrderKindStatus.h"
#include "ui/app/WidgetHelpers.h"

#include "core/data/Options.h"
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
    connect(qApp, &QApplication::focusChanged, this, &OrderDialog::AccountFieldLeft);
}

void OrderDialog::BuildForm()
{
    const auto line = [this](const char* name) {
        auto* edit = Named(new QLineEdit, name);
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
        label->setObjectName(QStringLiteral("Label_") + field->objectName());
        layout->addWidget(label);
        layout->addWidget(field);
        labels_.insert(field, label);
        return cell;
    };

    pl1 = line("pl1");
    pl2 = line("pl2");
    pl3 = line("pl3");
    sv1 = line("sv1");
    sv2 = line("sv2");
    sv3 = line("sv3");
    pr1 = line("pr1");
    pr2 = line("pr2");
    pr3 = line("pr3");
    sifra = Named(new WholeNumberEdit, "sifra");
    sifra->setAlignment(Qt::AlignCenter);
    valuta = line("valuta");
    valuta->setAlignment(Qt::AlignCenter);
    iznos = Named(new AmountEdit, "iznos");
    rn_1 = line("rn_1");
    mod_1 = Named(new WholeNumberEdit, "mod_1");
    mod_1->setAlignment(Qt::AlignCenter);
    poz_1 = line("poz_1");
    rn_2 = line("rn_2");
    mod_2 = Named(new WholeNumberEdit, "mod_2");
    mod_2->setAlignment(Qt::AlignCenter);
    poz_2 = line("poz_2");
    mesto = line("mesto");
    datum = Named(new DateField, "datum");
    d_valuta = Named(new DateField, "d_valuta");
    hitno = Named(new QCheckBox(QStringLiteral("hitno")), "hitno");

    l1 = box("l1", pl1, pl2, pl3);
    l2 = box("l2", sv1, sv2, sv3);
    l3 = box("l3", pr1, pr2, pr3);
    // Names, addresses and purposes of about forty characters stay in view.
    const int lineWidth = fontMetrics().averageCharWidth() * 40;
    for (QGroupBox* group : {l1, l2, l3})
        group->setMinimumWidth(lineWidth);
    payerButton_ = lookupButton("LookupPlatilac");
    recipientButton_ = lookupButton("LookupPrimalac");
    codeButton_ = lookupButton("LookupSifra");

    auto* left = new QGridLayout;
    left->addWidget(l1, 0, 0);
    left->addWidget(payerButton_, 0, 1, Qt::AlignTop);
    left->addWidget(l2, 1, 0);
    left->addWidget(l3, 2, 0);
    left->addWidget(recipientButton_, 2, 1, Qt::AlignTop);

    auto* codeRow = new QHBoxLayout;
    auto* codeCell = new QHBoxLayout;
    codeCell->addWidget(labelled(sifra));
    codeCell->addWidget(codeButton_, 0, Qt::AlignBottom);
    codeRow->addLayout(codeCell);
    codeRow->addWidget(labelled(valuta));
    codeRow->addWidget(labelled(iznos), 2);
    // The largest amount is read whole; code and currency need only a few characters.
    const QFontMetrics metrics = fontMetrics();
    iznos->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("999.999.999.999,99")) + 16);
    sifra->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("000000")) + 16);
    valuta->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("WWWW")) + 16);
    auto* firstReference = new QHBoxLayout;
    firstReference->addWidget(labelled(mod_1));
    firstReference->addWidget(labelled(poz_1), 4);
    auto* secondReference = new QHBoxLayout;
    secondReference->addWidget(labelled(mod_2));
    secondReference->addWidget(labelled(poz_2), 4);
    auto* right = new QVBoxLayout;
    right->addLayout(codeRow);
    right->addWidget(labelled(rn_1));
    right->addLayout(firstReference);
    right->addWidget(labelled(rn_2));
    right->addLayout(secondReference);
    right->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(labelled(mesto), 3);
    bottom->addWidget(labelled(datum), 2);
    bottom->addWidget(labelled(d_valuta), 2);
    bottom->addWidget(hitno, 0, Qt::AlignBottom);

    okButton = Named(new QPushButton(QStringLiteral("U redu")), "BitBtn1");
    closeButton = Named(new QPushButton(QStringLiteral("Zatvori")), "BitBtn2");
    okButton->setIcon(ProgramIcon("ok"));
    closeButton->setIcon(ProgramIcon("close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(closeButton);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    labels_[valuta]->setText(QStringLiteral("valuta"));
    labels_[sifra]->setText(QStringLiteral("šifra"));
    labels_[iznos]->setText(QStringLiteral("iznos"));
    labels_[mod_1]->setText(QStringLiteral("model"));
    labels_[mod_2]->setText(QStringLiteral("model"));
    labels_[rn_2]->setText(QStringLiteral("račun poverioca - primaoca"));
    labels_[poz_2]->setText(QStringLiteral("poziv na broj (odobrenje)"));
    labels_[mesto]->setText(QStringLiteral("Mesto"));
    labels_[datum]->setText(QStringLiteral("Datum"));
    labels_[d_valuta]->setText(QStringLiteral("Valuta"));
    l2->setTitle(QStringLiteral("svrha uplate"));

    QWidget* order[] = {pl1,   pl2,   pl3,    sv1,   sv2,      sv3,   pr1,      pr2,
                        pr3,   sifra, valuta, iznos, rn_1,     mod_1, poz_1,    rn_2,
                        mod_2, poz_2, mesto,  datum, d_valuta, hitno, okButton, closeButton};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (std::size_t i = 0; i + 2 < std::size(order); ++i)
        order[i]->installEventFilter(this);

    connect(payerButton_, &QToolButton::clicked, this, &OrderDialog::PayerLookup);
    connect(recipientButton_, &QToolButton::clicked, this, &OrderDialog::RecipientLookup);
    connect(codeButton_, &QToolButton::clicked, this, &OrderDialog::CodeLookup);
    connect(okButton, &QPushButton::clicked, this, &OrderDialog::AcceptOrder);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void OrderDialog::LabelForKind()
{
    const bool slip = kindId_ == StoredValue(OrderKind::Slip);
    if (kindId_ == StoredValue(OrderKind::Transfer))
        setWindowTitle(QStringLiteral("\"NALOG ZA PRENOS\""));
    else if (slip)
        setWindowTitle(QStringLiteral("\"NALOG ZA UPLATU\""));
    else
        setWindowTitle(QLatin1Char('"') + kindName_.toUpper() + QLatin1Char('"'));
    l1->setTitle(slip ? QStringLiteral("platilac") : QStringLiteral("dužnik - nalogodavac"));
    l3->setTitle(slip ? QStringLiteral("primalac") : QStringLiteral("poverilac - primalac"));
    labels_[rn_1]->setText(slip ? QStringLiteral("račun primaoca")
                                : QStringLiteral("račun dužnika - nalogodavca"));
    labels_[poz_1]->setText(slip ? QStringLiteral("poziv na broj (odobrenje)")
                                 : QStringLiteral("poziv na broj (zaduženje)"));
    // The payment slip has neither a second account and reference nor urgency.
    for (QWidget* field :
         {static_cast<QWidget*>(rn_2), static_cast<QWidget*>(mod_2), static_cast<QWidget*>(poz_2)})
        field->parentWidget()->setVisible(!slip);
    hitno->setVisible(!slip);
}

void OrderDialog::LoadNew()
{
    isNew_ = true;
    saved_ = OrderRow();
    saved_.id_vrste = kindId_;
    valuta->setText(options_.valuta);
    const QString defaultCode =
        kindId_ == StoredValue(OrderKind::Slip) ? options_.sifPlUplata : options_.sifPlPrenos;
    bool ok = false;
    const qint64 code = defaultCode.trimmed().toLongLong(&ok);
    sifra->SetValue(ok ? code : 0);
    mod_1->SetValue(0);
    mod_2->SetValue(0);
    iznos->SetAmount(Money());
}

void OrderDialog::LoadNew(const OrderRow& order)
{
    LoadOrder(order);
    isNew_ = true;
    saved_ = OrderRow();
    saved_.id_vrste = kindId_;
}

void OrderDialog::LoadOrder(const OrderRow& order)
{
    isNew_ = false;
    saved_ = order;
    const auto fill = [](const QString& stored, QLineEdit* a, QLineEdit* b, QLineEdit* c) {
        const ThreeLineText::Lines lines = ThreeLineText::Split(stored);
        a->setText(lines[0]);
        b->setText(lines[1]);
        c->setText(lines[2]);
    };
    fill(order.platilac, pl1, pl2, pl3);
    fill(order.opis, sv1, sv2, sv3);
    fill(order.primalac, pr1, pr2, pr3);
    mesto->setText(order.mesto);
    valuta->setText(order.valuta);
    poz_1->setText(order.poz_1);
    poz_2->setText(order.poz_2);
    rn_1->setText(order.rn_pl);
    rn_2->setText(order.rn_pr);
    sifra->SetValue(order.sif_pl.toLongLong());
    mod_1->SetValue(order.mod_1.toLongLong());
    mod_2->SetValue(order.mod_2.toLongLong());
    datum->SetDate(order.datum ? std::optional<QDate>(order.datum->date()) : std::nullopt);
    d_valuta->SetDate(order.d_valute ? std::optional<QDate>(order.d_valute->date()) : std::nullopt);
    hitno->setChecked(order.hitno);
    iznos->SetAmount(RoundAmount(Money::FromDouble(order.iznos.toDouble())));
}

std::optional<Partner> OrderDialog::PickPartner(const QString& caption)
{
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
    pl1->setText(partner->naziv);
    pl2->setText(partner->adresa);
    pl3->setText(PartnerPostalPlace(*partner));
    if (kindId_ != StoredValue(OrderKind::Slip))
        rn_1->setText(partner->br_rn);
}

void OrderDialog::RecipientLookup()
{
    const std::optional<Partner> partner = PickPartner(QStringLiteral("PRETAGA POVERIOCA"));
    if (!partner)
        return;
    pr1->setText(partner->naziv);
    pr2->setText(partner->adresa);
    pr3->setText(PartnerPostalPlace(*partner));
    (kindId_ == StoredValue(OrderKind::Slip) ? rn_1 : rn_2)->setText(partner->br_rn);
}

void OrderDialog::CodeLookup()
{
    if (lookupOpen_)
        return;
    lookupOpen_ = true;
    LookupDialog lookup(dialogs_, this);
    lookup.setWindowTitle(QStringLiteral("PRETAGA ŠIFRE PLAĆANJA"));
    lookup.AddEntries(ReadPaymentCodeEntries(db_, kindId_));
    const bool chosen = lookup.exec() == QDialog::Accepted;
    lookupOpen_ = false;
    if (chosen)
        sifra->SetValue(lookup.SelectedValue());
}

bool OrderDialog::IsPayerEnterField(QObject* watched) const
{
    const QObject* fields[] = {pl1, pl2,    pl3,  sv1,   sv2,  sv3,   pr2,
                               pr3, valuta, rn_1, poz_1, rn_2, poz_2, mesto};
    return std::find(std::begin(fields), std::end(fields), watched) != std::end(fields);
}

bool OrderDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key)) {
            focusNextChild();
            if (IsPayerEnterField(watched) && pl1->text().isEmpty())
                PayerLookup();
            else if (watched == pr1 && pr1->text().isEmpty())
                RecipientLookup();
            return true;
        }
        if (key->key() == Qt::Key_Insert && !key->isAutoRepeat())
            insertPressedHere_ = true;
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
            if (watched == pl1 || watched == pl2 || watched == pl3)
                PayerLookup();
            else if (watched == pr1 || watched == pr2 || watched == pr3)
                RecipientLookup();
            else if (watched == sifra)
                CodeLookup();
        }
        break;
    case QEvent::FocusIn: {
        // Coming back from a dialog or a popup is not entering the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == sifra && sifra->IsEmptyOrZero() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            CodeLookup();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
