/*
 * Tells .xls from .xlsx by the leading bytes of the file and passes the work to the matching
 * reader, choosing a sheet by name, number or default on the way. The .xlsx reader gets the row
 * handler directly, while the .xls reader returns a filled SheetCells whose Deliver then calls the
 * handler. That store is sparse: a row has an entry only once a cell or a hidden flag was recorded
 * for it.
 */
#include "core/exchange/SheetCells.h"

#include "core/ZornikError.h"
#include "core/exchange/CellFormat.h"
#include "core/exchange/XlsSheetReader.h"
#include "core/exchange/XlsxSheetReader.h"

#include <QDir>
#include <QFile>

namespace {

enum class FileKind { Xls, Xlsx };

FileKind Recognise(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ZornikError(QStringLiteral("Fajl %1 nije moguće otvoriti.")
                              .arg(QDir::toNativeSeparators(fileName)));
    // Eight bytes are enough for the longer of the two signatures. A shorter or empty file matches
    // neither and is refused as not being a workbook.
    const QByteArray head = file.read(8);
    if (head.startsWith("PK"))
        return FileKind::Xlsx;
    if (!head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        throw ZornikError(QStringLiteral("Fajl %1 nije Excel radna sveska (.xls ili .xlsx).")
                              .arg(QDir::toNativeSeparators(fileName)));
    return FileKind::Xls;
}

} // namespace

void SheetCells::Set(int row, int column, SheetCell cell)
{
    // An empty cell must leave before rows_[row] creates an entry, or a row of blanks would count
    // as holding a cell.
    if (cell.IsEmpty())
        return;
    Row& entry = rows_[row];
    // Set before the column check, so a cell in column 7 with columns_ at 5 still marks its row
    // without being stored.
    entry.hasCell = true;
    if (column >= columns_)
        return;
    if (entry.cells.size() <= column)
        entry.cells.resize(column + 1);
    entry.cells[column] = std::move(cell);
}

void SheetCells::SetHidden(int row)
{
    // May create the entry before any cell of the row is known; hasCell stays false until Set
    // changes it, and Deliver skips the row until then.
    rows_[row].hidden = true;
}

const SheetCell& SheetCells::At(int row, int column) const
{
    static const SheetCell empty;
    const auto it = rows_.find(row);
    if (it == rows_.end() || column >= it->second.cells.size())
        return empty;
    return it->second.cells[column];
}

QString SheetCells::NumberText(double value)
{
    return CellFormat::DisplayText(value, QString(), false);
}

QString SheetCells::CellName(const QString& sheet, int row, int column)
{
    QString letters;
    // Base 26 without a zero digit, hence the n - 1. Column 27 starts as n = 28: 27 % 26 gives B,
    // then n becomes 1 and gives A, so the result is AB.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    bool plain = !sheet.isEmpty() && !sheet[0].isDigit();
    for (const QChar ch : sheet)
        plain = plain && (ch.isLetterOrNumber() || ch == u'_' || ch == u'.');
    const QString quoted =
        plain ? sheet : u'\'' + QString(sheet).replace(u'\'', QStringLiteral("''")) + u'\'';
    return quoted + u'!' + letters + QString::number(row + 1);
}

QList<SheetInfo> SheetCells::Sheets(const QString& fileName)
{
    return Recognise(fileName) == FileKind::Xlsx ? XlsxSheetReader::Sheets(fileName)
                                                 : XlsSheetReader::Sheets(fileName);
}

int SheetCells::DefaultSheet(const QList<SheetInfo>& sheets)
{
    // An empty first sheet (a cover, a blank one left by the writer) gives way to one with data.
    for (qsizetype i = 0; i < sheets.size(); ++i)
        if (sheets[i].hasData)
            return static_cast<int>(i);
    bool worksheets = false;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (sheets[i].visible && sheets[i].worksheet)
            return static_cast<int>(i);
        worksheets = worksheets || sheets[i].worksheet;
    }
    throw ZornikError(worksheets ? QStringLiteral("Excel fajl nema vidljiv radni list.")
                                 : QStringLiteral("Excel fajl nema radni list."));
}

int SheetCells::FindSheet(const QList<SheetInfo>& sheets, const QString& nameOrNumber)
{
    // Names are tried before numbers, so a sheet called "2" wins over the second visible sheet.
    for (qsizetype i = 0; i < sheets.size(); ++i)
        if (sheets[i].name.compare(nameOrNumber, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    bool isNumber = false;
    int number = nameOrNumber.toInt(&isNumber);
    // Only visible sheets use up the number: with a hidden sheet between two visible ones, "2"
    // returns index 2. The number 0 matches none, since it is decremented before the test.
    for (qsizetype i = 0; isNumber && i < sheets.size(); ++i)
        if (sheets[i].visible && --number == 0)
            return static_cast<int>(i);
    QStringList names;
    for (const SheetInfo& sheet : sheets)
        if (sheet.visible)
            names.append(sheet.name);
    throw ZornikError(QStringLiteral("Radna sveska nema list „%1“. Njeni listovi: %2.")
                          .arg(nameOrNumber, names.join(QStringLiteral(", "))));
}

void SheetCells::ReadRows(const QString& fileName, int sheet, int columns,
                          const SheetRowHandler& onRow)
{
    // For .xls the whole sheet is read before the first onRow call, so damage found there surfaces
    // before the handler has seen a row.
    if (Recognise(fileName) == FileKind::Xlsx)
        XlsxSheetReader::Read(fileName, sheet, columns, onRow);
    else
        XlsSheetReader::Read(fileName, sheet, columns).Deliver(columns, onRow);
}

void SheetCells::ReadRows(const QString& fileName, int columns, const SheetRowHandler& onRow)
{
    ReadRows(fileName, DefaultSheet(Sheets(fileName)), columns, onRow);
}

void SheetCells::Deliver(int columns, const SheetRowHandler& onRow) const
{
    // One buffer serves every row, so a handler that keeps cells must copy them rather than hold
    // the reference. The map's order gives ascending row indexes.
    QList<SheetCell> cells(columns);
    for (const auto& [index, row] : rows_) {
        if (!row.hasCell)
            continue;
        std::fill(cells.begin(), cells.end(), SheetCell());
        for (qsizetype column = 0; column < row.cells.size() && column < columns; ++column)
            cells[column] = row.cells[column];
        onRow(index, row.hidden, cells);
    }
}
