#pragma once
// The check of every order of an export against the rules of its format, before a byte is
// written: texts, accounts, currency, payment code, models and references, amount, dates, a
// trial build of the format's records and a scan of every text column.
#include "core/rules/Cents.h"

#include <QDate>
#include <QString>
#include <vector>

class OrderRowSet;

namespace Export {

struct BankFormatInfo;

// The check of one order after another, for a pass that writes each order once it passes.
class ExportCheck {
public:
    ExportCheck(const OrderRowSet& rows, int format, QDate today);
    // Checks the order at index; the checks that span orders count the orders checked before
    // it. The format's record builders run as part of the check, so for the formats of one
    // record per order (the XML formats' records are several lines) the record is returned;
    // the formats with a header get an empty text. Raises ExportValidationError with the
    // order's label.
    QString Check(int index);

private:
    QString CheckOrder(int index);

    const OrderRowSet& rows_;
    const BankFormatInfo* format_; // nullptr for a number that is no format
    QDate today_;
    // Per column of the rows: whether it is a three-line text, where line breaks belong.
    std::vector<bool> threeLineColumns_;
    QString firstCurrency_;
    QString firstPayerAccount_;
    Cents total_;
    int count_ = 0;
};

// Raises ExportValidationError at the first fault: "Nema naloga za izvoz." for an empty set,
// otherwise the order's label ("Nalog 17", or "Red 3" without an id column), ": " and the fault.
void ValidateForExport(const OrderRowSet& rows, int format, QDate today);

} // namespace Export
