#pragma once
// The payment codes register (table sifre_placanja). The code is the key for edit and delete,
// so a code that already exists is refused with a message.
#include <QList>
#include <QString>

class Database;

struct PaymentCode {
    qint64 sifra = 0;
    QString opis;
};

namespace PaymentCodes {

// Code or description LIKE the text as typed, in code order; limit -1 is all.
QList<PaymentCode> Search(Database& db, const QString& text, int limit);
void Insert(Database& db, const PaymentCode& code);
// The common codes of Serbian payment orders, in code order.
const QList<PaymentCode>& StandardCodes();
// Fills an empty register with StandardCodes, all or nothing; returns how many were added (0
// when the register already holds codes).
int AddStandardCodes(Database& db);
// Moves the row of oldCode to the new code and description.
void Update(Database& db, qint64 oldCode, const PaymentCode& code);
void Delete(Database& db, qint64 code);

// The dialog's checks: code as a whole number, description not empty. Throws ZornikError with
// the dialog's warning; which field failed is in field (0 code, 1 description).
PaymentCode ReadDialogInput(const QString& codeText, const QString& description, int* field);

} // namespace PaymentCodes
