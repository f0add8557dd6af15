/*
 * Saves the selected orders as a template and copies a template's orders back into preparation.
 * The constructor ties three handlers to the tab. SaveAsNew and AddToExisting differ only in how
 * they get the template, and both end in Save, which takes the orders from the tab's selection.
 * Load writes through the database, so the tab has to reload its list afterwards.
 */
#include "ui/orders/TemplateActions.h"

#include "core/ZornikError.h"
#include "core/orders/Templates.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/OrdersTab.h"
#include "ui/registers/LookupDialog.h"

namespace {
const QString kSaving = QStringLiteral("Snimanje šablona");
} // namespace

TemplateActions::TemplateActions(OrdersTab& tab, Database& db, UserDialogs& dialogs)
    : QObject(&tab), tab_(tab), db_(db), dialogs_(dialogs)
{
    tab.SetHandler(OrderMenuEntry::NewTemplate, [this] { SaveAsNew(); });
    tab.SetHandler(OrderMenuEntry::AddToTemplate, [this] { AddToExisting(); });
    tab.SetHandler(OrderButton::LoadTemplate, [this] { Load(); });
}

void TemplateActions::SaveAsNew()
{
    const auto name = dialogs_.Prompt(QStringLiteral("Novi šablon"),
                                      QStringLiteral("Unesite naziv šablona (do 40 znakova):"), {});
    // Id 0 tells Save to make a new template; a cancelled prompt gives no name and saves nothing.
    if (name)
        Save(0, *name);
}

void TemplateActions::AddToExisting()
{
    const QList<TemplateEntry> templates = ReadTemplatesByName(db_);
    if (templates.isEmpty()) {
        dialogs_.Message(UserDialogs::Icon::Information, QStringLiteral("Šabloni"),
                         QStringLiteral("Još nema sačuvanih šablona. Najpre napravite novi."));
        return;
    }
    LookupDialog lookup(dialogs_, &tab_);
    lookup.setWindowTitle(QStringLiteral("IZBOR ŠABLONA"));
    for (const TemplateEntry& entry : templates)
        lookup.AddEntry(entry.naziv, entry.id);
    lookup.ShowDeleteTemplate(db_);
    // Only a positive id goes on, because Save would take 0 for a new template.
    if (lookup.exec() == QDialog::Accepted && lookup.SelectedValue() > 0)
        Save(lookup.SelectedValue(), lookup.SelectedText());
}

// The selection is read here, after the template was named or picked, and an empty one ends the
// call with a notice. A failed save is reported and leaves the tab as it is.
void TemplateActions::Save(qint64 templateId, const QString& name)
{
    const QList<qint64> ids = tab_.SelectedIds();
    if (ids.isEmpty()) {
        dialogs_.Message(UserDialogs::Icon::Information, kSaving,
                         QStringLiteral("Izaberite naloge za snimanje u šablon."));
        return;
    }
    // Only a new template's name was typed by the user; the name of an existing one comes from the
    // list and isn't checked again.
    if (templateId == 0) {
        try {
            CheckTemplateName(name);
        } catch (const ZornikError& error) {
            dialogs_.Message(UserDialogs::Icon::Warning, kSaving, error.message());
            return;
        }
    }
    try {
        const TemplateSaveResult saved = SaveOrdersToTemplate(db_, templateId, name, ids);
        dialogs_.Message(
            UserDialogs::Icon::Information, kSaving,
            QStringLiteral("Broj stavki: %1. Šablon: \"%2\".").arg(saved.count).arg(saved.naziv));
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, kSaving, error.message());
    }
}

void TemplateActions::Load()
{
    LookupDialog lookup(dialogs_, &tab_);
    lookup.setWindowTitle(QStringLiteral("PRETAGA ŠABLONA"));
    for (const TemplateEntry& entry : ReadTemplates(db_))
        lookup.AddEntry(entry.naziv, entry.id);
    lookup.ShowDeleteTemplate(db_);
    if (lookup.exec() != QDialog::Accepted)
        return;
    LoadTemplate(db_, lookup.SelectedValue());
    dialogs_.Message(UserDialogs::Icon::Information, QStringLiteral("Info"),
                     QStringLiteral("Nalozi su kopirani u pripremu."));
    // LoadTemplate is given only the database and the template id, so the copied orders reach the
    // list through this reload. The totals follow it, as they depend on the rows loaded.
    tab_.LoadOrders();
    tab_.UpdateTotals();
}
