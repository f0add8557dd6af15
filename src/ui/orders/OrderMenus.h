#pragma once
// The three popup menus of the order list with every entry and separator. Each entry keeps its
// stable object name; the operation of a later part connects to it by its OrderMenuEntry, and
// until then the entry is present but disabled. An entry with an operation is enabled by its own
// rules: the print entry only with a selection, the debit reference only for the first kind,
// the bank export only while the kind allows it, a submenu while one of its entries is enabled.
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// The entries of the popup menus that run an operation, in menu order; each keeps its object
// name (see OrderMenus.cpp). The ten bank export entries are reached by their format number.
enum class OrderMenuEntry {
    // The menu of orders in preparation.
    SelectAll, // built in: selects all rows
    PrintSelected,
    StatusAtBank,
    StatusRealised,
    NewTemplate,
    AddToTemplate,
    RemoveDuplicates,
    CorrectPurpose,
    CorrectIssueDate,
    CorrectValueDate,
    CorrectIssueAndValueDate,
    ClearDates,
    ChoosePaymentCode,
    ClearPaymentCodes,
    EnterCurrency,
    ClearCurrencies,
    CorrectAmount,
    CorrectDebitReference,
    CorrectCreditReference,
    ExcelImport,
    ExcelExport,
    EnvelopesOfSelected,
    EnvelopesOfWholeList,
    WriteClients,
    OrderFromQr,
    OrdersFromEInvoices,
    // The menu of orders at the bank.
    RealiseOrders,
    ReturnToPreparation,
    ExcelExportAtBank,
    // The menu of realised orders.
    CopyToPreparation,
    ExcelExportRealised,
    // PopupMenuObrisani, the deleted orders.
    RestoreDeleted,
    DeletePermanently,
};

// The buttons beside the list that run an operation of a later part.
enum class OrderButton {
    LoadTemplate,        // "BitBtn14"
    Print,               // "BitBtn13"
    OrderFromQr,         // "NalogIzQrKodaDugme"
    OrdersFromEInvoices, // "NaloziIzEFakturaDugme"
};

class OrderMenus : public QObject {
    Q_OBJECT
public:
    // The menus belong to parent; "Selektuj sve" runs selectAll.
    OrderMenus(QWidget* parent, std::function<void()> selectAll);

    // The menu of the status index 0 (preparation), 1 (at the bank) or 2 (realised); nullptr
    // otherwise.
    QMenu* Popup(int statusIndex) const;
    // PopupMenuObrisani, the menu of the list of deleted orders.
    QMenu* DeletedPopup() const { return deletedPopup_; }
    QAction* Action(OrderMenuEntry entry) const;
    // The entry "ENalog0", "ENalog1", ... of a bank format (BankFormats.h); its data() is the
    // format's number.
    QAction* BankExportAction(int format) const;
    // Connects the operation to the entry and makes it available.
    void SetHandler(OrderMenuEntry entry, const std::function<void()>& handler);
    void SetBankExportHandler(int format, const std::function<void()>& handler);
    void UpdateStates(bool hasSelection, bool firstKind, bool bankExportForKind);

private:
    QAction* AddEntry(QMenu* menu, OrderMenuEntry entry, const char* name, const QString& caption);
    QAction* AddEntry(QMenu* menu, const QString& name, const QString& caption);
    QMenu* AddSubmenu(QMenu* menu, const char* name, const QString& caption);
    void Connect(QAction* action, const std::function<void()>& handler);

    QMenu* popups_[3];
    QMenu* deletedPopup_;
    QMenu* bankExport_;
    std::map<OrderMenuEntry, QAction*> entries_;
    std::vector<QAction*> bankExports_; // by format number
    QList<QAction*> actions_;           // every entry
    QList<QMenu*> submenus_;
    QSet<QAction*> available_;
};
