// New orders the filter hides: the line above the list that names them and the change of the
// filter that shows them; and the amount column's width.
#include "ui/orders/OrdersTab.h"

#include "core/orders/AddedOrders.h"
#include "core/orders/OrderListRow.h"
#include "core/orders/OrderRow.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

// Keeps knownOrderId_ as a high-water mark of order ids, and a negative mark switches the check
// off. With the mark at 120 and a highest id of 123, the ids after 120 that have no row join
// hiddenIds_ and the mark becomes 123.
void OrdersTab::NoteNewOrders()
{
    if (knownOrderId_ < 0)
        return;
    const qint64 highest = HighestOrderId(db_);
    if (highest > knownOrderId_) {
        for (const qint64 id : OrderIdsAfter(db_, knownOrderId_))
            if (model_->RowOfId(id) < 0)
                hiddenIds_.append(id);
        // Raising the mark keeps the next call from adding the same ids again.
        knownOrderId_ = highest;
    }
    // Once listed, an order is no longer news.
    hiddenIds_.erase(std::remove_if(hiddenIds_.begin(), hiddenIds_.end(),
                                    [this](qint64 id) { return model_->RowOfId(id) >= 0; }),
                     hiddenIds_.end());
    UpdateHiddenOrdersLine();
}

// After this NoteNewOrders does nothing until knownOrderId_ is set to zero or more again.
void OrdersTab::ForgetNewOrders()
{
    knownOrderId_ = -1;
    hiddenIds_.clear();
    UpdateHiddenOrdersLine();
}

// A single hidden order is described by party, amount, currency and date. Several orders, or a
// single one that can't be read any more, get only the count.
void OrdersTab::UpdateHiddenOrdersLine()
{
    if (hiddenIds_.isEmpty()) {
        hiddenOrdersLine_->hide();
        return;
    }
    QString text;
    const std::optional<OrderRow> order =
        hiddenIds_.size() == 1 ? FindOrderRow(db_, hiddenIds_.first()) : std::nullopt;
    if (order) {
        // The order as its row would show it.
        const OrderListRow row = MakeOrderListRow(*order, 0);
        // Only the first line of the party's text is used, so "Firma\nUlica 1" gives "Firma". If
        // the payer's first line is blank, the recipient's takes its place.
        const QString payer = order->platilac.section(QLatin1Char('\n'), 0, 0).trimmed();
        const QString party =
            payer.isEmpty() ? order->primalac.section(QLatin1Char('\n'), 0, 0).trimmed() : payer;
        const QString date = row.datum ? QStringLiteral("datum ") + OrderListText(row, kColumnDatum)
                                       : QStringLiteral("bez datuma.");
        // One arg call fills all four places together, so a percent sign and digit inside a
        // party's name is not taken for a place to fill.
        text = QStringLiteral("Trenutni filter ne prikazuje novi nalog: %1, %2 %3, %4")
                   .arg(party, OrderListText(row, kColumnIznos), OrderListText(row, kColumnValuta),
                        date);
    } else {
        text =
            QStringLiteral("Trenutni filter ne prikazuje %1 novih naloga.").arg(hiddenIds_.size());
    }
    hiddenOrdersText_->setText(text);
    hiddenOrdersLine_->show();
}

// Steers the filter to the last hidden order and brings along the others that fit the same list.
// If that last order is gone, only its id is dropped and the line is redrawn, so the next call
// starts from the one before it.
void OrdersTab::ShowHiddenOrders()
{
    if (hiddenIds_.isEmpty())
        return;
    const std::optional<OrderRow> latest = FindOrderRow(db_, hiddenIds_.last());
    if (!latest) {
        hiddenIds_.removeLast();
        UpdateHiddenOrdersLine();
        return;
    }
    // The latest order's kind and status, and the days of all hidden orders that go with it.
    const bool dated = latest->datum.has_value();
    // The range starts from the days already chosen and only grows: 10 to 15 with hidden orders on
    // 8 and 12 becomes 8 to 15.
    QDate first = fromDate_->date();
    QDate last = toDate_->date();
    QList<qint64> shown;
    for (const qint64 id : hiddenIds_) {
        const std::optional<OrderRow> order = FindOrderRow(db_, id);
        // One filter shows one kind, one status, and either dated or undated orders, so a hidden
        // order that differs in any of these is left out of the selection.
        if (!order || order->id_vrste != latest->id_vrste ||
            order->id_statusa != latest->id_statusa || order->obrisan ||
            order->datum.has_value() != dated)
            continue;
        shown.append(id);
        if (dated) {
            first = std::min(first, order->datum->date());
            last = std::max(last, order->datum->date());
        }
    }
    LoadOnceAfter([&] {
        const int kind = kindCombo_->findData(latest->id_vrste);
        if (kind >= 0)
            kindCombo_->setCurrentIndex(kind);
        const int status = statusCombo_->findData(latest->id_statusa);
        if (status >= 0)
            statusCombo_->setCurrentIndex(status);
        withoutDate_->setChecked(!dated);
        if (dated) {
            fromDate_->setDate(first);
            toDate_->setDate(last);
        }
        // The search text is cleared only when it alone hides the order: the full filter rejects
        // it, but the same filter with an empty search accepts it.
        OrdersFilter wanted = Filter();
        wanted.search.clear();
        if (!OrdersFilterShows(Filter(), *latest) && OrdersFilterShows(wanted, *latest))
            searchEdit_->clear();
        OrderKindChange();
        LoadOrders();
    });
    // Rows are looked up after the load, since it can move them; ids the list still doesn't hold
    // are skipped.
    QItemSelection selection;
    for (const qint64 id : shown) {
        const int row = model_->RowOfId(id);
        if (row >= 0)
            selection.select(model_->index(row, 0), model_->index(row, OrderListModel::kIdColumn));
    }
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // An empty selection has no first range to read.
    if (!selection.isEmpty())
        list_->scrollTo(selection.first().topLeft());
    list_->setFocus();
    UpdateTotals();
}

// The column is only widened, so a larger width set by the user stays. Sizes are compared without
// sign, so -1500 counts as wider than 900. An empty list leaves the width alone.
void OrdersTab::FitAmountColumn()
{
    // The widest amount is the one of most digits: the largest in size.
    const std::vector<OrderListRow>& rows = model_->Rows();
    const auto widest =
        std::max_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return std::abs(a.data.iznos.Raw()) < std::abs(b.data.iznos.Raw());
        });
    if (widest == rows.end())
        return;
    // The added 16 pixels leave room around the text in its cell.
    const int needed =
        list_->fontMetrics().horizontalAdvance(OrderListText(*widest, kColumnIznos)) + 16;
    if (list_->columnWidth(kColumnIznos) < needed)
        list_->setColumnWidth(kColumnIznos, needed);
}
