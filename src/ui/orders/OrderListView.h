#pragma once
// ListaNalogPrenos: the order list's view. It reports every key release and mouse button
// release after the view has handled it, so that the totals follow the selection.
#include <QTableView>

class OrderListView : public QTableView {
    Q_OBJECT
public:
    explicit OrderListView(QWidget* parent = nullptr);

Q_SIGNALS:
    void KeyReleased();
    void MouseReleased();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
