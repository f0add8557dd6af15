/*
 * Looks for suspected duplicates among the given orders and lets the user decide whether the run
 * goes on. The caller must stop when the answer is false, which covers both a refusal and a failed
 * lookup.
 */
#include "ui/orders/RunDuplicateWarning.h"

#include "core/ZornikError.h"
#include "core/orders/DuplicateOrders.h"
#include "ui/app/UserDialogs.h"

#include <QDate>
#include <QStringList>

namespace {
// A box stays readable: further groups are only counted.
const int kShownGroups = 15;
} // namespace

bool ConfirmRunDespiteDuplicates(Database& db, UserDialogs& dialogs, const QList<qint64>& ids,
                                 const QString& caption)
{
    std::vector<DuplicateGroup> groups;
    try {
        groups = FindDuplicatesForRun(db, ids, QDate::currentDate());
    } catch (const ZornikError& error) {
        dialogs.Message(UserDialogs::Icon::Error, caption, error.message());
        return false;
    }
    if (groups.empty())
        return true;
    QStringList lines;
    // With 18 groups the box lists 15 and a last line counts the other 3.
    for (std::size_t i = 0; i < groups.size() && i < kShownGroups; ++i)
        lines << QStringLiteral("- ") + DuplicateGroupText(groups[i]);
    if (groups.size() > kShownGroups)
        lines << QStringLiteral("… i još %1 grupa.").arg(groups.size() - kShownGroups);
    // The group texts are filled in last, so a percent sign and digit inside them can't be
    // mistaken for the place of the day count.
    return dialogs.ContinueQuestion(
        QStringLiteral("Mogući dupli nalozi"),
        QStringLiteral("Među izabranim nalozima ima mogućih duplikata (isti račun primaoca, "
                       "iznos i poziv na broj, datumi u razmaku do %1 dana), međusobno ili sa "
                       "nalozima koji su već u banci ili realizovani:\r\n%2\r\n\r\nNastaviti?")
            .arg(kDuplicateDays)
            .arg(lines.join(QStringLiteral("\r\n"))));
}
