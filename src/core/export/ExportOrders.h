#pragma once
// The export of orders to a bank's import file: the validation of every order for the format,
// the format's writer and the atomic write. All or nothing: on any fault nothing is written.
#include "core/export/SaveLinesAtomically.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class OrderRowSet;

namespace Export {

// Validates the rows (ExportValidationError for a data fault), refuses a number that is no format
// (BankFormats.h) with ZornikError "Nepodrzan format izvoza naloga.", builds the lines and writes
// the file (ZornikError with the system's reason); on any fault the file is not written. Returns
// the ids of the exported orders, in file order. Dates that are not stored are written as today.
QList<qint64> ExportOrders(const OrderRowSet& rows, const QString& fileName, int format,
                           QDate today = QDate::currentDate());

// Hands the lines a format writes for rows that have passed the validation to emit, in order;
// ZornikError "Nepodrzan format izvoza naloga." for a number that is no format.
void WriteFormat(const OrderRowSet& rows, int format, QDate today, const LineSink& emit);
// The same lines as a list.
QStringList FormatLines(const OrderRowSet& rows, int format, QDate today);

} // namespace Export
