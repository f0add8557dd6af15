#include "core/exchange/SheetCells.h"

#include "core/ZornikError.h"
#include "core/exchange/CellFormat.h"
#include "core/exchange/XlsSheetReader.h"
#include "core/exchange/XlsxSheetReader.h"

#include <QDir>
#include <QFile>

void SheetCells::Set(int row, int column, SheetCell cell)
{
    if (!cell.isNumber && cell.text.isEmpty())
        return;
    cells_[{row, column}] = std::move(cell);
    lastRow_ = std::max(lastRow_, row);
}

const SheetCell& SheetCells::At(int row, int column) const
{
    static const SheetCell empty;
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? empty : it->second;
}

QString SheetCells::NumberText(double value)
{
    return CellFormat::DisplayText(value, QString(), false);
}

void SheetCells::ReadRows(const QString& fileName, int columns, const SheetRowHandler& onRow)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ZornikError(QStringLiteral("Fajl %1 nije moguće otvoriti.")
                              .arg(QDir::toNativeSeparators(fileName)));
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith("PK")) {
        XlsxSheetReader::Read(fileName, columns, onRow);
        return;
    }
    if (!head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        throw ZornikError(QStringLiteral("Fajl %1 nije Excel radna sveska (.xls ili .xlsx).")
                              .arg(QDir::toNativeSeparators(fileName)));
    const SheetCells sheet = XlsSheetReader::Read(fileName);
    QList<SheetCell> cells(columns);
    for (auto it = sheet.cells_.begin(); it != sheet.cells_.end();) {
        const int row = it->first.first;
        std::fill(cells.begin(), cells.end(), SheetCell());
        for (; it != sheet.cells_.end() && it->first.first == row; ++it)
            if (it->first.second < columns)
                cells[it->first.second] = it->second;
        onRow(row, cells);
    }
}
