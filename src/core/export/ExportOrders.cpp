#include "core/export/ExportOrders.h"

#include "core/ZornikError.h"
#include "core/export/ExportValidation.h"
#include "core/export/OrderRowSet.h"
#include "core/export/SaveLinesAtomically.h"
#include "core/export/TextFormats.h"
#include "core/export/XmlFormats.h"

namespace Export {

QStringList FormatLines(const OrderRowSet& rows, int format, QDate today)
{
    if (format == 6)
        return OfficeBankingXmlLines(rows, today);
    if (format == 8)
        return RaiffeisenXmlLines(rows, today);
    return TextFormatLines(rows, format, today);
}

QList<qint64> ExportOrders(const OrderRowSet& rows, const QString& fileName, int format,
                           QDate today)
{
    ValidateForExport(rows, format, today);
    if (format < 0 || format > 9)
        throw ZornikError(QStringLiteral("Nepodrzan format izvoza naloga."));
    SaveLinesAtomically(FormatLines(rows, format, today), fileName);

    QList<qint64> ids;
    const int idColumn = rows.ColumnIndex(OrderColumn::id);
    for (int i = 0; idColumn >= 0 && i < rows.RowCount(); ++i)
        if (!rows.Value(i, idColumn).isNull())
            ids << rows.Value(i, idColumn).toLongLong();
    return ids;
}

} // namespace Export
