#pragma once
// The workbook readers through their one entry point: the input as a file, read or refused with
// a message; every row comes once, in sheet order, with the columns asked for.
#include "FuzzSupport.h"
#include "core/ZornikError.h"
#include "core/exchange/SheetCells.h"

inline int ReadWorkbook(const uint8_t* data, size_t size, const QString& name)
{
    fuzz::Init();
    const QString path = fuzz::WriteInput(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), name);
    // As many columns as an order row of the import has.
    const int columns = 19;
    int previous = -1;
    try {
        SheetCells::ReadRows(path, columns, [&](int row, const QList<SheetCell>& cells) {
            fuzz::Check(row > previous, "rows out of order or repeated", QString::number(row));
            fuzz::Check(cells.size() == columns, "wrong number of cells",
                        QString::number(cells.size()));
            previous = row;
        });
    } catch (const ZornikError&) {
    }
    return 0;
}
