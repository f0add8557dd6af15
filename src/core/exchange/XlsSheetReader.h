#pragma once
// Reads the first sheet of an Excel 97-2003 workbook through FreeXL.
#include "core/exchange/SheetCells.h"

namespace XlsSheetReader {

// Throws ZornikError when the file is not a readable .xls workbook or has no sheet.
SheetCells Read(const QString& fileName);

} // namespace XlsSheetReader
