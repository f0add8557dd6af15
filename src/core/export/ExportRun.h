#pragma once
// The export run behind the order list's "Izvoz u E-Nalog" entries and `zornik-cli export`: loads
// the selected orders that are not deleted, in ascending id, exports them and says which message
// box to show. Changes no order; the caller moves the exported ids to the status chosen for
// exported orders.
#include "core/export/OrderRowSet.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

namespace Export {

struct ExportOutcome {
    enum class Box { Information, Warning, Error };
    Box box = Box::Information;
    QString caption; // "Info", "Provera naloga za izvoz" or "Izvoz nije završen"
    QString text;
    bool exported = false;
    QList<qint64> exportedIds; // the orders written, in file order
};

// Every column of the orders with these ids that are not deleted, in ascending id.
OrderRowSet LoadOrdersForExport(Database& db, const QList<qint64>& ids);

// The whole run: "Niste selektovali nijedan nalog za export." (Info) without ids; a data fault
// in a warning box "Provera naloga za izvoz"; any other failure in an error box "Izvoz nije
// završen"; "Export naloga je završen." (Info) with the exported ids on success.
ExportOutcome RunExport(Database& db, const QList<qint64>& selectedIds, const QString& fileName,
                        int format, QDate today = QDate::currentDate());

} // namespace Export
