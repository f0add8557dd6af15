/*
 * Exports the selected orders to a file in a bank's format and then, depending on a setting, moves
 * them to another status. ExportTo keeps a strict order: duplicate warning, file name, checks of
 * folder and target, replace question, export, change of status. Each step before the export can
 * end the run before RunExport is reached. Orders leave the list only when their status was
 * changed, and the closing message says whether they moved or stayed.
 */
#include "ui/orders/ExportActions.h"

#include "core/ZornikError.h"
#include "core/data/LookupTables.h"
#include "core/data/Options.h"
#include "core/data/ProgramFileGuard.h"
#include "core/domain/OrderKindStatus.h"
#include "core/export/ExportFormats.h"
#include "core/export/ExportRun.h"
#include "core/orders/GroupChange.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/OrdersTab.h"
#include "ui/orders/RunDuplicateWarning.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {
// "Izvezeno 12 naloga; prebačeni su u status U BANCI."; without a status, that they stayed.
QString ExportedOrdersText(int count, const QString& status)
{
    // Serbian uses the singular for numbers ending in 1, except those ending in 11: 1, 21 and 101
    // are singular, while 11, 12 and 111 are not.
    const bool one = count % 10 == 1 && count % 100 != 11;
    if (status.isEmpty())
        return one ? QStringLiteral("Izvezen je %1 nalog; ostao je u pripremi.").arg(count)
                   : QStringLiteral("Izvezeno %1 naloga; ostali su u pripremi.").arg(count);
    return one ? QStringLiteral("Izvezen je %1 nalog; prebačen je u status %2.")
                     .arg(count)
                     .arg(status)
               : QStringLiteral("Izvezeno %1 naloga; prebačeni su u status %2.")
                     .arg(count)
                     .arg(status);
}
} // namespace

ExportActions::ExportActions(OrdersTab& tab, Database& db, Options& options, UserDialogs& dialogs,
                             AppData appData)
    : QObject(&tab), tab_(tab), db_(db), options_(options), dialogs_(dialogs),
      appData_(std::move(appData))
{
    // The lambda stores the format number itself, not a reference to the loop variable.
    for (const Export::BankFormatInfo& info : Export::kBankFormats)
        tab.SetBankExportHandler(info.Number(),
                                 [this, format = info.Number()] { ExportTo(format); });
}

void ExportActions::ExportTo(int format)
{
    // Comes before the file dialog: a run given up here does not ask for a file.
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
    // A name without a suffix gets the format's own. This has to precede the checks below, which
    // must look at the name that will be written: "nalozi" may be free while the same name with
    // its suffix is taken.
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
    // Answering no ends the run; it does not return to the file dialog.
    if (target.exists() &&
        !dialogs_.Question(title,
                           QStringLiteral("Datoteka %1 već postoji. Da li želite da je zamenite?")
                               .arg(target.fileName())))
        return;

    const Export::ExportOutcome outcome = Export::RunExport(db_, tab_.SelectedIds(), file, format);
    // An export that was not made is reported with the icon, caption and text of its outcome, and
    // no status is changed.
    if (!outcome.exported) {
        const UserDialogs::Icon icon =
            outcome.box == Export::ExportOutcome::Box::Warning ? UserDialogs::Icon::Warning
            : outcome.box == Export::ExportOutcome::Box::Error ? UserDialogs::Icon::Error
                                                               : UserDialogs::Icon::Information;
        dialogs_.Message(icon, outcome.caption, outcome.text);
        return;
    }
    // The setting that moves exported orders on: a position in the list of statuses, where
    // preparation keeps them.
    const QList<LookupRow> statuses = ReadStatuses(db_);
    const int statusIndex = options_.id_onexportstatus;
    // With five statuses only 1 to 4 pass the range check; 0, 5 and -1 leave the orders where they
    // are. The range check must come first, since the last condition reads statuses[statusIndex].
    const bool moves = statusIndex > 0 && statusIndex < statuses.size() &&
                       statuses[statusIndex].id != StoredValue(OrderStatus::Preparation);
    if (moves) {
        try {
            SetOrdersStatus(db_, statuses[statusIndex].id, outcome.exportedIds);
        } catch (const ZornikError& error) {
            // The export has succeeded by now, so its result is reported first and the failed
            // status change after it; the orders stay in the list.
            dialogs_.Message(UserDialogs::Icon::Information, outcome.caption, outcome.text);
            dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Grupna izmena"),
                             error.message());
            return;
        }
        tab_.RemoveOrders(outcome.exportedIds);
        tab_.UpdateTotals();
    }
    // An empty status name makes ExportedOrdersText say that the orders stayed in preparation.
    dialogs_.Message(
        UserDialogs::Icon::Information, outcome.caption,
        outcome.text + QLatin1Char('\n') +
            ExportedOrdersText(static_cast<int>(outcome.exportedIds.size()),
                               moves ? statuses[statusIndex].naziv.toUpper() : QString()));
}
