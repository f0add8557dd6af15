#pragma once
// The two XML bank formats, written as fixed lines (one element per line, fixed indentation)
// with escaped values; no XML declaration.
#include <QString>

namespace Export {

class ExportRow;

// The lines of one order, separated by CR LF (none after the last). The lines that open and
// close the file, and which formats these are: BankFormats.h.
// OFFICE BANKING (XML): one pmtorder, indented with blanks.
QString OfficeBankingXmlRecord(const ExportRow& row);
// RAIFFEISEN (XML): one Data element, indented with tabs, numbered from 1 in the file.
QString RaiffeisenXmlRecord(const ExportRow& row, int number);

} // namespace Export
