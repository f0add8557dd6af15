/*
 * Reads the selected orders from the database and sends them as raw matrix jobs, one per slip
 * copy. Each job's stream is built, written to the trace file and only then handed to the caller's
 * sender. An exception from any step ends the run, leaving the copies already sent as they are.
 */
#include "core/print/PrintRun.h"

#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/domain/OrderKindStatus.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <optional>

QList<OrderRow> ReadOrdersForPrint(Database& db, const QList<qint64>& ids)
{
    QList<OrderRow> orders;
    if (ids.isEmpty())
        return orders;
    // Only integer ids of our own rows are joined into the statement.
    QStringList idTexts;
    // An id given twice still yields one order, and an id without a row yields none, so the result
    // can be shorter than the list.
    for (const qint64 id : ids)
        idTexts += QString::number(id);
    Statement query = db.Prepare(QStringLiteral("select * from nalozi S where id in (%1)")
                                     .arg(idTexts.join(QLatin1Char(','))));
    while (query.Next())
        orders += ReadOrderRow(query);
    return orders;
}

void WriteTraceFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The flush forces buffered bytes out, so that a full disk is reported here and not lost when
    // the file closes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || file.write("\r\n", 2) != 2 || !file.flush())
        throw ZornikError(QStringLiteral("Datoteka %1 ne može da se upiše: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
}

void PrintMatrixOrders(const QList<OrderRow>& orders, int copies, MatrixScript script, int printer,
                       const QString& traceFile, const RawSlipSender& send)
{
    // The trace holds the last slip that went to the printer: a refused job puts back what was
    // there before it.
    std::optional<QByteArray> before;
    // No value means there was no trace file, which differs from an empty one: the first is
    // removed again after a refusal, the second restored.
    if (QFile file(traceFile); file.open(QIODevice::ReadOnly))
        before = file.readAll();
    for (const OrderRow& order : orders) {
        for (int copy = 0; copy < copies; ++copy) {
            const MatrixSlip slip = MatrixSlip::FromOrder(order, printer);
            const QByteArray stream = order.id_vrste == StoredValue(OrderKind::Collection)
                                          ? MatrixSlipStreamKind3(slip, script)
                                          : MatrixSlipStream(slip, script);
            WriteTraceFile(traceFile, stream);
            try {
                send(slip, stream);
            } catch (...) {
                // If copy 2 is refused, the file gets copy 1's stream back.
                QFile file(traceFile);
                if (!before)
                    file.remove();
                else if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    file.write(*before);
                throw;
            }
            // Includes the CR LF that WriteTraceFile adds, so a restored file matches byte for
            // byte.
            before = stream + "\r\n";
        }
    }
}
