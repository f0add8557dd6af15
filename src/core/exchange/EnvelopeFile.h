#pragma once
// The envelope data file of the envelope-printing program Bralik app: per order one line of six
// "|"-separated fields taken from the payer or the recipient: name, address, postal code, place,
// an empty field and "0". Nothing is quoted: the program reads the fields as they stand.
#include "core/data/Database.h"
#include "core/orders/OrderRow.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace EnvelopeFile {

// Which party of an order goes on the envelope (the PlatilacPrimalac setting).
enum class Party { Payer = 0, Recipient = 1 };

// The line of a party's three-line text.
QString Line(const QString& partyText);
QString Line(const OrderRow& order, Party party);
// The lines of the orders with these ids, in the order of the ids (the list's order); ids with
// no order are left out. SQL failures raise DatabaseError.
QStringList Lines(Database& db, const QList<qint64>& ids, Party party);
// Writes the lines through the atomic writer, each ended by CR LF, replacing the file.
void Save(Database& db, const QList<qint64>& ids, Party party, const QString& fileName);

} // namespace EnvelopeFile
