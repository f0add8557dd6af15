#include "ui/orders/OrderMenus.h"

#include "core/export/ExportFormats.h"
#include "ui/app/WidgetHelpers.h"

#include <QAction>
#include <QMenu>

QString OrdersMenu::ENalog(int format)
{
    return QStringLiteral("ENalog%1").arg(format);
}

QAction* OrderMenus::AddEntry(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    actions_.insert(name, action);
    return action;
}

QMenu* OrderMenus::AddSubmenu(QMenu* menu, const char* name, const QString& caption)
{
    QMenu* submenu = menu->addMenu(caption);
    submenu->setObjectName(QLatin1String(name));
    submenus_.append(submenu);
    return submenu;
}

OrderMenus::OrderMenus(QWidget* parent, std::function<void()> selectAll) : QObject(parent)
{
    using namespace OrdersMenu;
    QMenu*& preparationMenu = popups_[0];
    QMenu*& bankMenu = popups_[1];
    QMenu*& realisedMenu = popups_[2];
    preparationMenu = Named(new QMenu(parent), "PopupMenu1");
    QAction* selectAllEntry =
        AddEntry(preparationMenu, SelektujSve, QStringLiteral("Selektuj sve"));
    selectAllEntry->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    // Alt+A itself is a key of the list; the menu only shows it.
    selectAllEntry->setShortcutContext(Qt::WidgetShortcut);
    connect(selectAllEntry, &QAction::triggered, this, [selectAll] { selectAll(); });
    available_.insert(selectAllEntry);
    preparationMenu->addSeparator();
    AddEntry(preparationMenu, StampajSelektovane, QStringLiteral("Štampaj selektovane virmane"));
    QMenu* status =
        AddSubmenu(preparationMenu, "MenuPromeniStatus", QStringLiteral("Promeni status naloga u"));
    AddEntry(status, StatusUBanci, QStringLiteral("U banci"));
    AddEntry(status, StatusRealizovano, QStringLiteral("Realizovano"));
    QMenu* templates =
        AddSubmenu(preparationMenu, "MenuSablon", QStringLiteral("Snimi sel.naloge u šablon"));
    AddEntry(templates, NoviSablon, QStringLiteral("Novi šablon"));
    AddEntry(templates, DodajUPostojeci, QStringLiteral("Dodaj u postojeći"));
    AddEntry(preparationMenu, BrisanjeDuplih, QStringLiteral("Brisanje duplih naloga"));
    preparationMenu->addSeparator();
    AddEntry(preparationMenu, KorekcijaOpisa, QStringLiteral("Korekcija opisa plaćanja"));
    QMenu* dates =
        AddSubmenu(preparationMenu, "MenuKorekcijaDatuma", QStringLiteral("Korekcija datuma"));
    AddEntry(dates, KorekcijaDatumaIzdavanja, QStringLiteral("Korekcija datuma izdavanja"));
    AddEntry(dates, KorekcijaDatumaValute, QStringLiteral("Korekcija datuma valute"));
    AddEntry(dates, KorekcijaDatumaIzdavanjaIValute,
             QStringLiteral("Korekcija datuma izdavanja i valute"));
    AddEntry(dates, ObrisiDatume, QStringLiteral("Obriši sve datume (nalozi bez datuma)"));
    QMenu* codes = AddSubmenu(preparationMenu, "MenuKorekcijaSifre",
                              QStringLiteral("Korekcija šifre plaćanja"));
    AddEntry(codes, IzborSifrePlacanja, QStringLiteral("Izbor šifre plaćnja"));
    AddEntry(codes, ObrisiSifrePlacanja, QStringLiteral("Obriši šifre plaćanja"));
    QMenu* currency =
        AddSubmenu(preparationMenu, "MenuKorekcijaValute", QStringLiteral("Korekcija valute"));
    AddEntry(currency, UpisValute, QStringLiteral("Upis valute "));
    AddEntry(currency, ObrisiValute, QStringLiteral("Obriši valute"));
    AddEntry(preparationMenu, KorekcijaIznosa, QStringLiteral("Korekcija iznosa"));
    QMenu* references = AddSubmenu(preparationMenu, "MenuKorekcijaPoziva",
                                   QStringLiteral("Korekcija modela i poziva na broj"));
    AddEntry(references, PozivZaduzenja, QStringLiteral("Zaduženja"));
    AddEntry(references, PozivOdobrenja, QStringLiteral("Odobrenja"));
    preparationMenu->addSeparator();
    AddEntry(preparationMenu, UvozExcel, QStringLiteral("Uvoz podataka iz Excel-a (.xls, .xlsx)"));
    AddEntry(preparationMenu, IzvozExcel, QStringLiteral("Izvoz podataka u Excel (*.xls)"));
    QMenu* envelopes = AddSubmenu(preparationMenu, "MenuKoverte",
                                  QStringLiteral("Izvoz u datoteku (*.dat) - (koverte)"));
    AddEntry(envelopes, KoverteSelektovane, QStringLiteral("Samo selektovane stavke"));
    AddEntry(envelopes, KoverteCelaLista, QStringLiteral("Celu listu"));
    bankExport_ = AddSubmenu(preparationMenu, "MenuENalog", Export::MenuCaption());
    for (const Export::BankFormatInfo& format : Export::kBankFormats)
        AddEntry(bankExport_, ENalog(format.Number()), format.caption.toString())
            ->setData(format.Number());
    preparationMenu->addSeparator();
    AddEntry(preparationMenu, UpisKomintenata, QStringLiteral("Upis komintenata u bazu"));
    preparationMenu->addSeparator();
    AddEntry(preparationMenu, NalogIzQr, QStringLiteral("Nalog iz QR koda"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    bankMenu = Named(new QMenu(parent), "PopupMenu2");
    AddEntry(bankMenu, RealizujNaloge, QStringLiteral("Realizuj naloge"));
    AddEntry(bankMenu, VratiUPripremu, QStringLiteral("Vrati u pripremu"));
    AddEntry(bankMenu, IzvozExcel2, QStringLiteral("Izvoz podataka u Excel (*.xls)"));

    realisedMenu = Named(new QMenu(parent), "PopupMenu3");
    AddEntry(realisedMenu, KopirajUPripremu, QStringLiteral("Kopiraj sel. naloge u pripremu"));
    AddEntry(realisedMenu, IzvozExcel3, QStringLiteral("Izvoz podataka u Excel (*.xls)"));

    deletedPopup_ = Named(new QMenu(parent), "PopupMenuObrisani");
    AddEntry(deletedPopup_, VratiNaloge, QStringLiteral("Vrati naloge"));
    AddEntry(deletedPopup_, TrajnoObrisi, QStringLiteral("Trajno obriši"));
}

QMenu* OrderMenus::Popup(int statusIndex) const
{
    return statusIndex >= 0 && statusIndex < static_cast<int>(std::size(popups_))
               ? popups_[statusIndex]
               : nullptr;
}

QAction* OrderMenus::Action(const QString& name) const
{
    return actions_.value(name, nullptr);
}

bool OrderMenus::SetHandler(const QString& name, const std::function<void()>& handler)
{
    QAction* action = Action(name);
    if (!action)
        return false;
    connect(action, &QAction::triggered, this, [handler] { handler(); });
    available_.insert(action);
    return true;
}

void OrderMenus::UpdateStates(bool hasSelection, bool firstKind, bool bankExportForKind)
{
    for (QAction* action : std::as_const(actions_))
        action->setEnabled(available_.contains(action));
    QAction* print = Action(QLatin1String(OrdersMenu::StampajSelektovane));
    print->setEnabled(print->isEnabled() && hasSelection);
    QAction* debit = Action(QLatin1String(OrdersMenu::PozivZaduzenja));
    debit->setEnabled(debit->isEnabled() && firstKind);
    for (QMenu* submenu : std::as_const(submenus_)) {
        const QList<QAction*> entries = submenu->actions();
        const bool any = std::any_of(entries.begin(), entries.end(),
                                     [](const QAction* a) { return a->isEnabled(); });
        submenu->menuAction()->setEnabled(any && (submenu != bankExport_ || bankExportForKind));
    }
}
