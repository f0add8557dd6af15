#pragma once
// ListaNalogPrenos: the order list's view. It reports every key release and mouse button
// release after the view has handled it, so that the totals follow the selection. Home and End
// (with or without Ctrl) go to the first and last order and select it, as in a list. The payer
// and recipient columns give up width (down to a floor) so that every column fits the view.
#include <QTableView>

class OrderListView : public QTableView {
    Q_OBJECT
public:
    explicit OrderListView(QWidget* parent = nullptr);

Q_SIGNALS:
    void KeyReleased();
    void MouseReleased();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
