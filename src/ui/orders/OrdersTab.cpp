#include "ui/orders/OrdersTab.h"

#include "core/data/Options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
template <typename W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void FillUpper(QComboBox* combo, const QList<LookupRow>& rows)
{
    combo->clear();
    for (const LookupRow& row : rows)
        combo->addItem(row.naziv.toUpper(), row.id);
}
} // namespace

OrdersTab::OrdersTab(Options& options, QWidget* parent) : QWidget(parent), options_(options)
{
    GroupBox11 = Named(new QGroupBox(QStringLiteral("Filtriranje/pretraga: ")), "GroupBox11");
    FindNalog = Named(new QLineEdit, "FindNalog");
    NalogVrste = Named(new QComboBox, "NalogVrste");
    NalogVrste->addItem(QStringLiteral("Nalog za prenos").toUpper());
    NalogStatus = Named(new QComboBox, "NalogStatus");
    const QDate today = QDate::currentDate();
    DatumOd = Named(new QDateTimeEdit(QDateTime(QDate(today.year(), 1, 1), QTime(0, 0))), "DatumOd");
    DatumDo = Named(new QDateTimeEdit(QDateTime::currentDateTime()), "DatumDo");
    for (QDateTimeEdit* edit : {DatumOd, DatumDo}) {
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
        edit->setCalendarPopup(true);
    }
    BezDatuma = Named(new QCheckBox(QStringLiteral("Prikaz naloga bez datuma")), "BezDatuma");
    SpeedButton4 = Named(new QToolButton, "SpeedButton4");
    SpeedButton4->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    auto* filter = new QGridLayout(GroupBox11);
    filter->addWidget(new QLabel(QStringLiteral("Unesite naziv platioca/primaoca:")), 0, 0);
    filter->addWidget(FindNalog, 1, 0);
    filter->addWidget(new QLabel(QStringLiteral("Vrsta:")), 0, 1);
    filter->addWidget(NalogVrste, 1, 1);
    filter->addWidget(new QLabel(QStringLiteral("Status:")), 0, 2);
    filter->addWidget(NalogStatus, 1, 2);
    filter->addWidget(new QLabel(QStringLiteral("Od dana:")), 0, 3);
    filter->addWidget(DatumOd, 1, 3);
    filter->addWidget(new QLabel(QStringLiteral("Do:")), 0, 4);
    filter->addWidget(DatumDo, 1, 4);
    filter->addWidget(BezDatuma, 0, 5);
    filter->addWidget(SpeedButton4, 1, 5);
    filter->setColumnStretch(0, 1);

    GroupBox7 = Named(new QGroupBox(QStringLiteral("Evidencija naloga za:")), "GroupBox7");
    ListaNalogPrenos = Named(new QTableView, "ListaNalogPrenos");
    auto* list = new QVBoxLayout(GroupBox7);
    list->addWidget(ListaNalogPrenos);
    StatusNalozi = Named(new QStatusBar, "StatusNalozi");
    StatusNalozi->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox11);
    layout->addWidget(GroupBox7, 1);
    layout->addWidget(StatusNalozi);

    connect(BezDatuma, &QCheckBox::toggled, this, [this](bool on) {
        options_.BezDatuma = on;
        BezDatumaChange();
    });
    connect(NalogStatus, &QComboBox::currentIndexChanged, this,
            [this](int index) { options_.id_statusa = index; });
}

void OrdersTab::SetKinds(const QList<LookupRow>& kinds, int rememberedIndex)
{
    FillUpper(NalogVrste, kinds);
    if (rememberedIndex < 0 || rememberedIndex >= NalogVrste->count())
        rememberedIndex = 0;
    NalogVrste->setCurrentIndex(NalogVrste->count() > 0 ? rememberedIndex : -1);
    options_.id_vrste = NalogVrste->currentIndex();
}

void OrdersTab::SetStatuses(const QList<LookupRow>& statuses)
{
    const QSignalBlocker block(NalogStatus);
    FillUpper(NalogStatus, statuses);
    NalogStatus->setCurrentIndex(-1);
}

void OrdersTab::SelectStatus(int index)
{
    if (index >= 0 && index < NalogStatus->count())
        NalogStatus->setCurrentIndex(index);
}

int OrdersTab::StatusCount() const
{
    return NalogStatus->count();
}

int OrdersTab::KindCount() const
{
    return NalogVrste->count();
}

void OrdersTab::SetBezDatuma(bool on)
{
    BezDatuma->setChecked(on);
    options_.BezDatuma = BezDatuma->isChecked();
}

void OrdersTab::LoadOrders() {}

void OrdersTab::UpdateTotals() {}

void OrdersTab::NalogVrsteChange()
{
    DatumOd->setEnabled(!BezDatuma->isChecked());
    DatumDo->setEnabled(!BezDatuma->isChecked());
}

void OrdersTab::BezDatumaChange()
{
    NalogVrsteChange();
}
