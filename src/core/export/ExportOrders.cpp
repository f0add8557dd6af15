#include "core/export/ExportOrders.h"

#include "core/ZornikError.h"
#include "core/export/BankFormats.h"
#include "core/export/ExportRow.h"
#include "core/export/ExportValidation.h"
#include "core/export/OrderRowSet.h"
#include "core/export/SaveLinesAtomically.h"
#include "core/rules/Money.h"

namespace Export {

namespace {

// A header with the file's total and count: every order is checked before the first line can
// be written. An unknown format is refused only after the check, too.
bool ChecksEveryOrderFirst(const BankFormatInfo* info)
{
    return !info || info->layout == BankFileLayout::HeaderAndTotals;
}

const BankFormatInfo& KnownFormat(int format)
{
    const BankFormatInfo* info = FindBankFormat(format);
    if (!info)
        throw ZornikError(QStringLiteral("Nepodrzan format izvoza naloga."));
    return *info;
}

// The line that opens or closes the file, when the format has one.
void AddLine(const LineSink& emit, QStringView line)
{
    if (!line.isEmpty())
        emit(line.toString());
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
    const BankFormatInfo& info = KnownFormat(format);
    AddLine(emit, info.fileOpening);
    if (info.headerRecords && rows.RowCount() > 0) {
        Cents total;
        for (int i = 0; i < rows.RowCount(); ++i)
            AddCents(total, ExportRow(rows, i, today).Para());
        for (const QString& record :
             info.headerRecords(ExportRow(rows, 0, today), total, rows.RowCount()))
            emit(record);
    }
    for (int i = 0; i < rows.RowCount(); ++i)
        emit(info.orderRecord(ExportRow(rows, i, today), i + 1));
    AddLine(emit, info.fileClosing);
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
    const BankFormatInfo* info = FindBankFormat(format);
    if (ChecksEveryOrderFirst(info) || !rows.HasRow(0)) {
        ValidateForExport(rows, format, today);
        KnownFormat(format); // refuses a number that is no format before a file is made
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
    AddLine(file.Sink(), info->fileOpening);
    for (int i = 0; rows.HasRow(i); ++i) {
        file.Add(check.Check(i));
        AddId(rows, i, ids);
    }
    AddLine(file.Sink(), info->fileClosing);
    file.Commit();
    return ids;
}

} // namespace Export
