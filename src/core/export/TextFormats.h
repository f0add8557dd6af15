#pragma once
// The record builders of the eight text bank formats: each turns one order, and for a header
// the set's total and count, into lines. Builders raise the field-rule and reading errors; the
// validation runs them first. Which builder serves which format: BankFormats.h.
#include "core/rules/Cents.h"

#include <QStringList>

namespace Export {

class ExportRow;

// ERSTE and HALCOM: 181 characters.
QString ErsteHalcomRecord(const ExportRow& row);
// HALCOM NOVI: 217 characters.
QString HalcomNoviRecord(const ExportRow& row);
// OFFICE BANKING (TXT): 217 characters.
QString OfficeBankingTxtRecord(const ExportRow& row);
// SOCIETE GENERALE: 818 characters.
QString SocieteGeneraleRecord(const ExportRow& row);
// POŠTANSKA: key=value; pairs, no fixed width.
QString PostanskaRecord(const ExportRow& row);
// FX: the header of the first order with the file's total and count (163 characters), and
// one record per order (172 characters).
QStringList FxHeaderRecords(const ExportRow& first, Cents total, int count);
QString FxOrderRecord(const ExportRow& row);
// HALCOM MULTI: opening and totals records of the first order, then one record per order;
// 180 characters each.
QStringList HalcomMultiHeaderRecords(const ExportRow& first, Cents total, int count);
QString HalcomMultiOrderRecord(const ExportRow& row);
// The payment code of HALCOM MULTI: the last three digits of sif_pl, zero-padded.
QString HalcomMultiPaymentCode(const ExportRow& row);

// The validation's trials of the FX and HALCOM MULTI fields of one order, with the total and
// count so far: their records are written only once every order has passed.
void TryFxFields(const ExportRow& row, Cents total, int count);
void TryHalcomMultiFields(const ExportRow& row, Cents total, int count);

} // namespace Export
