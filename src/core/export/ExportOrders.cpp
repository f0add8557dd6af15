#include "core/export/ExportOrders.h"

#include "core/ZornikError.h"
#include "core/export/ExportFormats.h"
#include "core/export/ExportRow.h"
#include "core/export/ExportValidation.h"
#include "core/export/OrderRowSet.h"
#include "core/export/SaveLinesAtomically.h"
#include "core/export/TextFormats.h"
#include "core/export/XmlFormats.h"

namespace Export {

namespace {

// FX and HALCOM MULTI open with the file's total and count: every order is checked before the
// first line can be written. An unknown format is refused only after the check, too.
bool ChecksEveryOrderFirst(int format)
{
    return format == 1 || format == 3 || format < 0 || format > 9;
}

// Adds the id of the order at index, when the rows have ids.
void AddId(const OrderRowSet& rows, int index, QList<qint64>& ids)
{
    const int idColumn = rows.ColumnIndex(OrderColumn::id);
    if (idColumn >= 0 && !rows.Value(index, idColumn).isNull())
        ids << rows.Value(index, idColumn).toLongLong();
}

} // namespace

void WriteFormat(const OrderRowSet& rows, int format, QDate today, const LineSink& emit)
{
    if (!IsXmlFormat(format)) {
        WriteTextFormat(rows, format, today, emit);
        return;
    }
    emit(XmlOpeningLine(format));
    for (int i = 0; i < rows.RowCount(); ++i)
        emit(XmlOrderRecord(format, ExportRow(rows, i, today), i + 1));
    emit(XmlClosingLine(format));
}

QStringList FormatLines(const OrderRowSet& rows, int format, QDate today)
{
    QStringList lines;
    // An XML order comes as one text of several lines.
    WriteFormat(rows, format, today,
                [&lines](const QString& text) { lines << text.split(QStringLiteral("\r\n")); });
    return lines;
}

QList<qint64> ExportOrders(const OrderRowSet& rows, const QString& fileName, int format,
                           QDate today)
{
    QList<qint64> ids;
    if (ChecksEveryOrderFirst(format) || !rows.HasRow(0)) {
        ValidateForExport(rows, format, today);
        if (format < 0 || format > 9)
            throw ZornikError(QStringLiteral("Nepodrzan format izvoza naloga."));
        AtomicLineFile file(fileName);
        WriteFormat(rows, format, today, file.Sink());
        file.Commit();
        for (int i = 0; i < rows.RowCount(); ++i)
            AddId(rows, i, ids);
        return ids;
    }
    // One read of the orders: each is written once it passes its check, and a fault found in a
    // later order removes the unfinished temporary file, so the target is never touched.
    AtomicLineFile file(fileName);
    ExportCheck check(rows, format, today);
    const bool xml = IsXmlFormat(format);
    if (xml)
        file.Add(XmlOpeningLine(format));
    for (int i = 0; rows.HasRow(i); ++i) {
        file.Add(check.Check(i));
        AddId(rows, i, ids);
    }
    if (xml)
        file.Add(XmlClosingLine(format));
    file.Commit();
    return ids;
}

} // namespace Export
