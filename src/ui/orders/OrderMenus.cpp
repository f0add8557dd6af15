/*
 * Builds the context menus of the order list and decides which of their entries can be used. The
 * constructor creates the popups and records every action and submenu as it goes. Handlers are
 * attached afterwards by menu entry or bank format, and attaching one marks the action as
 * available. UpdateStates then enables just the available actions, narrows some of them by
 * selection and order kind, and greys out submenus with nothing to offer. It has to run after
 * handlers are attached for their entries to change state.
 */
#include "ui/orders/OrderMenus.h"

#include "core/export/ExportFormats.h"
#include "ui/app/WidgetHelpers.h"

#include <QAction>
#include <QMenu>

// Every entry passes through here, because UpdateStates only reaches the actions kept in actions_.
// The menu owns the action.
QAction* OrderMenus::AddEntry(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    actions_.append(action);
    return action;
}

// Also files the action under its entry, which is how Action() and SetHandler() find it. Each
// entry value should be added once, since emplace keeps the first action and ignores a later one.
QAction* OrderMenus::AddEntry(QMenu* menu, OrderMenuEntry entry, const char* name,
                              const QString& caption)
{
    QAction* action = AddEntry(menu, QLatin1String(name), caption);
    entries_.emplace(entry, action);
    return action;
}

// Submenus are remembered so that UpdateStates can enable or disable them by their contents.
QMenu* OrderMenus::AddSubmenu(QMenu* menu, const char* name, const QString& caption)
{
    QMenu* submenu = menu->addMenu(caption);
    submenu->setObjectName(QLatin1String(name));
    submenus_.append(submenu);
    return submenu;
}

OrderMenus::OrderMenus(QWidget* parent, std::function<void()> selectAll) : QObject(parent)
{
    using Entry = OrderMenuEntry;
    // These are references into popups_, so assigning a menu below fills the array. The position
    // is the status index that Popup() takes: 0 preparation, 1 at the bank, 2 realised.
    QMenu*& preparationMenu = popups_[0];
    QMenu*& bankMenu = popups_[1];
    QMenu*& realisedMenu = popups_[2];
    preparationMenu = Named(new QMenu(parent), "PopupMenu1");
    QAction* selectAllEntry =
        AddEntry(preparationMenu, Entry::SelectAll, "MenuItem9", QStringLiteral("Selektuj sve"));
    selectAllEntry->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    // Alt+A itself is a key of the list; the menu only shows it.
    selectAllEntry->setShortcutContext(Qt::WidgetShortcut);
    // This entry gets its handler here rather than through SetHandler, so it must be put into
    // available_ by hand, or UpdateStates would disable it. The lambda keeps its own copy of
    // selectAll, which outlives the constructor's parameter.
    connect(selectAllEntry, &QAction::triggered, this, [selectAll] { selectAll(); });
    available_.insert(selectAllEntry);
    preparationMenu->addSeparator();
    AddEntry(preparationMenu, Entry::PrintSelected, "StampajSelektovane",
             QStringLiteral("Štampaj selektovane virmane"));
    // The submenus hang directly under the preparation popup, one level deep, so UpdateStates can
    // judge each one by its own entries without regard to order.
    QMenu* status =
        AddSubmenu(preparationMenu, "MenuPromeniStatus", QStringLiteral("Promeni status naloga u"));
    AddEntry(status, Entry::StatusAtBank, "PromeniStatusUBanci", QStringLiteral("U banci"));
    AddEntry(status, Entry::StatusRealised, "PromeniStatusRealizovano",
             QStringLiteral("Realizovano"));
    QMenu* templates =
        AddSubmenu(preparationMenu, "MenuSablon", QStringLiteral("Snimi sel.naloge u šablon"));
    AddEntry(templates, Entry::NewTemplate, "NoviSablon", QStringLiteral("Novi šablon"));
    AddEntry(templates, Entry::AddToTemplate, "DodajUPostojeciSablon",
             QStringLiteral("Dodaj u postojeći"));
    AddEntry(preparationMenu, Entry::RemoveDuplicates, "BrisanjeDuplihNaloga",
             QStringLiteral("Brisanje duplih naloga"));
    preparationMenu->addSeparator();
    AddEntry(preparationMenu, Entry::CorrectPurpose, "KorekcijaOpisa",
             QStringLiteral("Korekcija opisa plaćanja"));
    QMenu* dates =
        AddSubmenu(preparationMenu, "MenuKorekcijaDatuma", QStringLiteral("Korekcija datuma"));
    AddEntry(dates, Entry::CorrectIssueDate, "KorekcijaDatumaIzdavanja",
             QStringLiteral("Korekcija datuma izdavanja"));
    AddEntry(dates, Entry::CorrectValueDate, "KorekcijaDatumaValute",
             QStringLiteral("Korekcija datuma valute"));
    AddEntry(dates, Entry::CorrectIssueAndValueDate, "KorekcijaDatumaIzdavanjaIValute",
             QStringLiteral("Korekcija datuma izdavanja i valute"));
    AddEntry(dates, Entry::ClearDates, "ObrisiSveDatume",
             QStringLiteral("Obriši sve datume (nalozi bez datuma)"));
    QMenu* codes = AddSubmenu(preparationMenu, "MenuKorekcijaSifre",
                              QStringLiteral("Korekcija šifre plaćanja"));
    AddEntry(codes, Entry::ChoosePaymentCode, "IzborSifrePlacanja",
             QStringLiteral("Izbor šifre plaćnja"));
    AddEntry(codes, Entry::ClearPaymentCodes, "ObrisiSifrePlacanja",
             QStringLiteral("Obriši šifre plaćanja"));
    QMenu* currency =
        AddSubmenu(preparationMenu, "MenuKorekcijaValute", QStringLiteral("Korekcija valute"));
    AddEntry(currency, Entry::EnterCurrency, "UpisValute", QStringLiteral("Upis valute "));
    AddEntry(currency, Entry::ClearCurrencies, "ObrisiValute", QStringLiteral("Obriši valute"));
    AddEntry(preparationMenu, Entry::CorrectAmount, "KorekcijaIznosa",
             QStringLiteral("Korekcija iznosa"));
    QMenu* references = AddSubmenu(preparationMenu, "MenuKorekcijaPoziva",
                                   QStringLiteral("Korekcija modela i poziva na broj"));
    AddEntry(references, Entry::CorrectDebitReference, "KorekcijaPozivaZaduzenja",
             QStringLiteral("Zaduženja"));
    AddEntry(references, Entry::CorrectCreditReference, "KorekcijaPozivaOdobrenja",
             QStringLiteral("Odobrenja"));
    preparationMenu->addSeparator();
    AddEntry(preparationMenu, Entry::ExcelImport, "UvozIzExcela",
             QStringLiteral("Uvoz podataka iz Excel-a (.xls, .xlsx)"));
    AddEntry(preparationMenu, Entry::ExcelExport, "IzvozUExcel1",
             QStringLiteral("Izvoz podataka u Excel (*.xls)"));
    QMenu* envelopes = AddSubmenu(preparationMenu, "MenuKoverte",
                                  QStringLiteral("Izvoz u datoteku (*.dat) - (koverte)"));
    AddEntry(envelopes, Entry::EnvelopesOfSelected, "KoverteSelektovane",
             QStringLiteral("Samo selektovane stavke"));
    AddEntry(envelopes, Entry::EnvelopesOfWholeList, "KoverteCelaLista",
             QStringLiteral("Celu listu"));
    // Kept apart from the other submenus because UpdateStates applies an extra condition to it.
    bankExport_ = AddSubmenu(preparationMenu, "MenuENalog", Export::MenuCaption());
    // The bank formats come from a table instead of OrderMenuEntry, so their actions are not in
    // entries_. They are collected in table order, and BankExportAction() finds them by that
    // position. The format's number goes into both the object name and the action's data.
    for (const Export::BankFormatInfo& format : Export::kBankFormats) {
        QAction* entry = AddEntry(bankExport_, QStringLiteral("ENalog%1").arg(format.Number()),
                                  format.caption.toString());
        entry->setData(format.Number());
        bankExports_.push_back(entry);
    }
    preparationMenu->addSeparator();
    AddEntry(preparationMenu, Entry::WriteClients, "UpisKomintenataUBazu",
             QStringLiteral("Upis komintenata u bazu"));
    preparationMenu->addSeparator();
    // This shortcut and the next keep the default context, unlike Alt+A above, so here the menu
    // action itself answers the key.
    AddEntry(preparationMenu, Entry::OrderFromQr, "NalogIzQrKoda",
             QStringLiteral("Nalog iz QR koda"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    AddEntry(preparationMenu, Entry::OrdersFromEInvoices, "NaloziIzEFaktura",
             QStringLiteral("Nalozi iz e-faktura"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));

    bankMenu = Named(new QMenu(parent), "PopupMenu2");
    AddEntry(bankMenu, Entry::RealiseOrders, "RealizujNaloge", QStringLiteral("Realizuj naloge"));
    AddEntry(bankMenu, Entry::ReturnToPreparation, "VratiUPripremu",
             QStringLiteral("Vrati u pripremu"));
    // The Excel export appears in all three status popups, each time under its own entry value,
    // because entries_ maps a value to one action. Each of them therefore needs its own handler.
    AddEntry(bankMenu, Entry::ExcelExportAtBank, "IzvozUExcel2",
             QStringLiteral("Izvoz podataka u Excel (*.xls)"));

    realisedMenu = Named(new QMenu(parent), "PopupMenu3");
    AddEntry(realisedMenu, Entry::CopyToPreparation, "KopirajUPripremu",
             QStringLiteral("Kopiraj sel. naloge u pripremu"));
    AddEntry(realisedMenu, Entry::ExcelExportRealised, "IzvozUExcel3",
             QStringLiteral("Izvoz podataka u Excel (*.xls)"));

    // The popup for deleted orders belongs to no status index, so it stays outside popups_ and
    // Popup() does not return it.
    deletedPopup_ = Named(new QMenu(parent), "PopupMenuObrisani");
    AddEntry(deletedPopup_, Entry::RestoreDeleted, "VratiNaloge", QStringLiteral("Vrati naloge"));
    AddEntry(deletedPopup_, Entry::DeletePermanently, "TrajnoObrisi",
             QStringLiteral("Trajno obriši"));
}

// Returns null for an index outside the array, such as -1 or 3, so the caller has to test the
// result before showing the menu.
QMenu* OrderMenus::Popup(int statusIndex) const
{
    return statusIndex >= 0 && statusIndex < static_cast<int>(std::size(popups_))
               ? popups_[statusIndex]
               : nullptr;
}

QAction* OrderMenus::Action(OrderMenuEntry entry) const
{
    // at() has no fallback value: the entry must have been added in the constructor.
    return entries_.at(entry);
}

// The argument is the position in Export::kBankFormats, counted from 0.
QAction* OrderMenus::BankExportAction(int format) const
{
    return bankExports_.at(static_cast<std::size_t>(format));
}

// Both ways of setting a handler end here. The handler is copied into the connection, so the
// caller's object may go away. Connecting the same action twice would run both handlers on one
// click. The action is only marked as available; its enabled state changes at the next
// UpdateStates.
void OrderMenus::Connect(QAction* action, const std::function<void()>& handler)
{
    connect(action, &QAction::triggered, this, [handler] { handler(); });
    available_.insert(action);
}

void OrderMenus::SetHandler(OrderMenuEntry entry, const std::function<void()>& handler)
{
    Connect(Action(entry), handler);
}

void OrderMenus::SetBankExportHandler(int format, const std::function<void()>& handler)
{
    Connect(BankExportAction(format), handler);
}

// The order of the steps matters. The first loop sets every action afresh from available_, which
// undoes what an earlier call switched off; the single conditions then only take away; the
// submenus come last because they look at the final state of their entries.
void OrderMenus::UpdateStates(bool hasSelection, bool firstKind, bool bankExportForKind)
{
    for (QAction* action : std::as_const(actions_))
        action->setEnabled(available_.contains(action));
    QAction* print = Action(OrderMenuEntry::PrintSelected);
    // The selection can only switch the entry off: without a handler it stays disabled even when
    // orders are selected.
    print->setEnabled(print->isEnabled() && hasSelection);
    QAction* debit = Action(OrderMenuEntry::CorrectDebitReference);
    // For other kinds only the debit entry is switched off. Its submenu stays usable as long as
    // the credit entry beside it has a handler.
    debit->setEnabled(debit->isEnabled() && firstKind);
    for (QMenu* submenu : std::as_const(submenus_)) {
        const QList<QAction*> entries = submenu->actions();
        const bool any = std::any_of(entries.begin(), entries.end(),
                                     [](const QAction* a) { return a->isEnabled(); });
        // A submenu is enabled through the action that stands for it in the parent menu, and only
        // if at least one entry inside is enabled. The bank export also needs bankExportForKind;
        // when that is false its entries keep their own state, but the submenu cannot be opened.
        submenu->menuAction()->setEnabled(any && (submenu != bankExport_ || bankExportForKind));
    }
}
