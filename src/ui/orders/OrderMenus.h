#pragma once
// The three popup menus of the order list with every entry and separator. Each entry carries a
// stable object name (OrdersMenu) by which the operation of a later part connects to it; until
// then the entry is present but disabled. An entry with an operation is enabled by its own
// rules: the print entry only with a selection, the debit reference only for the first kind,
// the bank export only while the kind allows it, a submenu while one of its entries is enabled.
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>

class QAction;
class QMenu;
class QWidget;

// Object names of the menu entries and buttons that later operations connect to.
namespace OrdersMenu {
// The menu of orders in preparation.
inline constexpr char SelektujSve[] = "MenuItem9"; // built in: selects all rows
inline constexpr char StampajSelektovane[] = "StampajSelektovane";
inline constexpr char NalogIzQr[] = "NalogIzQrKoda";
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
// The bank formats (BankFormats.h): "ENalog0" to "ENalog9"; each entry's data() is its format
// number.
QString ENalog(int format);
inline constexpr char UpisKomintenata[] = "UpisKomintenataUBazu";
// The menu of orders at the bank.
inline constexpr char RealizujNaloge[] = "RealizujNaloge";
inline constexpr char VratiUPripremu[] = "VratiUPripremu";
inline constexpr char IzvozExcel2[] = "IzvozUExcel2";
// The menu of realised orders.
inline constexpr char KopirajUPripremu[] = "KopirajUPripremu";
inline constexpr char IzvozExcel3[] = "IzvozUExcel3";
// PopupMenuObrisani, the deleted orders.
inline constexpr char VratiNaloge[] = "VratiNaloge";
inline constexpr char TrajnoObrisi[] = "TrajnoObrisi";
// Buttons.
inline constexpr char UcitajSablon[] = "BitBtn14";
inline constexpr char Stampaj[] = "BitBtn13";
inline constexpr char NalogIzQrDugme[] = "NalogIzQrKodaDugme";
} // namespace OrdersMenu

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
    // An entry by object name; nullptr for an unknown name.
    QAction* Action(const QString& name) const;
    // Connects the operation to the entry and makes it available; false for an unknown name.
    bool SetHandler(const QString& name, const std::function<void()>& handler);
    void UpdateStates(bool hasSelection, bool firstKind, bool bankExportForKind);

private:
    QAction* AddEntry(QMenu* menu, const QString& name, const QString& caption);
    QMenu* AddSubmenu(QMenu* menu, const char* name, const QString& caption);

    QMenu* popups_[3];
    QMenu* deletedPopup_;
    QMenu* bankExport_;
    QHash<QString, QAction*> actions_;
    QList<QMenu*> submenus_;
    QSet<QAction*> available_;
};
