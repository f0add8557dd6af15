#pragma once
// Reads the first sheet of an Excel 97-2003 workbook: the BIFF8 records of the compound file's
// Workbook stream (or the BIFF5 records of an Excel 5.0/95 Book stream, whose texts are bytes in
// the workbook's code page). Number cells get the text of their display format (FORMAT and XF
// records, the workbook's date system); formulas give their cached results. Every record is read
// with its bounds checked, so a damaged file fails with the cannot-read message.
#include "core/exchange/SheetCells.h"

namespace XlsSheetReader {

// Throws ZornikError when the file is not a readable .xls workbook, is protected by a password
// (also an encrypted .xlsx, which is a compound file) or has no sheet.
SheetCells Read(const QString& fileName);

} // namespace XlsSheetReader
