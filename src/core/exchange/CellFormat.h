#pragma once
// The text a spreadsheet shows for a number cell under the cell's number format, shared by the
// .xls and .xlsx readers. Numbers use "." as decimal and "," as grouping separator, so a text
// such as 1,234.50 reads back through ParseAmountText as the same amount. Formats it does not
// know (fractions, conditions) fall back to General.
#include <QString>

namespace CellFormat {

// The code of a built-in number format id (0-49 as Excel numbers them); empty when unknown.
QString BuiltinCode(int id);

// The text a spreadsheet shows for a number under the format code; General when the code is
// empty or unknown. date1904: the workbook's date system.
QString DisplayText(double value, const QString& formatCode, bool date1904);

// Whether the format shows numbers as dates or times: such a cell is a date to the user, not an
// amount.
bool IsDateFormat(const QString& formatCode);
// Whether the format shows numbers as percents (0.15 as 15%): such a cell is not an amount.
bool IsPercentFormat(const QString& formatCode);

} // namespace CellFormat
