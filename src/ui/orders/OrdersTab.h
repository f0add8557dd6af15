#pragma once
// The orders tab: the filter (kind, status, date range or orders without a date, search text)
// over the order list, the totals line, the buttons for new, edit, delete, template and print,
// and the three popup menus. New, edit and delete are carried out here through the order form;
// the other operations connect to their menu entry (OrderMenuEntry) or button (OrderButton)
// with SetHandler, and until then the entry is present but disabled. The last entry of the status
// selector, "Obrisani nalozi", lists the deleted orders of the kind with their own popup menu.
#include "core/data/ListQueries.h"
#include "core/data/LookupTables.h"
#include "ui/orders/OrderMenus.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class Database;
class OrderListModel;
class OrderListView;
class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class WaitWindow;
class UserDialogs;
struct Options;
struct OrderRow;

class OrdersTab : public QWidget {
    Q_OBJECT
public:
    OrdersTab(Database& db, Options& options, UserDialogs& dialogs, WaitWindow& wait,
              QWidget* parent = nullptr);
    ~OrdersTab() override;

    // The kinds, selecting the remembered index when it is in range.
    void SetKinds(const QList<LookupRow>& kinds, int rememberedIndex);
    // The statuses and after them the entry of deleted orders, left without a selection; the
    // caller selects one with SelectStatus.
    void SetStatuses(const QList<LookupRow>& statuses);
    void SelectStatus(int index);
    // The number of statuses, without the entry of deleted orders.
    int StatusCount() const;
    // Whether the entry of deleted orders is chosen.
    bool IsDeletedList() const;
    int KindCount() const;
    // The filter's check box "Prikaz naloga bez datuma"; a change runs its handler.
    void SetWithoutDate(bool on);

    // The selected kind and status: index in their list (-1 for none) and id (0 for none).
    int KindIndex() const;
    qint64 KindId() const;
    QString KindName() const;
    int StatusIndex() const;
    qint64 StatusId() const;

    // The list's filter as its controls and the record limit stand now.
    OrdersFilter Filter() const;
    // Refills the list from the filter; totals are left to UpdateTotals.
    void LoadOrders();
    // Rewrites the totals line from the rows and the selection.
    void UpdateTotals();
    // Runs steps that may each load and total the list; the loads wait, and afterwards the list
    // is loaded once with the filter of the last load asked for, and totalled: the rows the
    // steps would leave shown, read once.
    void LoadOnceAfter(const std::function<void()>& steps);
    QString StatusText() const;

    // The selected rows' order ids, top to bottom.
    QList<qint64> SelectedIds() const;
    // Removes the rows of these orders; then run UpdateTotals.
    void RemoveOrders(const QList<qint64>& ids);
    // Shows a group change that wrote these values into these columns of these orders: their
    // rows take the values in place, without reading the orders again; then run UpdateTotals.
    void ShowGroupChange(const QList<qint64>& ids, const QStringList& columns,
                         const QVariantList& values);
    // Adds the row of a saved order at the end.
    void AppendOrder(const OrderRow& order);
    // Whether the list as filtered now shows this order.
    bool RowBelongsToList(const OrderRow& order) const;
    // Orders added since the list last looked that its filter hides are named in a line above
    // the list, with a button that changes the filter to show them. UpdateTotals looks.
    void NoteNewOrders();
    // Changes the filter so that the hidden new orders of the latest one's kind and status are
    // listed, and selects them.
    void ShowHiddenOrders();
    // After the database was replaced: every order in it counts as known.
    void ForgetNewOrders();
    QList<qint64> HiddenNewOrders() const { return hiddenIds_; }

    OrderListModel& Model() const { return *model_; }
    OrderListView& List() const { return *list_; }

    QAction* MenuAction(OrderMenuEntry entry) const;
    // The bank export entry of the format (0 to 9).
    QAction* BankExportAction(int format) const;
    QPushButton* Button(OrderButton button) const;
    // Connects an operation to a menu entry or button and makes it available; the entry's own
    // rules (selection, kind) then decide whether it is enabled.
    void SetHandler(OrderMenuEntry entry, std::function<void()> handler);
    void SetHandler(OrderButton button, std::function<void()> handler);
    void SetBankExportHandler(int format, std::function<void()> handler);
    QMenu* PopupMenu(int statusIndex) const;
    // The popup menu the list shows now (by status).
    QMenu* CurrentPopupMenu() const { return currentPopup_; }

    // Handlers.
    void OrderKindChange();
    void WithoutDateChange();
    void ReloadList();
    void SelectAllOrders();
    void PreparationMenuPopup();
    void OrderListColumnClick(int column);
    void NewOrder();
    void EditOrder(); // the current selected row
    void DeleteSelectedOrders();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateMenuStates();
    void SelectAllRows();
    void ReselectRows(const std::vector<bool>& selected);
    std::vector<bool> SelectionFlags() const;
    int CurrentSelectedRow() const;
    void Load(const OrdersFilter& filter);
    void UpdateButtons();
    void UpdateHiddenOrdersLine();
    // Widens the amount column to the widest amount listed.
    void FitAmountColumn();

    Database& db_;
    Options& options_;
    UserDialogs& dialogs_;
    WaitWindow& wait_;
    OrderListModel* model_;
    OrderMenus* menus_;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
    std::optional<OrdersFilter> loadedFilter_;
    bool loadedDeleted_ = false;
    qint64 knownOrderId_ = -1; // the highest order id the list has looked at; -1 before a load
    QList<qint64> hiddenIds_;  // new orders the filter hides
    bool deferringLoads_ = false;
    std::optional<OrdersFilter> deferredLoad_;
    bool eNalogForKind_ = true;
    QSet<QPushButton*> available_; // the template and print buttons once connected
    QMenu* currentPopup_ = nullptr;

    QGroupBox* filterBox_;
    QLineEdit* searchEdit_;
    QComboBox* kindCombo_;
    QComboBox* statusCombo_;
    QDateTimeEdit* fromDate_;
    QDateTimeEdit* toDate_;
    QCheckBox* withoutDate_;
    QToolButton* reloadButton_;
    QGroupBox* listBox_;
    QWidget* hiddenOrdersLine_;
    QLabel* hiddenOrdersText_;
    OrderListView* list_;
    QPushButton* newButton_;
    QPushButton* editButton_;
    QPushButton* deleteButton_;
    QPushButton* templateButton_;
    QPushButton* printButton_;
    QPushButton* qrButton_;
    QPushButton* eInvoiceButton_;
    QStatusBar* statusBar_;
    QLabel* statusPanel_;
};
