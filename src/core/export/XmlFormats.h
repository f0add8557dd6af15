#pragma once
// The two XML bank formats, written as fixed lines (one element per line, fixed indentation)
// with escaped values; no XML declaration.
#include "core/export/SaveLinesAtomically.h"

#include <QDate>
#include <QStringList>

class OrderRowSet;

namespace Export {

// OFFICE BANKING (XML) (6): pmtorderrq with one pmtorder per order, indented with blanks.
void WriteOfficeBankingXml(const OrderRowSet& rows, QDate today, const LineSink& emit);
// RAIFFEISEN (XML) (8): Nalog with one numbered Data element per order, indented with tabs.
void WriteRaiffeisenXml(const OrderRowSet& rows, QDate today, const LineSink& emit);

} // namespace Export
