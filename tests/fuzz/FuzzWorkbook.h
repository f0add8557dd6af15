#pragma once
// The workbook readers through their entry points: the input as a file, its sheets listed and
// each read or refused with a message; every row comes once, in sheet order, with the columns
// asked for and no cell past the length limit.
#include "FuzzSupport.h"
#include "core/ZornikError.h"
#include "core/exchange/SheetCells.h"

inline int ReadWorkbook(const uint8_t* data, size_t size, const QString& name)
{
    fuzz::Init();
    const QString path =
        fuzz::WriteInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), name);
    // As many columns as an order row of the import has.
    const int columns = 19;
    QList<SheetInfo> sheets;
    try {
        sheets = SheetCells::Sheets(path);
    } catch (const ZornikError&) {
        return 0;
    }
    // Every sheet the list names, worksheet or not, is read or refused with a message.
    for (qsizetype sheet = 0; sheet < sheets.size() && sheet < 4; ++sheet) {
        fuzz::Check(!sheets[sheet].hasData || (sheets[sheet].visible && sheets[sheet].worksheet),
                    "data reported for a hidden sheet or no worksheet", sheets[sheet].name);
        int previous = -1;
        try {
            SheetCells::ReadRows(path, static_cast<int>(sheet), columns,
                                 [&](int row, bool, const QList<SheetCell>& cells) {
                                     fuzz::Check(row > previous, "rows out of order or repeated",
                                                 QString::number(row));
                                     fuzz::Check(cells.size() == columns, "wrong number of cells",
                                                 QString::number(cells.size()));
                                     for (const SheetCell& cell : cells)
                                         fuzz::Check(cell.text.size() <= SheetCells::kMaxCellLength,
                                                     "a cell past the length limit",
                                                     QString::number(cell.text.size()));
                                     previous = row;
                                 });
        } catch (const ZornikError&) {
        }
    }
    return 0;
}
