/*
 * Lets the user check proposed orders row by row and stores the ticked ones in one call. Table row
 * n shows proposals_[n]; rows are only appended, so the row number serves as the index throughout.
 * The ticks live in the State cells alone: TickedRows reads them for both the summary and the
 * storing. ShowRow fills a row from its proposal without updating the summary, so a change to a
 * proposal or a tick has to reach UpdateSummary, either through itemChanged or by a direct call.
 */
#include "ui/orders/EInvoiceReviewDialog.h"

#include "core/ZornikError.h"
#include "core/domain/OrderKindStatus.h"
#include "core/orders/ThreeLineText.h"
#include "core/rules/Money.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WidgetHelpers.h"
#include "ui/orders/OrderDialog.h"

#include <QBrush>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Nalozi iz e-faktura");

// Count comes last and gives the number of columns; the order must match the header labels set in
// the constructor.
enum Column { State, Supplier, Number, Amount, DueDate, Account, Reference, Payer, Notes, Count };

QString StateText(ProposalState state)
{
    switch (state) {
    case ProposalState::Ready:
        return QStringLiteral("Spremna");
    case ProposalState::Warning:
        return QStringLiteral("Upozorenje");
    case ProposalState::Refused:
        return QStringLiteral("Odbijena");
    }
    // The switch has no default: a new ProposalState needs its own case, because Q_UNREACHABLE
    // tells the compiler that this point is not reached.
    Q_UNREACHABLE();
}

QColor StateColor(ProposalState state)
{
    switch (state) {
    case ProposalState::Ready:
        return QColor(0xe6, 0xf4, 0xe6);
    case ProposalState::Warning:
        return QColor(0xff, 0xf3, 0xc4);
    case ProposalState::Refused:
        return QColor(0xf8, 0xd7, 0xd7);
    }
    Q_UNREACHABLE();
}

// Model "97" and reference "123-45" give "97 123-45"; without a model the trim removes the leading
// blank, and with neither the cell is empty.
QString ReferenceText(const OrderRow& order)
{
    const QString model = order.mod_2.isNull() ? QString() : order.mod_2.toString();
    return (model + QLatin1Char(' ') + order.poz_2).trimmed();
}

} // namespace

EInvoiceReviewDialog::EInvoiceReviewDialog(Reader read, Database& db, const Options& options,
                                           UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), read_(std::move(read)), db_(db), options_(options), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("EFakture"));
    setWindowTitle(kCaption);
    resize(1100, 420);
    table_ = Named(new QTableWidget(0, Column::Count), "ListaEFaktura");
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Stanje"), QString::fromUtf8("Dobavljač"), QStringLiteral("Broj fakture"),
         QStringLiteral("Iznos"), QString::fromUtf8("Dospeće"), QString::fromUtf8("Račun primaoca"),
         QStringLiteral("Model i poziv na broj"), QStringLiteral("Platilac"),
         QStringLiteral("Napomena")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    summary_ = Named(new QLabel, "EFaktureUkupno");

    const auto button = [](const char* name, const QString& text) {
        return Named(new QPushButton(text), name);
    };
    QPushButton* addFiles = button("DodajDatoteke", QString::fromUtf8("Dodaj datoteke…"));
    QPushButton* addFolder = button("DodajFolder", QString::fromUtf8("Dodaj folder…"));
    QPushButton* open = button("OtvoriNalog", QStringLiteral("Otvori nalog"));
    QPushButton* store = button("SacuvajOznacene", QString::fromUtf8("Sačuvaj označene naloge"));
    QPushButton* close = button("Zatvori", QStringLiteral("Zatvori"));
    store->setDefault(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {addFiles, addFolder, open})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(store);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(summary_);
    layout->addLayout(buttons);

    connect(addFiles, &QPushButton::clicked, this, &EInvoiceReviewDialog::AddFilesClick);
    connect(addFolder, &QPushButton::clicked, this, &EInvoiceReviewDialog::AddFolderClick);
    connect(open, &QPushButton::clicked, this, &EInvoiceReviewDialog::OpenOrderClick);
    connect(store, &QPushButton::clicked, this, &EInvoiceReviewDialog::StoreClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The slot takes no cell from the signal: it goes by currentRow, which the double click has
    // set.
    connect(table_, &QTableWidget::cellDoubleClicked, this, &EInvoiceReviewDialog::OpenOrderClick);
    connect(table_, &QTableWidget::itemChanged, this, &EInvoiceReviewDialog::UpdateSummary);
    table_->installEventFilter(this);
    UpdateSummary();
}

// Sees the table's keys before the table does. Returning true stops a key here: Enter would
// otherwise travel on to the dialog and press the default button, which stores the ticked orders.
bool EInvoiceReviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != table_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int row = table_->currentRow();
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Space:
        // Wherever the current cell is, the row's tick; a refused row has none.
        if (row >= 0 && (table_->item(row, State)->flags() & Qt::ItemIsUserCheckable)) {
            QTableWidgetItem* state = table_->item(row, State);
            state->setCheckState(state->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenOrderClick();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// Each proposal is appended before its row is shown, so ShowRow finds it under the same number.
// UpdateSummary waits until the loop is over: TickedRows needs a State item in each row, and a
// freshly inserted row has none.
void EInvoiceReviewDialog::AddProposals(const std::vector<OrderProposal>& proposals)
{
    for (const OrderProposal& proposal : proposals) {
        proposals_.push_back(proposal);
        const int row = table_->rowCount();
        table_->insertRow(row);
        ShowRow(row);
    }
    table_->resizeColumnsToContents();
    UpdateSummary();
}

void EInvoiceReviewDialog::ShowRow(int row)
{
    // Filling the cells would emit itemChanged for each one and recompute the summary every time;
    // the callers do that once afterwards.
    const QSignalBlocker block(table_);
    const OrderProposal& proposal = proposals_[static_cast<size_t>(row)];
    const OrderRow& order = proposal.order;
    const bool refused = proposal.state == ProposalState::Refused;
    QStringList cells(Column::Count);
    cells[State] = StateText(proposal.state);
    cells[Notes] = proposal.notes.join(QLatin1Char(' '));
    if (refused) {
        // A refused proposal is named by its source file and its invoice is not touched; the
        // remaining cells stay empty.
        cells[Supplier] = QFileInfo(proposal.source).fileName();
    } else {
        // Supplier, number and due date come from the invoice, the rest from the order, so edits
        // made in the order form show up only in amount, account, reference and payer.
        const EInvoice& invoice = *proposal.invoice;
        cells[Supplier] = invoice.payee.name;
        cells[Number] = invoice.number;
        cells[Amount] = FormatAmount(Money::FromDouble(order.iznos.toDouble()));
        cells[DueDate] =
            invoice.dueDate ? invoice.dueDate->toString(QStringLiteral("d.M.yyyy.")) : QString();
        cells[Account] = order.rn_pr;
        cells[Reference] = ReferenceText(order);
        cells[Payer] = ThreeLineText::Split(order.platilac)[0];
    }
    for (int column = 0; column < Column::Count; ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        item->setBackground(StateColor(proposal.state));
        item->setToolTip(column == Notes || column == State
                             ? proposal.notes.join(QLatin1Char('\n'))
                             : (column == Supplier ? proposal.source : QString()));
        if (column == Amount)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // setItem takes ownership and deletes the item it replaces, so a row can be shown again.
        table_->setItem(row, column, item);
    }
    QTableWidgetItem* state = table_->item(row, State);
    if (refused) {
        // No check state is set either, so checkState() gives Unchecked and TickedRows passes over
        // the row.
        state->setFlags(state->flags() & ~Qt::ItemIsUserCheckable);
    } else {
        state->setFlags(state->flags() | Qt::ItemIsUserCheckable);
        // What may be paid already waits for the user's tick.
        state->setCheckState(proposal.duplicate ? Qt::Unchecked : Qt::Checked);
    }
}

QList<int> EInvoiceReviewDialog::TickedRows() const
{
    QList<int> rows;
    for (int row = 0; row < table_->rowCount(); ++row)
        if (table_->item(row, State)->checkState() == Qt::Checked)
            rows.append(row);
    return rows;
}

void EInvoiceReviewDialog::UpdateSummary()
{
    // Indexed by the value of ProposalState; the text below reads 0 as ready, 1 as warning and 2
    // as refused.
    int counts[3] = {0, 0, 0};
    for (const OrderProposal& proposal : proposals_)
        ++counts[static_cast<int>(proposal.state)];
    // The total is kept in cents and turned back into an amount for display: ticked orders of
    // 1500.50 and 99.50 come to 1600.00.
    Cents total;
    const QList<int> ticked = TickedRows();
    for (int row : ticked)
        AddCents(total, AmountToCents(Money::FromDouble(
                            proposals_[static_cast<size_t>(row)].order.iznos.toDouble())));
    summary_->setText(QString::fromUtf8("Spremnih: %1, sa upozorenjem: %2, odbijenih: %3. "
                                        "Označeno za plaćanje: %4, ukupno %5 RSD.")
                          .arg(counts[0])
                          .arg(counts[1])
                          .arg(counts[2])
                          .arg(ticked.size())
                          .arg(FormatAmount(CentsToAmount(total))));
}

void EInvoiceReviewDialog::AddFilesClick()
{
    const QStringList paths = dialogs_.OpenFiles(
        kCaption, lastFolder_, QString::fromUtf8("E-fakture (*.xml *.zip);;Sve datoteke (*)"));
    if (paths.isEmpty())
        return;
    lastFolder_ = QFileInfo(paths.first()).absolutePath();
    AddProposals(read_(paths));
}

// Shares lastFolder_ with AddFilesClick, so either dialog starts from the folder last used in the
// other; the folder is handed to the reader as a list with one path.
void EInvoiceReviewDialog::AddFolderClick()
{
    const std::optional<QString> folder = dialogs_.ChooseFolder(kCaption, lastFolder_);
    if (!folder)
        return;
    lastFolder_ = *folder;
    AddProposals(read_({*folder}));
}

void EInvoiceReviewDialog::OpenOrderClick()
{
    const int row = table_->currentRow();
    if (row < 0)
        return;
    // This reference is held while the form is open. The form is modal, so the buttons that append
    // to proposals_, and could move its elements, are out of reach.
    OrderProposal& proposal = proposals_[static_cast<size_t>(row)];
    if (proposal.state == ProposalState::Refused) {
        dialogs_.Message(UserDialogs::Icon::Warning, kCaption,
                         proposal.notes.join(QLatin1Char('\n')));
        return;
    }
    OrderDialog form(StoredValue(OrderKind::Transfer), QString(), db_, options_, dialogs_, this);
    form.LoadProposal(proposal.order);
    if (form.exec() != QDialog::Accepted)
        return;
    // Only the order is replaced; state, notes and duplicate mark stay, so a row with a warning
    // keeps its colour.
    proposal.order = form.SavedOrder();
    ShowRow(row);
    // ShowRow leaves a duplicate unticked, but an order saved in the form is to be ticked. If the
    // row is ticked already, no itemChanged comes, so a changed amount needs the direct call
    // below.
    table_->item(row, State)->setCheckState(Qt::Checked);
    UpdateSummary();
}

// Works on copies of the ticked proposals. On a ZornikError the dialog stays open with its rows
// and ticks; accept() follows only when storedIds_ has been set.
void EInvoiceReviewDialog::StoreClick()
{
    std::vector<OrderProposal> chosen;
    for (int row : TickedRows())
        chosen.push_back(proposals_[static_cast<size_t>(row)]);
    if (chosen.empty()) {
        dialogs_.Message(UserDialogs::Icon::Warning, kCaption,
                         QString::fromUtf8("Nijedna faktura nije označena za plaćanje."));
        return;
    }
    try {
        storedIds_ = StoreProposedOrders(db_, chosen);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, kCaption, error.message());
        return;
    }
    accept();
}
