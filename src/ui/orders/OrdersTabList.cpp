// The order list's rows: selection, sorting, updates in place, and the new, edit and delete
// operations with their keys.
#include "ui/orders/OrdersTab.h"

#include "core/ZornikError.h"
#include "core/domain/Order.h"
#include "core/orders/AddedOrders.h"
#include "core/orders/OrderListRow.h"
#include "core/orders/OrderRow.h"
#include "core/orders/OrderWrites.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/OrderDialog.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <algorithm>

void OrdersTab::SelectAllRows()
{
    list_->selectAll();
    list_->setFocus();
}

void OrdersTab::SelectAllOrders()
{
    SelectAllRows();
    UpdateTotals();
}

void OrdersTab::PreparationMenuPopup()
{
    UpdateMenuStates();
}

// The flags stand one per row in list order. Adjacent selected rows are joined into one range, so
// a long selection stays a few ranges: flags 0,1,1,0,1 give rows 1 to 2 and row 4. Flags that are
// all false, or none at all, clear the selection.
void OrdersTab::ReselectRows(const std::vector<bool>& selected)
{
    QItemSelection selection;
    // Ranges must reach the last column, because Qt's isRowSelected and selectedRows count a row
    // only when it is selected in full.
    const int columns = model_->columnCount() - 1;
    for (std::size_t row = 0; row < selected.size(); ++row) {
        if (!selected[row])
            continue;
        std::size_t last = row;
        while (last + 1 < selected.size() && selected[last + 1])
            ++last;
        selection.select(model_->index(static_cast<int>(row), 0),
                         model_->index(static_cast<int>(last), columns));
        // Jumps to the end of the run; the loop's own step then goes on to the row after it.
        row = last;
    }
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// A second click on the same column turns the order round, another column starts ascending.
// Sorting gives rows new numbers, so the selection and the current row are remembered by order id
// before the sort and looked up again after it.
void OrdersTab::OrderListColumnClick(int column)
{
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    } else {
        sortColumn_ = column;
        sortDescending_ = false;
    }
    // The selection and the current row follow their orders to their new places.
    const std::vector<bool> flags = SelectionFlags();
    QSet<qint64> selectedIds;
    for (std::size_t row = 0; row < flags.size(); ++row)
        if (flags[row])
            selectedIds.insert(model_->Row(static_cast<int>(row)).data.id);
    const QModelIndex current = list_->currentIndex();
    // Zero stands for no current row and skips the step that restores it below.
    const qint64 currentId = current.isValid() ? model_->Row(current.row()).data.id : 0;

    model_->Sort(column, sortDescending_);

    std::vector<bool> moved(flags.size(), false);
    for (std::size_t row = 0; row < moved.size(); ++row)
        moved[row] = selectedIds.contains(model_->Row(static_cast<int>(row)).data.id);
    if (currentId != 0) {
        const int row = model_->RowOfId(currentId);
        // NoUpdate moves the current row without touching the selection, which ReselectRows then
        // replaces as a whole.
        list_->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                                 QItemSelectionModel::NoUpdate);
        list_->scrollTo(model_->index(row, 0));
    }
    ReselectRows(moved);
    QHeaderView* header = list_->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The ids come in list order from top to bottom, whatever order the rows were clicked in; the
// result is empty when nothing is selected.
QList<qint64> OrdersTab::SelectedIds() const
{
    QList<qint64> ids;
    const std::vector<bool> flags = SelectionFlags();
    for (std::size_t row = 0; row < flags.size(); ++row)
        if (flags[row])
            ids.append(model_->Row(static_cast<int>(row)).data.id);
    return ids;
}

// The current row wins if it is selected. It can also be unselected, for instance after a
// Ctrl+click took it out, and then the topmost selected row is used: current 5 with rows 7 and 2
// selected gives 2. With no selection the result is -1.
int OrdersTab::CurrentSelectedRow() const
{
    const QItemSelectionModel* selection = list_->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        return -1;
    // Qt promises no order for selectedRows, so the smallest row number is searched for.
    return std::min_element(
               rows.begin(), rows.end(),
               [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); })
        ->row();
}

// All row numbers are gathered, in ascending order, before the model removes anything, since a
// removal shifts the rows below it. Ids that are not in the list are passed over.
void OrdersTab::RemoveOrders(const QList<qint64>& ids)
{
    const QSet<qint64> wanted(ids.begin(), ids.end());
    std::vector<int> rows;
    for (int row = 0; row < model_->rowCount(); ++row)
        if (wanted.contains(model_->Row(row).data.id))
            rows.push_back(row);
    model_->RemoveRows(std::move(rows));
}

// Compares with loadedFilter_ and not with Filter(), which ShowHiddenOrders reads after setting
// the controls. While loadedFilter_ is empty no order belongs to the list.
bool OrdersTab::RowBelongsToList(const OrderRow& order) const
{
    return loadedFilter_ && OrdersFilterShows(*loadedFilter_, order);
}

void OrdersTab::ShowGroupChange(const QList<qint64>& ids, const QStringList& columns,
                                const QVariantList& values)
{
    // The change is all or nothing and wrote the same values into every order.
    model_->UpdateRows(ids, [&](OrderListRow& row) { ApplyGroupValues(row, columns, values); });
    FitAmountColumn();
}

void OrdersTab::AppendOrder(const OrderRow& order)
{
    // The count is taken before the row is added, so with 12 rows the new one is made with 13.
    model_->AppendRow(MakeOrderListRow(order, model_->rowCount() + 1));
    FitAmountColumn();
}

// The form is opened only for a chosen kind; no entry or a kind id of 0 ends the call. The order
// is taken from SavedOrder after the form is accepted, and the totals are updated even when the
// list doesn't take the row.
void OrdersTab::NewOrder()
{
    if (KindIndex() < 0 || KindId() == 0)
        return;
    OrderDialog form(KindId(), KindName(), db_, options_, dialogs_, this);
    form.LoadNew();
    if (form.exec() != QDialog::Accepted)
        return;
    // An order in preparation is shown only in the list of its kind and of that status.
    if (RowBelongsToList(form.SavedOrder())) {
        AppendOrder(form.SavedOrder());
        list_->scrollToBottom();
    }
    UpdateTotals();
}

// The order is read from the database again and not taken from the list row, so the form starts
// from the stored values. Nothing opens without a selected row, while loadedDeleted_ is set, or
// when the order is no longer found.
void OrdersTab::EditOrder()
{
    const int row = CurrentSelectedRow();
    if (row < 0 || loadedDeleted_)
        return;
    const std::optional<OrderRow> order = FindOrderRow(db_, model_->Row(row).data.id);
    if (!order)
        return;
    // The form shows typed values; a stored value it cannot show exactly (a text amount) would
    // be saved back changed, so such an order is not opened.
    try {
        // The result is dropped on purpose: the call is made only to see whether the conversion
        // throws.
        OrderFromRow(*order);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Izmena naloga"),
                         error.message() +
                             QStringLiteral("\nNalog nije otvoren, da se sačuvane vrednosti ne "
                                            "bi promenile."));
        return;
    }
    // The form follows the order's own kind, whatever the kind list shows now.
    const int kindEntry = kindCombo_->findData(order->id_vrste);
    const QString kindName = kindEntry >= 0 ? kindCombo_->itemText(kindEntry) : QString();
    OrderDialog form(order->id_vrste, kindName, db_, options_, dialogs_, this);
    form.LoadOrder(*order);
    if (form.exec() != QDialog::Accepted)
        return;
    // The row is looked up by id again because exec runs its own event loop, during which the list
    // can change. It is then replaced in place with no filter test, so an edited order stays
    // listed even if it no longer fits the filter.
    const int shown = model_->RowOfId(order->id);
    model_->ReplaceRow(shown, MakeOrderListRow(form.SavedOrder(), 0));
    FitAmountColumn();
    UpdateTotals();
}

// The database is written before the list changes, so a failed write leaves the rows and their
// selection as they were. A refused question also changes nothing.
void OrdersTab::DeleteSelectedOrders()
{
    const QList<qint64> ids = SelectedIds();
    if (ids.isEmpty() || loadedDeleted_)
        return;
    if (!dialogs_.WarningQuestion(QStringLiteral("Provera"),
                                  QStringLiteral("Sigurno želite obrisati selektovane stavke?")))
        return;
    try {
        MarkOrdersDeleted(db_, ids);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Brisanje naloga"),
                         error.message());
        return;
    }
    RemoveOrders(ids);
    UpdateTotals();
}

// Handles key presses of the list only. Returning true keeps a handled key from the view, which
// would otherwise act on it as well; the rest goes on to the base class.
bool OrdersTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != list_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EditOrder();
        return true;
    case Qt::Key_Insert:
        NewOrder();
        return true;
    case Qt::Key_Delete:
        DeleteSelectedOrders();
        return true;
    case Qt::Key_A:
        // The modifiers must be exactly Alt. A plain A or Ctrl+A falls through to the view's own
        // handling.
        if (key->modifiers() == Qt::AltModifier) {
            WaitWindow::Scope wait(wait_);
            SelectAllRows();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
