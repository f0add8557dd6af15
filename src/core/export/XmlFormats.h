#pragma once
// The two XML bank formats, written as fixed lines (one element per line, fixed indentation)
// with escaped values; no XML declaration.
#include <QString>

namespace Export {

class ExportRow;

// OFFICE BANKING (XML) (6): pmtorderrq with one pmtorder per order, indented with blanks.
// RAIFFEISEN (XML) (8): Nalog with one numbered Data element per order, indented with tabs.
// Which formats these are: IsXmlFormat in ExportFormats.h.

// The line that opens the file of an XML format, and the one that closes it.
QString XmlOpeningLine(int format);
QString XmlClosingLine(int format);
// The lines of one order, separated by CR LF (none after the last); number counts the orders of
// the file from 1.
QString XmlOrderRecord(int format, const ExportRow& row, int number);

} // namespace Export
