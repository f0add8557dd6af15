/*
 * Runs an export from selected ids to the message box that reports it. RunExport opens a read
 * transaction, loads the orders as a row set, hands that to ExportOrders and turns the ids or the
 * exception into an ExportOutcome. No exception derived from std::exception leaves the try block,
 * so callers look at the outcome instead of catching.
 */
#include "core/export/ExportRun.h"

#include "core/data/Database.h"
#include "core/export/ExportOrders.h"
#include "core/export/ExportValidationError.h"

#include <sqlite3.h>

namespace Export {

OrderRowSet LoadOrdersForExport(Database& db, const QList<qint64>& ids)
{
    // Only whole numbers are joined into the statement.
    QString idTexts;
    idTexts.reserve(ids.size() * 8);
    for (const qint64 id : ids) {
        if (!idTexts.isEmpty())
            idTexts += QLatin1Char(',');
        idTexts += QString::number(id);
    }
    // Deleted orders drop out without a message, and an id given twice yields one row. If no order
    // is left, the validation refuses the empty set.
    return OrderRowSet::Stream(db, QStringLiteral("select * from nalozi\n"
                                                  "where id in (%1)\n"
                                                  "and obrisan = false\n"
                                                  "order by id")
                                       .arg(idTexts));
}

namespace {

// The export reads its orders several times (validation, header totals, writing): one read
// transaction keeps every pass on the same rows while another program writes.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db) : db_(db)
    {
        // Autocommit is off when a transaction is already open. SQLite refuses a nested BEGIN, so
        // the open one is used and left for its owner to end.
        if (sqlite3_get_autocommit(db.Handle())) {
            db.ExecuteScript(QStringLiteral("BEGIN"));
            owns_ = true;
        }
    }
    ~ReadTransaction()
    {
        // The result is ignored because a destructor must not throw, least of all while an
        // export's exception is passing through.
        if (owns_)
            sqlite3_exec(db_.Handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& db_;
    bool owns_ = false;
};

} // namespace

ExportOutcome RunExport(Database& db, const QList<qint64>& selectedIds, const QString& fileName,
                        int format, QDate today)
{
    using Box = ExportOutcome::Box;
    if (selectedIds.isEmpty())
        return {Box::Information,
                QStringLiteral("Info"),
                QStringLiteral("Niste selektovali nijedan nalog za export."),
                false,
                {}};
    try {
        const ReadTransaction snapshot(db);
        // The row set is a temporary that is destroyed when this statement ends, before the
        // snapshot's COMMIT.
        const QList<qint64> ids =
            ExportOrders(LoadOrdersForExport(db, selectedIds), fileName, format, today);
        return {Box::Information, QStringLiteral("Info"),
                QString::fromUtf8("Export naloga je završen."), true, ids};
    } catch (const ExportValidationError& error) {
        return {
            Box::Warning, QStringLiteral("Provera naloga za izvoz"), error.message(), false, {}};
    } catch (const ZornikError& error) {
        return {Box::Error, QString::fromUtf8("Izvoz nije završen"), error.message(), false, {}};
    } catch (const std::exception& error) {
        return {Box::Error,
                QString::fromUtf8("Izvoz nije završen"),
                QString::fromLocal8Bit(error.what()),
                false,
                {}};
    }
}

} // namespace Export
