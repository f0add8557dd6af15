#pragma once
// Reads a sheet of an Excel 97-2003 workbook: the BIFF8 records of the compound file's
// Workbook stream (or the BIFF5 records of an Excel 5.0/95 Book stream, whose texts are bytes in
// the workbook's code page). Number cells get the text of their display format (FORMAT and XF
// records, the workbook's date system); formulas give their cached results. Every record is read
// with its bounds checked, so a damaged file fails with the cannot-read message.
#include "core/exchange/SheetCells.h"

#include <optional>

namespace XlsSheetReader {

// The sheets as SheetCells::Sheets says.
QList<SheetInfo> Sheets(const QString& fileName);
// The cells of the sheet at that position (the default sheet when none), of its first `columns`
// columns. Throws ZornikError when the file is not a readable .xls workbook, is protected by a
// password (also an encrypted .xlsx, which is a compound file), has no such sheet or the sheet is
// no worksheet.
SheetCells Read(const QString& fileName, std::optional<int> sheet = std::nullopt,
                int columns = 16384);

} // namespace XlsSheetReader
