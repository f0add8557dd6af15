#pragma once
// Reads the first sheet of an Excel 2007 and later workbook: the zip container through libzip,
// its XML parts with a streaming parser. Follows the package relationships to the workbook, its
// first sheet and its shared strings, whether their targets are absolute or relative.
#include "core/exchange/SheetCells.h"

namespace XlsxSheetReader {

// Throws ZornikError when the file is not a readable .xlsx workbook or has no sheet.
SheetCells Read(const QString& fileName);

} // namespace XlsxSheetReader
