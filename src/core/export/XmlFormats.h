#pragma once
// The two XML bank formats, written as fixed lines (one element per line, fixed indentation)
// with escaped values; no XML declaration.
#include <QDate>
#include <QStringList>

class OrderRowSet;

namespace Export {

// OFFICE BANKING (XML) (6): pmtorderrq with one pmtorder per order, indented with blanks.
QStringList OfficeBankingXmlLines(const OrderRowSet& rows, QDate today);
// RAIFFEISEN (XML) (8): Nalog with one numbered Data element per order, indented with tabs.
QStringList RaiffeisenXmlLines(const OrderRowSet& rows, QDate today);

} // namespace Export
