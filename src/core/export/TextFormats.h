#pragma once
// The eight text bank formats: the record builders (each turns one order, and for a header the
// set's total and count, into one line) and the writers that list the lines of a whole file.
// Builders raise the field-rule and reading errors; the validation runs them first.
#include "core/export/SaveLinesAtomically.h"
#include "core/rules/Cents.h"

#include <QDate>
#include <QStringList>

class OrderRowSet;

namespace Export {

class ExportRow;

// ERSTE (0) and HALCOM (2): 181 characters.
QString ErsteHalcomRecord(const ExportRow& row);
// HALCOM NOVI (4): 217 characters.
QString HalcomNoviRecord(const ExportRow& row);
// OFFICE BANKING (TXT) (5): 217 characters.
QString OfficeBankingTxtRecord(const ExportRow& row);
// SOCIETE GENERALE (9): 818 characters.
QString SocieteGeneraleRecord(const ExportRow& row);
// POŠTANSKA (7): key=value; pairs, no fixed width.
QString PostanskaRecord(const ExportRow& row);
// FX (1): the header of the first order with the file's total and count (163 characters), and
// one record per order (172 characters).
QString FxHeaderRecord(const ExportRow& first, Cents total, int count);
QString FxOrderRecord(const ExportRow& row);
// HALCOM MULTI (3): opening and totals records of the first order, then one record per order;
// 180 characters each.
QString HalcomMultiOpeningRecord(const ExportRow& first);
QString HalcomMultiTotalsRecord(const ExportRow& first, Cents total, int count);
QString HalcomMultiOrderRecord(const ExportRow& row);
// The payment code of HALCOM MULTI: the last three digits of sif_pl, zero-padded.
QString HalcomMultiPaymentCode(const ExportRow& row);

// The lines of the file of a text format (0-5, 7, 9), from the first row to the last.
void WriteTextFormat(const OrderRowSet& rows, int format, QDate today, const LineSink& emit);

} // namespace Export
