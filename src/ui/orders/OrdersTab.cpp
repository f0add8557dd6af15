/*
 * Builds the filter, list, buttons and totals line, and carries a change in the filter through to
 * the rows shown. A control's signal reaches OrderKindChange, which picks the popup menu,
 * refreshes the enabled states and, with AutoFil on, has LoadOrders take a snapshot of the
 * controls with Filter and hand it to Load, which fills the model; UpdateTotals then rewrites the
 * totals line. LoadOnceAfter holds loads back through deferringLoads_, so that several changes
 * cost one read. Kinds and statuses must be filled and a status selected before anything loads,
 * and since selecting from code triggers no load, the caller then runs OrderKindChange or
 * ReloadList.
 */
#include "ui/orders/OrdersTab.h"

#include "ui/app/WidgetHelpers.h"

#include "core/ZornikError.h"
#include "core/data/Options.h"
#include "core/domain/OrderKindStatus.h"
#include "core/export/ExportFormats.h"
#include "core/orders/AddedOrders.h"
#include "core/orders/OrderListRow.h"
#include "core/orders/OrderRow.h"
#include "core/orders/OrderWrites.h"
#include "ui/app/SerbianQtTexts.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/OrderDialog.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {
// Replaces the entries, keeping each row's id as the item data, which KindId and StatusId read
// back. Clearing the combo and adding the first entry both move its current index, so
// currentIndexChanged is emitted unless the caller blocks signals.
void FillUpper(QComboBox* combo, const QList<LookupRow>& rows)
{
    combo->clear();
    for (const LookupRow& row : rows)
        combo->addItem(row.naziv.toUpper(), row.id);
}

// Starting widths in pixels. The constructor replaces the id column's width with one measured from
// the font, and treats the 40 of column 0 as a minimum.
const int kColumnWidths[kOrderListColumnCount] = {40, 225, 225, 60, 80, 80, 35};

const QDate kFirstFilterDay(1990, 1, 1);
const QDate kLastFilterDay(2099, 12, 31);

// The value of the status selector's entry of deleted orders: no status has it.
const qint64 kDeletedListValue = -1;

} // namespace

// The lambda handed to OrderMenus is stored before list_ exists; that works because it runs when
// the entry is triggered, not during construction.
OrdersTab::OrdersTab(Database& db, Options& options, UserDialogs& dialogs, WaitWindow& wait,
                     QWidget* parent)
    : QWidget(parent), db_(db), options_(options), dialogs_(dialogs), wait_(wait),
      model_(new OrderListModel(this)), menus_(new OrderMenus(this, [this] { SelectAllOrders(); }))
{
    filterBox_ = Named(new QGroupBox(QStringLiteral("Filtriranje/pretraga: ")), "GroupBox11");
    searchEdit_ = Named(new QLineEdit, "FindNalog");
    kindCombo_ = Named(new QComboBox, "NalogVrste");
    // A first entry without item data, so KindId() gives 0 until SetKinds replaces it.
    kindCombo_->addItem(QStringLiteral("Nalog za prenos").toUpper());
    statusCombo_ = Named(new QComboBox, "NalogStatus");
    const QDate today = QDate::currentDate();
    fromDate_ =
        Named(new QDateTimeEdit(QDateTime(QDate(today.year(), 1, 1), QTime(0, 0))), "DatumOd");
    // To the year's end, so that an order dated after today is listed too.
    toDate_ =
        Named(new QDateTimeEdit(QDateTime(QDate(today.year(), 12, 31), QTime(0, 0))), "DatumDo");
    for (QDateTimeEdit* edit : {fromDate_, toDate_}) {
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
        edit->setMinimumWidth(120);
        edit->setCalendarPopup(true);
        UseSerbianLatinNames(edit->calendarWidget());
        // Years a payment order can have: a mistyped 0000 or 6202 is not taken.
        edit->setDateRange(kFirstFilterDay, kLastFilterDay);
        // The list follows every whole date typed, so that it always matches the date shown.
        edit->setKeyboardTracking(true);
    }
    withoutDate_ = Named(new QCheckBox(QStringLiteral("Prikaz naloga bez datuma")), "BezDatuma");
    reloadButton_ = Named(new QToolButton, "SpeedButton4");
    reloadButton_->setIcon(ProgramIcon("refresh"));

    auto* filter = new QGridLayout(filterBox_);
    filter->addWidget(new QLabel(QStringLiteral("Unesite naziv platioca/primaoca:")), 0, 0);
    filter->addWidget(searchEdit_, 1, 0);
    filter->addWidget(new QLabel(QStringLiteral("Vrsta:")), 0, 1);
    filter->addWidget(kindCombo_, 1, 1);
    filter->addWidget(new QLabel(QStringLiteral("Status:")), 0, 2);
    filter->addWidget(statusCombo_, 1, 2);
    filter->addWidget(reloadButton_, 1, 3);
    // The date range on its own row, so that the texts keep their full width.
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Od dana:")));
    dates->addWidget(fromDate_);
    dates->addSpacing(12);
    dates->addWidget(new QLabel(QStringLiteral("Do:")));
    dates->addWidget(toDate_);
    dates->addSpacing(12);
    dates->addWidget(withoutDate_);
    dates->addStretch(1);
    filter->addLayout(dates, 2, 0, 1, 4);
    filter->setColumnStretch(0, 2);
    filter->setColumnStretch(1, 1);
    filter->setColumnStretch(2, 1);

    listBox_ = Named(new QGroupBox(QStringLiteral("Evidencija naloga za:")), "GroupBox7");
    list_ = Named(new OrderListView, "ListaNalogPrenos");
    list_->setModel(model_);
    for (int column = 0; column < kOrderListColumnCount; ++column)
        list_->setColumnWidth(column, kColumnWidths[column]);
    // Measured from the list's font, so that seven digits fit at any font size, with 14 pixels to
    // spare.
    list_->setColumnWidth(OrderListModel::kIdColumn,
                          list_->fontMetrics().horizontalAdvance(QStringLiteral("9999999")) + 14);
    // Row numbers up to six digits and their full stop are read whole.
    const int numberWidth = list_->fontMetrics().horizontalAdvance(QStringLiteral("999999.")) + 14;
    list_->setColumnWidth(0, std::max(kColumnWidths[0], numberWidth));
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    SetHint(list_,
            QStringLiteral("Evidencija naloga  ( INS-Novi unos, ENTER-Korekcija, DEL-Brisanje )"));

    const auto button = [](const char* name, const char* icon, const QString& hint) {
        auto* b = Named(new QPushButton, name);
        b->setIcon(ProgramIcon(icon));
        b->setIconSize(QSize(24, 24));
        SetHint(b, hint);
        return b;
    };
    newButton_ = button("BitBtn10", "new", QStringLiteral("Unos nove stavke"));
    editButton_ = button("BitBtn12", "edit", QStringLiteral("Korekcija podataka"));
    deleteButton_ = button("BitBtn11", "delete", QStringLiteral("Brisanje stavke"));
    templateButton_ = button("BitBtn14", "template", QStringLiteral("Učitaj šablon"));
    printButton_ = button("BitBtn13", "print", QStringLiteral("Štampanje selektovanih virmana"));
    qrButton_ = button("NalogIzQrKodaDugme", "qr", QStringLiteral("Nalog iz QR koda"));
    eInvoiceButton_ =
        button("NaloziIzEFakturaDugme", "einvoice", QStringLiteral("Nalozi iz e-faktura"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {newButton_, editButton_, deleteButton_, templateButton_, printButton_,
                           qrButton_, eInvoiceButton_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* hiddenFrame = Named(new QFrame, "SkriveniNalozi");
    hiddenFrame->setFrameShape(QFrame::StyledPanel);
    hiddenOrdersLine_ = hiddenFrame;
    hiddenOrdersText_ = Named(new QLabel, "SkriveniNaloziTekst");
    hiddenOrdersText_->setWordWrap(true);
    auto* showHidden = Named(new QPushButton(QStringLiteral("Prikaži")), "PrikaziSkriveneNaloge");
    auto* dismissHidden =
        Named(new QPushButton(QStringLiteral("Zatvori")), "ZatvoriSkriveneNaloge");
    auto* hiddenLayout = new QHBoxLayout(hiddenOrdersLine_);
    hiddenLayout->setContentsMargins(6, 2, 6, 2);
    hiddenLayout->addWidget(hiddenOrdersText_, 1);
    hiddenLayout->addWidget(showHidden);
    hiddenLayout->addWidget(dismissHidden);
    hiddenOrdersLine_->hide();
    connect(showHidden, &QPushButton::clicked, this, &OrdersTab::ShowHiddenOrders);
    // Dismissing empties hiddenIds_ alone; the filter, the rows and knownOrderId_ stay as they
    // are.
    connect(dismissHidden, &QPushButton::clicked, this, [this] {
        hiddenIds_.clear();
        UpdateHiddenOrdersLine();
    });

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(hiddenOrdersLine_);
    listColumn->addWidget(list_, 1);
    auto* list = new QHBoxLayout(listBox_);
    list->addLayout(listColumn, 1);
    list->addLayout(buttons);

    statusBar_ = Named(new QStatusBar, "StatusNalozi");
    statusBar_->setSizeGripEnabled(false);
    statusPanel_ = Named(new QLabel, "StatusNaloziPanel");
    statusPanel_->setMinimumWidth(500);
    statusBar_->addWidget(statusPanel_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filterBox_);
    layout->addWidget(listBox_, 1);
    layout->addWidget(statusBar_);

    // Choosing an entry is the user's change; selecting one from code runs nothing.
    connect(kindCombo_, &QComboBox::activated, this, [this] { OrderKindChange(); });
    connect(statusCombo_, &QComboBox::activated, this, [this] { OrderKindChange(); });
    // Unlike activated, this signal also comes for a selection made from code, so a status chosen
    // with SelectStatus is remembered as well.
    connect(statusCombo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The remembered status is a real one; the deleted orders are only visited.
        if (!IsDeletedList())
            options_.id_statusa = index;
    });
    // The dates, the search text and the check box report changes made from code too, unlike the
    // two selectors. Code that sets several of them should do so inside LoadOnceAfter, or each
    // change reads the list again.
    connect(fromDate_, &QDateTimeEdit::dateTimeChanged, this, [this] { OrderKindChange(); });
    connect(toDate_, &QDateTimeEdit::dateTimeChanged, this, [this] { OrderKindChange(); });
    connect(searchEdit_, &QLineEdit::textChanged, this, [this] { OrderKindChange(); });
    // The option is stored before the handler runs, so that whatever the reload consults already
    // sees the new value.
    connect(withoutDate_, &QCheckBox::toggled, this, [this](bool on) {
        options_.BezDatuma = on;
        WithoutDateChange();
    });
    connect(reloadButton_, &QToolButton::clicked, this, &OrdersTab::ReloadList);

    // These signals cover the user's mouse and keyboard. Code that changes the selection has to
    // call UpdateTotals itself.
    connect(list_, &OrderListView::clicked, this, &OrdersTab::UpdateTotals);
    connect(list_, &OrderListView::MouseReleased, this, &OrdersTab::UpdateTotals);
    connect(list_, &OrderListView::KeyReleased, this, &OrdersTab::UpdateTotals);
    connect(list_, &OrderListView::doubleClicked, this, &OrdersTab::EditOrder);
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &OrdersTab::OrderListColumnClick);
    connect(list_, &OrderListView::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The right click may have selected a row: the totals follow before the menu.
        UpdateTotals();
        if (!currentPopup_)
            return;
        // The preparation menu, index 0, has its own step to run before it opens; the other menus
        // open as they stand.
        if (currentPopup_ == PopupMenu(0))
            PreparationMenuPopup();
        currentPopup_->exec(list_->viewport()->mapToGlobal(pos));
    });
    list_->installEventFilter(this);

    connect(newButton_, &QPushButton::clicked, this, &OrdersTab::NewOrder);
    connect(editButton_, &QPushButton::clicked, this, &OrdersTab::EditOrder);
    connect(deleteButton_, &QPushButton::clicked, this, &OrdersTab::DeleteSelectedOrders);
    // Comes last because it reads the list's selection model, which exists from setModel on, and
    // the buttons. No handler is connected yet, so the template, print, QR and e-invoice buttons
    // start disabled.
    UpdateMenuStates();
}

OrdersTab::~OrdersTab() = default;

QAction* OrdersTab::MenuAction(OrderMenuEntry entry) const
{
    return menus_->Action(entry);
}

QAction* OrdersTab::BankExportAction(int format) const
{
    return menus_->BankExportAction(format);
}

QPushButton* OrdersTab::Button(OrderButton button) const
{
    switch (button) {
    case OrderButton::LoadTemplate:
        return templateButton_;
    case OrderButton::Print:
        return printButton_;
    case OrderButton::OrderFromQr:
        return qrButton_;
    case OrderButton::OrdersFromEInvoices:
        return eInvoiceButton_;
    }
    // Each enumerator returns above. A new OrderButton needs its own case, since running on to
    // here is undefined behaviour.
    Q_UNREACHABLE();
}

QMenu* OrdersTab::PopupMenu(int statusIndex) const
{
    return menus_->Popup(statusIndex);
}

void OrdersTab::SetHandler(OrderMenuEntry entry, std::function<void()> handler)
{
    menus_->SetHandler(entry, handler);
    UpdateMenuStates();
}

// Being in available_ is what lets UpdateMenuStates enable the button. A second call for the same
// button adds its handler to the first instead of replacing it.
void OrdersTab::SetHandler(OrderButton button, std::function<void()> handler)
{
    QPushButton* target = Button(button);
    connect(target, &QPushButton::clicked, this, [handler] { handler(); });
    available_.insert(target);
    UpdateMenuStates();
}

void OrdersTab::SetBankExportHandler(int format, std::function<void()> handler)
{
    menus_->SetBankExportHandler(format, handler);
    UpdateMenuStates();
}

// Has to run again after a change of kind, status or handlers, because the states are computed
// here and not bound to those values. The print and template buttons are also off in the list of
// deleted orders, while the QR and e-invoice buttons depend on nothing but being connected.
void OrdersTab::UpdateMenuStates()
{
    menus_->UpdateStates(list_->selectionModel()->hasSelection(),
                         KindId() == StoredValue(OrderKind::Transfer), eNalogForKind_);
    printButton_->setEnabled(available_.contains(printButton_) && !IsDeletedList());
    templateButton_->setEnabled(available_.contains(templateButton_) && !IsDeletedList());
    qrButton_->setEnabled(available_.contains(qrButton_));
    eInvoiceButton_->setEnabled(available_.contains(eInvoiceButton_));
}

void OrdersTab::SetKinds(const QList<LookupRow>& kinds, int rememberedIndex)
{
    FillUpper(kindCombo_, kinds);
    // With three kinds a remembered index of 5 becomes 0; with no kinds the selection becomes -1.
    // The corrected index is then written back to id_vrste, so the option does not keep a position
    // that is out of range.
    if (rememberedIndex < 0 || rememberedIndex >= kindCombo_->count())
        rememberedIndex = 0;
    kindCombo_->setCurrentIndex(kindCombo_->count() > 0 ? rememberedIndex : -1);
    options_.id_vrste = kindCombo_->currentIndex();
}

void OrdersTab::SetStatuses(const QList<LookupRow>& statuses)
{
    // Without the blocker, clearing and refilling would reach the currentIndexChanged handler and
    // overwrite the remembered id_statusa with -1 or 0 before the caller could restore it.
    const QSignalBlocker block(statusCombo_);
    FillUpper(statusCombo_, statuses);
    // An empty table gets no entry for deleted orders either, so the selector stays empty and
    // LoadOrders has nothing to load.
    if (!statuses.isEmpty())
        statusCombo_->addItem(QStringLiteral("Obrisani nalozi").toUpper(), kDeletedListValue);
    // Adding the first entry selected it; this takes that selection back.
    statusCombo_->setCurrentIndex(-1);
}

// An index out of range is ignored and the selection stays. The index equal to StatusCount() is in
// range when the entry of deleted orders exists, and selects it.
void OrdersTab::SelectStatus(int index)
{
    if (index >= 0 && index < statusCombo_->count())
        statusCombo_->setCurrentIndex(index);
}

// Three statuses and the deleted entry make four items: last is 3, its data matches, and 3 is
// returned. An empty selector has last = -1 and gives 0.
int OrdersTab::StatusCount() const
{
    const int last = statusCombo_->count() - 1;
    return last >= 0 && statusCombo_->itemData(last).toLongLong() == kDeletedListValue ? last
                                                                                       : last + 1;
}

bool OrdersTab::IsDeletedList() const
{
    return statusCombo_->currentIndex() >= 0 &&
           statusCombo_->currentData().toLongLong() == kDeletedListValue;
}

int OrdersTab::KindCount() const
{
    return kindCombo_->count();
}

void OrdersTab::SetWithoutDate(bool on)
{
    withoutDate_->setChecked(on);
    // Needed when the box already had this state: setChecked then emits no toggled signal, and the
    // option would keep its old value.
    options_.BezDatuma = withoutDate_->isChecked();
}

int OrdersTab::KindIndex() const
{
    return kindCombo_->currentIndex();
}

qint64 OrdersTab::KindId() const
{
    return kindCombo_->currentData().toLongLong();
}

QString OrdersTab::KindName() const
{
    return kindCombo_->currentText();
}

int OrdersTab::StatusIndex() const
{
    return statusCombo_->currentIndex();
}

// For the entry of deleted orders this is kDeletedListValue, -1, which is not a status; check
// IsDeletedList before using the id as one.
qint64 OrdersTab::StatusId() const
{
    return statusCombo_->currentData().toLongLong();
}

// The dates are filled in even when withoutDate is set, and statusId is -1 when deleted is set, so
// the reader of the filter must look at these two flags first.
OrdersFilter OrdersTab::Filter() const
{
    OrdersFilter filter;
    filter.kindId = KindId();
    filter.statusId = StatusId();
    filter.deleted = IsDeletedList();
    filter.withoutDate = withoutDate_->isChecked();
    filter.firstDay = fromDate_->date();
    filter.lastDay = toDate_->date();
    filter.search = searchEdit_->text();
    filter.limit = options_.Limit;
    return filter;
}

// Without a kind or a status the present rows stay. While loads are deferred, a later call
// replaces the filter of an earlier one, so the last one wins.
void OrdersTab::LoadOrders()
{
    if (KindIndex() < 0 || StatusIndex() < 0)
        return;
    if (deferringLoads_)
        deferredLoad_ = Filter();
    else
        Load(Filter());
}

void OrdersTab::Load(const OrdersFilter& filter)
{
    WaitWindow::Scope wait(wait_);
    // The first load takes the highest id as its baseline, so orders already in the database do
    // not count as new. It is taken before the rows are read, so an order added in between still
    // counts as new.
    if (knownOrderId_ < 0)
        knownOrderId_ = HighestOrderId(db_);
    model_->SetRows(ReadOrderListRows(db_, filter));
    // Recorded after the rows are in place: if the read throws, these still describe the rows the
    // list shows.
    loadedFilter_ = filter;
    loadedDeleted_ = filter.deleted;
    FitAmountColumn();
    // The rows come in the statement's order; an earlier sort is not applied again.
    list_->horizontalHeader()->setSortIndicatorShown(false);
    list_->horizontalScrollBar()->setValue(0);
}

// Turns the selection's ranges into one flag per model row. With five rows and the ranges 1 to 2
// and 4 to 4 the result is 0, 1, 1, 0, 1. A row covered by several ranges is still flagged, and so
// counted, once.
std::vector<bool> OrdersTab::SelectionFlags() const
{
    std::vector<bool> flags(static_cast<std::size_t>(model_->rowCount()), false);
    const QItemSelection selection = list_->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            flags[static_cast<std::size_t>(row)] = true;
    return flags;
}

// If steps throws, the flag is cleared before the exception goes on and nothing is loaded; a
// filter left behind is dropped by the next call's reset. Calls must not be nested, because the
// inner one would discard the outer one's filter and end its deferral.
void OrdersTab::LoadOnceAfter(const std::function<void()>& steps)
{
    deferredLoad_.reset();
    deferringLoads_ = true;
    try {
        steps();
    } catch (...) {
        deferringLoads_ = false;
        throw;
    }
    deferringLoads_ = false;
    // When steps asked for no load, the rows and the totals line stay as they were.
    if (!deferredLoad_)
        return;
    // The pending filter is taken out before loading, so a load that throws leaves none behind. It
    // is the filter as it stood at the last LoadOrders call, even if a control was changed after
    // that.
    const OrdersFilter filter = *std::exchange(deferredLoad_, std::nullopt);
    Load(filter);
    UpdateTotals();
}

void OrdersTab::UpdateTotals()
{
    // During deferral the model still holds the old rows, so totals would not match the filter;
    // LoadOnceAfter calls this again after its load.
    if (deferringLoads_)
        return;
    NoteNewOrders();
    const std::vector<bool> selected = SelectionFlags();
    const int count = static_cast<int>(std::count(selected.begin(), selected.end(), true));
    const QString text = OrderSelectionStatusText(count, model_->rowCount(),
                                                  OrderListTotals(model_->Rows(), selected));
    statusPanel_->setText(text);
    // The hint shows the whole line when the panel is too narrow.
    statusBar_->setToolTip(text);
}

QString OrdersTab::StatusText() const
{
    return statusPanel_->text();
}

// The export flag and the popup are settled before UpdateMenuStates, which reads the flag. A kind
// that is not recognised keeps the previous flag, and a status without a menu keeps the previous
// popup. With AutoFil off, menus and buttons follow the new choice while the rows wait for
// ReloadList.
void OrdersTab::OrderKindChange()
{
    const int kind = KindIndex();
    if (OrderKindFromStored(KindId()))
        eNalogForKind_ = Export::IsExportEnabledForKind(KindId());
    const int status = StatusIndex();
    if (IsDeletedList())
        currentPopup_ = menus_->DeletedPopup();
    else if (QMenu* popup = PopupMenu(status))
        currentPopup_ = popup;
    UpdateMenuStates();
    if (options_.AutoFil) {
        options_.id_vrste = kind;
        LoadOrders();
        UpdateTotals();
    }
    UpdateButtons();
}

void OrdersTab::UpdateButtons()
{
    // Deleted orders are only restored or removed, through their popup menu.
    if (IsDeletedList()) {
        for (QPushButton* button : {newButton_, editButton_, deleteButton_})
            button->setEnabled(false);
        return;
    }
    // In preparation all three buttons are enabled, at the bank none, and in any other known
    // status just delete. A status that is not recognised leaves them as they were.
    if (const std::optional<OrderStatus> status = OrderStatusFromStored(StatusId())) {
        newButton_->setEnabled(*status == OrderStatus::Preparation);
        editButton_->setEnabled(*status == OrderStatus::Preparation);
        deleteButton_->setEnabled(*status != OrderStatus::InBank);
    }
}

// The date fields are disabled but keep their dates, which apply again once the box is cleared.
// Disabling them emits no date change, so the list is read once, through OrderKindChange.
void OrdersTab::WithoutDateChange()
{
    fromDate_->setEnabled(!withoutDate_->isChecked());
    toDate_->setEnabled(!withoutDate_->isChecked());
    OrderKindChange();
}

// Loads whatever AutoFil says, so with AutoFil off this is how a changed filter reaches the list.
void OrdersTab::ReloadList()
{
    LoadOrders();
    UpdateTotals();
}
