/*
 * Shows the clients found by the search text in a table and keeps that table in step with the
 * database. Refresh replaces the whole list with a new search, while adding, editing and deleting
 * write to the database first and then change just the affected rows of the model, so no new
 * search is run after them. Buttons, double click and the keys caught by the event filter lead to
 * the same methods. The constructor does not search, so the list is empty until Refresh is first
 * called.
 */
#include "ui/registers/ClientsTab.h"

#include "ui/app/WidgetHelpers.h"

#include "core/data/Options.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
#include "ui/registers/ClientDialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

int ClientListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children, so Qt expects 0 for it.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ClientListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ClientListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const ClientRow& row = rows_[index.row()];
    switch (index.column()) {
    case 0:
        // The number is the position in the list, not the client's id: row 0 shows "1.". It is
        // worked out on each call, so rows below a deleted one are renumbered without any stored
        // value changing.
        return QString::number(index.row() + 1) + QLatin1Char('.');
    case 1:
        return row.naziv;
    case 2:
        return row.adresa;
    case 3:
        return row.mesto;
    default:
        return row.br_rn;
    }
}

QVariant ClientListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must match the cases in data and the count of 5 in columnCount, since section
    // indexes this array directly.
    static const char* const captions[] = {"Br.", "NAZIV", "ADRESA", "MESTO", "BR.RAČUNA"};
    return QString::fromUtf8(captions[section]);
}

void ClientListModel::Reset(QList<ClientRow> rows)
{
    // The begin and end calls must enclose the change in this and the next methods, because
    // attached views update their indexes and selection from them.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ClientListModel::Append(const ClientRow& row)
{
    // The new row goes to the end: with 3 rows present, at is 3, and first and last are equal
    // because one row is added.
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.append(row);
    endInsertRows();
}

void ClientListModel::Replace(int row, const ClientRow& client)
{
    rows_[row] = client;
    // Covers columns 0 to 4, the whole row, so a new column has to be added here as well.
    Q_EMIT dataChanged(index(row, 0), index(row, 4));
}

void ClientListModel::RemoveRows(QList<int> rows)
{
    // Rows are removed from the highest down, so that a removal does not shift those still to
    // come. For rows 1 and 3, row 3 goes first and then row 1; the other way round, the old row 3
    // would have moved to 2 and its neighbour would be removed. Each row must appear once in the
    // list.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows) {
        beginRemoveRows({}, row, row);
        rows_.removeAt(row);
        endRemoveRows();
    }
}

ClientsTab::ClientsTab(Database& db, Options& options, UserDialogs& dialogs, WaitWindow& wait,
                       QWidget* parent)
    : QWidget(parent), db_(db), options_(options), dialogs_(dialogs), wait_(wait)
{
    searchEdit_ = new QLineEdit;
    searchEdit_->setObjectName(QStringLiteral("FindPlatioca"));
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("OsveziKomitente"));
    refresh->setIcon(ProgramIcon("refresh"));
    list_ = new QTableView;
    list_->setObjectName(QStringLiteral("ListaPlatioca"));
    list_->setModel(&model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected for deletion; EditClick picks one of them.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(22);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setColumnWidth(0, 50);
    list_->setColumnWidth(1, 250);
    list_->setColumnWidth(2, 180);
    list_->setColumnWidth(3, 120);
    const QString hint =
        QStringLiteral("Evidencija komintenata ( INS-Novi unos, ENTER-Korekcija, DEL-Brisanje )");
    list_->setToolTip(hint);
    list_->setStatusTip(hint);
    list_->installEventFilter(this);

    auto* add = HintButton("NoviKomitent", "new", QStringLiteral("Unos nove stavke"));
    auto* edit = HintButton("KorekcijaKomitenta", "edit", QStringLiteral("Korekcija podataka"));
    auto* remove = HintButton("BrisanjeKomitenta", "delete", QStringLiteral("Brisanje stavke"));
    auto* excel = new QPushButton(QStringLiteral("Ubacivanje podataka iz Excel fajla"));
    excel->setObjectName(QStringLiteral("UvozKomitenata"));
    excel->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Pretraga:")), 0, 0);
    layout->addWidget(searchEdit_, 0, 1);
    layout->addWidget(refresh, 0, 2);
    layout->addWidget(list_, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(excel);
    layout->addLayout(buttons, 2, 0, 1, 3);

    connect(refresh, &QToolButton::clicked, this, &ClientsTab::Refresh);
    // The option is read at each change of the text through the reference, so switching it takes
    // effect without rebuilding the tab. When it is off, the refresh button runs the search.
    connect(searchEdit_, &QLineEdit::textChanged, this, [this] {
        if (options_.AutoFil)
            Refresh();
    });
    connect(add, &QPushButton::clicked, this, &ClientsTab::NewClick);
    connect(edit, &QPushButton::clicked, this, &ClientsTab::EditClick);
    connect(remove, &QPushButton::clicked, this, &ClientsTab::DeleteClick);
    connect(list_, &QTableView::doubleClicked, this, &ClientsTab::EditClick);
}

// Returning true keeps a handled key from the table, which would otherwise act on it too.
bool ClientsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert) {
            NewClick();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            EditClick();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            DeleteClick();
            return true;
        }
        // The modifiers are compared for equality, so Alt+A counts but Ctrl+Alt+A goes on to the
        // table.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::AltModifier) {
            SelectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ClientsTab::Refresh()
{
    // The scope object lives to the end of the method, so it covers both the search and the reset
    // of the model.
    WaitWindow::Scope wait(wait_);
    model_.Reset(Clients::Search(db_, searchEdit_->text(), options_.Limit));
}

QList<int> ClientsTab::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model gives the rows in no promised order; sorting makes first() in EditClick
    // the topmost selected row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ClientsTab::NewClick()
{
    ClientDialog dialog(QStringLiteral("Unos novog komitenta"), Client{}, dialogs_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Client client = dialog.Result();
    // The id comes from the insert and must be set before the row is appended, as later edits and
    // deletions find the client by the id in its row.
    client.id = Clients::Insert(db_, client);
    model_.Append(
        {client.id, client.naziv, client.adresa, client.mesto, client.accounts.CurrentAccount()});
}

void ClientsTab::EditClick()
{
    const QModelIndex current = list_->currentIndex();
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return;
    // The current row can lie outside the selection, for example after Ctrl+click has deselected
    // it. With rows 2 and 5 selected, a current row of 5 is edited, but a current row of 7 leads
    // to row 2.
    const int row =
        current.isValid() && selected.contains(current.row()) ? current.row() : selected.first();
    // The row holds just the current account, so the full client is read by id. Name, address and
    // place are then taken from the row, so the dialog opens with what the list shows.
    Client client = Clients::Read(db_, model_.Row(row).id);
    const ClientRow& shown = model_.Row(row);
    client.naziv = shown.naziv;
    client.adresa = shown.adresa;
    client.mesto = shown.mesto;
    ClientDialog dialog(QStringLiteral("Korekcija podataka komitenta"), client, dialogs_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    client = dialog.Result();
    Clients::Update(db_, client);
    model_.Replace(row, {client.id, client.naziv, client.adresa, client.mesto,
                         client.accounts.CurrentAccount()});
}

void ClientsTab::DeleteClick()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    if (!dialogs_.WarningQuestion(QStringLiteral("Provera"),
                                  QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;
    QList<qint64> ids;
    // The ids are collected while the row numbers still fit the model, and the rows leave the list
    // after the database deletion has returned.
    for (int row : rows)
        ids.append(model_.Row(row).id);
    Clients::Delete(db_, ids);
    model_.RemoveRows(rows);
}

void ClientsTab::SelectAll()
{
    WaitWindow::Scope wait(wait_);
    list_->selectAll();
}
