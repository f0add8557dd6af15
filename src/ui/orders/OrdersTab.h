#pragma once
// The orders tab: the filter (kind, status, date range or orders without a date, search text)
// over the order list, the totals line, the buttons for new, edit, delete, template and print,
// and the three popup menus. New, edit and delete are carried out here through the order form;
// the other operations connect to their menu entry or button by object name with SetHandler,
// and until then the entry is present but disabled.
#include "core/data/LookupTables.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>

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
class Tucitavanje;
class UserDialogs;
struct Options;
struct OrderRow;

// Object names of the menu entries and buttons that later operations connect to.
namespace OrdersMenu {
// PopupMenu1, orders in preparation.
inline constexpr char SelektujSve[] = "MenuItem9"; // built in: selects all rows
inline constexpr char StampajSelektovane[] = "StampajSelektovane";
inline constexpr char StatusUBanci[] = "PromeniStatusUBanci";
inline constexpr char StatusRealizovano[] = "PromeniStatusRealizovano";
inline constexpr char NoviSablon[] = "NoviSablon";
inline constexpr char DodajUPostojeci[] = "DodajUPostojeciSablon";
inline constexpr char BrisanjeDuplih[] = "BrisanjeDuplihNaloga";
inline constexpr char KorekcijaOpisa[] = "KorekcijaOpisa";
inline constexpr char KorekcijaDatumaIzdavanja[] = "KorekcijaDatumaIzdavanja";
inline constexpr char KorekcijaDatumaValute[] = "KorekcijaDatumaValute";
inline constexpr char KorekcijaDatumaIzdavanjaIValute[] = "KorekcijaDatumaIzdavanjaIValute";
inline constexpr char ObrisiDatume[] = "ObrisiSveDatume";
inline constexpr char IzborSifrePlacanja[] = "IzborSifrePlacanja";
inline constexpr char ObrisiSifrePlacanja[] = "ObrisiSifrePlacanja";
inline constexpr char UpisValute[] = "UpisValute";
inline constexpr char ObrisiValute[] = "ObrisiValute";
inline constexpr char KorekcijaIznosa[] = "KorekcijaIznosa";
inline constexpr char PozivZaduzenja[] = "KorekcijaPozivaZaduzenja";
inline constexpr char PozivOdobrenja[] = "KorekcijaPozivaOdobrenja";
inline constexpr char UvozExcel[] = "UvozIzExcela";
inline constexpr char IzvozExcel[] = "IzvozUExcel1";
inline constexpr char KoverteSelektovane[] = "KoverteSelektovane";
inline constexpr char KoverteCelaLista[] = "KoverteCelaLista";
// The ten bank formats: "ENalog0" to "ENalog9"; each entry's data() is its format number.
QString ENalog(int format);
inline constexpr char UpisKomintenata[] = "UpisKomintenataUBazu";
// PopupMenu2, orders at the bank.
inline constexpr char RealizujNaloge[] = "RealizujNaloge";
inline constexpr char VratiUPripremu[] = "VratiUPripremu";
inline constexpr char IzvozExcel2[] = "IzvozUExcel2";
// PopupMenu3, realised orders.
inline constexpr char KopirajUPripremu[] = "KopirajUPripremu";
inline constexpr char IzvozExcel3[] = "IzvozUExcel3";
// Buttons.
inline constexpr char UcitajSablon[] = "BitBtn14";
inline constexpr char Stampaj[] = "BitBtn13";
} // namespace OrdersMenu

class OrdersTab : public QWidget {
    Q_OBJECT
public:
    OrdersTab(Database& db, Options& options, UserDialogs& dialogs, Tucitavanje& wait,
              QWidget* parent = nullptr);
    ~OrdersTab() override;

    // The kinds, selecting the remembered index when it is in range.
    void SetKinds(const QList<LookupRow>& kinds, int rememberedIndex);
    // The statuses, left without a selection; the caller selects one with SelectStatus.
    void SetStatuses(const QList<LookupRow>& statuses);
    void SelectStatus(int index);
    int StatusCount() const;
    int KindCount() const;
    // The filter's check box "Prikaz naloga bez datuma"; a change runs its handler.
    void SetBezDatuma(bool on);

    // The selected kind and status: index in their list (-1 for none) and id (0 for none).
    int KindIndex() const;
    qint64 KindId() const;
    QString KindName() const;
    int StatusIndex() const;
    qint64 StatusId() const;

    // Refills the list from the filter; totals are left to UpdateTotals.
    void LoadOrders();
    // Rewrites the totals line from the rows and the selection.
    void UpdateTotals();
    QString StatusText() const;

    // The selected rows' order ids, top to bottom.
    QList<qint64> SelectedIds() const;
    // Removes the rows of these orders; then run UpdateTotals.
    void RemoveOrders(const QList<qint64>& ids);
    // Reads these orders again and rewrites their rows in place (a row whose order is gone,
    // deleted or no longer of the list's kind and status is removed); then run UpdateTotals.
    void RefreshOrders(const QList<qint64>& ids);
    // Adds the row of a saved order at the end.
    void AppendOrder(const OrderRow& order);

    OrderListModel& Model() const { return *model_; }
    OrderListView& List() const { return *ListaNalogPrenos; }

    // A menu entry or button by object name (OrdersMenu); nullptr for an unknown name.
    QAction* MenuAction(const QString& name) const;
    // Connects an operation to a menu entry or button and makes it available; the entry's own
    // rules (selection, kind) then decide whether it is enabled.
    void SetHandler(const QString& name, std::function<void()> handler);
    QMenu* PopupMenu(int statusIndex) const;
    // The popup menu the list shows now (by status).
    QMenu* CurrentPopupMenu() const { return currentPopup_; }

    // Handlers.
    void NalogVrsteChange();
    void BezDatumaChange();
    void SpeedButton4Click();
    void MenuItem9Click();
    void PopupMenu1Popup();
    void ListaNalogPrenosColumnClick(int column);
    void BitBtn10Click(); // new order
    void BitBtn12Click(); // edit the selected order
    void BitBtn11Click(); // delete the selected orders

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    QAction* AddEntry(QMenu* menu, const QString& name, const QString& caption);
    QMenu* AddSubmenu(QMenu* menu, const char* name, const QString& caption);
    void UpdateMenuStates();
    void SelectAllRows();
    void ReselectRows(const std::vector<bool>& selected);
    std::vector<bool> SelectionFlags() const;
    int CurrentSelectedRow() const;
    bool RowBelongsToList(const OrderRow& order) const;

    Database& db_;
    Options& options_;
    UserDialogs& dialogs_;
    Tucitavanje& wait_;
    OrderListModel* model_;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
    qint64 loadedKind_ = 0;
    qint64 loadedStatus_ = 0;
    bool eNalogForKind_ = true;
    QHash<QString, QAction*> actions_;
    QList<QMenu*> submenus_;
    QSet<QObject*> available_; // entries and buttons with a handler
    QMenu* currentPopup_ = nullptr;

    QGroupBox* GroupBox11;
    QLineEdit* FindNalog;
    QComboBox* NalogVrste;
    QComboBox* NalogStatus;
    QDateTimeEdit* DatumOd;
    QDateTimeEdit* DatumDo;
    QCheckBox* BezDatuma;
    QToolButton* SpeedButton4;
    QGroupBox* GroupBox7;
    OrderListView* ListaNalogPrenos;
    QPushButton* BitBtn10;
    QPushButton* BitBtn12;
    QPushButton* BitBtn11;
    QPushButton* BitBtn14;
    QPushButton* BitBtn13;
    QStatusBar* StatusNalozi;
    QLabel* statusPanel_;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QMenu* PopupMenu3;
    QMenu* eNalogMenu_;
};
