#include "core/export/ExportOrders.h"

#include "core/ZornikError.h"
#include "core/export/ExportValidation.h"
#include "core/export/OrderRowSet.h"
#include "core/export/SaveLinesAtomically.h"
#include "core/export/TextFormats.h"
#include "core/export/XmlFormats.h"

namespace Export {

void WriteFormat(const OrderRowSet& rows, int format, QDate today, const LineSink& emit)
{
    if (format == 6)
        WriteOfficeBankingXml(rows, today, emit);
    else if (format == 8)
        WriteRaiffeisenXml(rows, today, emit);
    else
        WriteTextFormat(rows, format, today, emit);
}

QStringList FormatLines(const OrderRowSet& rows, int format, QDate today)
{
    QStringList lines;
    WriteFormat(rows, format, today, [&lines](const QString& line) { lines << line; });
    return lines;
}

QList<qint64> ExportOrders(const OrderRowSet& rows, const QString& fileName, int format,
                           QDate today)
{
    ValidateForExport(rows, format, today);
    if (format < 0 || format > 9)
        throw ZornikError(QStringLiteral("Nepodrzan format izvoza naloga."));
    AtomicLineFile file(fileName);
    WriteFormat(rows, format, today, file.Sink());
    file.Commit();

    QList<qint64> ids;
    const int idColumn = rows.ColumnIndex(OrderColumn::id);
    for (int i = 0; idColumn >= 0 && i < rows.RowCount(); ++i)
        if (!rows.Value(i, idColumn).isNull())
            ids << rows.Value(i, idColumn).toLongLong();
    return ids;
}

} // namespace Export
