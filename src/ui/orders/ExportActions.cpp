#include "ui/orders/ExportActions.h"

#include "core/ZornikError.h"
#include "core/data/Options.h"
#include "core/data/ProgramFileGuard.h"
#include "core/export/ExportFormats.h"
#include "core/export/ExportRun.h"
#include "core/orders/GroupChange.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/OrdersTab.h"
#include "ui/orders/RunDuplicateWarning.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

ExportActions::ExportActions(OrdersTab& tab, Database& db, Options& options, UserDialogs& dialogs,
                             AppData appData)
    : QObject(&tab), tab_(tab), db_(db), options_(options), dialogs_(dialogs),
      appData_(std::move(appData))
{
    for (int format = 0; format < Export::kFormatCount; ++format)
        tab.SetHandler(OrdersMenu::ENalog(format), [this, format] { ExportTo(format); });
}

void ExportActions::ExportTo(int format)
{
    if (!ConfirmRunDespiteDuplicates(db_, dialogs_, tab_.SelectedIds(),
                                     QStringLiteral("Izvoz nije završen")))
        return;
    const QString title = Export::SaveDialogTitle();
    QString filter = Export::SaveDialogFilter(format);
    const auto chosen = dialogs_.SaveFile(
        title, Export::ProposedFileName(format, QDateTime::currentDateTime()), filter, &filter);
    if (!chosen)
        return;
    QString file = *chosen;
    if (QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + Export::SaveDialogDefaultSuffix(format);
    const QFileInfo target(file);
    if (!target.absoluteDir().exists()) {
        dialogs_.Message(UserDialogs::Icon::Warning, title,
                         QStringLiteral("Izabrani folder ne postoji: %1")
                             .arg(QDir::toNativeSeparators(target.absolutePath())));
        return;
    }
    // Before the question: the program's own files are never offered for replacing.
    try {
        RefuseProgramFileAsTarget(appData_, db_.Path(), file);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Warning, title, error.message());
        return;
    }
    if (target.exists() &&
        !dialogs_.Question(title,
                           QStringLiteral("Datoteka %1 već postoji. Da li želite da je zamenite?")
                               .arg(target.fileName())))
        return;

    const Export::ExportOutcome outcome = Export::RunExport(db_, tab_.SelectedIds(), file, format);
    const UserDialogs::Icon icon =
        outcome.box == Export::ExportOutcome::Box::Information ? UserDialogs::Icon::Information
        : outcome.box == Export::ExportOutcome::Box::Warning   ? UserDialogs::Icon::Warning
                                                               : UserDialogs::Icon::Error;
    dialogs_.Message(icon, outcome.caption, outcome.text);
    // A setting that moves exported orders on: position 0 keeps them in preparation.
    if (!outcome.exported || options_.id_onexportstatus <= 0)
        return;
    try {
        SetOrdersStatus(db_, options_.id_onexportstatus + 1, outcome.exportedIds);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Grupna izmena"),
                         error.message());
        return;
    }
    tab_.RemoveOrders(outcome.exportedIds);
    tab_.UpdateTotals();
}
