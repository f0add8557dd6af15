#pragma once
// The check of every order of an export against the rules of its format, before a byte is
// written: texts, accounts, currency, payment code, models and references, amount, dates, a
// trial build of the format's records and a scan of every text column.
#include <QDate>

class OrderRowSet;

namespace Export {

// Raises EExportValidation at the first fault: "Nema naloga za izvoz." for an empty set,
// otherwise the order's label ("Nalog 17", or "Red 3" without an id column), ": " and the fault.
void ValidateForExport(const OrderRowSet& rows, int format, QDate today);

} // namespace Export
