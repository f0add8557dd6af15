/*
 * Sets up a row-selecting, non-editable table and changes how it answers keys and resizing. For
 * Home and End, moveCursor picks the target row and selectionCommand makes the Ctrl variants
 * select it too. Key and mouse releases go to the base class first and are then announced by a
 * signal, so a listener sees the selection as it is after the event. On each resize, the payer and
 * recipient columns share the width that the other columns leave.
 */
#include "ui/orders/OrderListView.h"

#include "core/orders/OrderListRow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

OrderListView::OrderListView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    // The selection stays visible without the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
    // Fixed row heights keep 100,000 rows fast to load and scroll.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height follows the font: a font 16 pixels high gives rows of 22.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
}

// The base table takes plain Home and End as moves within the row, so both are redirected here to
// the first and last row. The column is kept; without a current cell it is -1, which is raised to
// 0. An empty list is left to the base class.
QModelIndex OrderListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (rows > 0 && (cursorAction == MoveHome || cursorAction == MoveEnd)) {
        const int column = qMax(0, currentIndex().column());
        return model()->index(cursorAction == MoveHome ? 0 : rows - 1, column, rootIndex());
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

QItemSelectionModel::SelectionFlags OrderListView::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const
{
    // Ctrl would only move the current row; Ctrl+Home and Ctrl+End select it as Home and End do.
    if (event && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl. With Shift held as well, the base class decides, so
        // a selection can still be extended.
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
            key->modifiers() == Qt::ControlModifier)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return QTableView::selectionCommand(index, event);
}

void OrderListView::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    Q_EMIT KeyReleased();
}

void OrderListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    Q_EMIT MouseReleased();
}

void OrderListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // A resize can arrive before a model is set, and then there are no columns to measure.
    if (!model())
        return;
    // The two text columns are designed 225 wide; the others keep theirs.
    constexpr int kDesigned = 225, kFloor = 120;
    int others = 0;
    for (int column = 0; column < model()->columnCount(); ++column)
        if (column != kColumnPlatilac && column != kColumnPrimalac)
            others += columnWidth(column);
    // With 550 taken by the others, a viewport of 900 gives each column 175. One of 1200 would
    // give 325 and is held at 225; one of 700 would give 75 and is raised to 120, so the table
    // then becomes wider than the viewport.
    const int each = std::clamp((viewport()->width() - others) / 2, kFloor, kDesigned);
    setColumnWidth(kColumnPlatilac, each);
    setColumnWidth(kColumnPrimalac, each);
}
