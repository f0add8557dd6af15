#pragma once
// Reads one sheet of an Excel 2007 and later workbook row by row: the zip container through
// ZipArchive, its XML parts with a streaming parser, so a large sheet is never held whole. Follows
// the package relationships to the workbook, the sheet, its shared strings and its styles,
// whether their targets are absolute or relative; number cells get the text of their number
// format. Any XML error, a part past the size limits, a cell reference outside A1:XFD1048576 or
// rows out of order refuse the file.
#include "core/exchange/SheetCells.h"

namespace XlsxSheetReader {

// The sheets as SheetCells::Sheets says.
QList<SheetInfo> Sheets(const QString& fileName);
// Calls onRow as SheetCells::ReadRows says. Throws ZornikError when the file is not a readable
// .xlsx workbook, has no such sheet or the sheet is no worksheet; whatever onRow throws stops
// the reading and passes on.
void Read(const QString& fileName, int sheet, int columns, const SheetRowHandler& onRow);

} // namespace XlsxSheetReader
