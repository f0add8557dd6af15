#pragma once
// Changes of many orders at once, each all or nothing inside its own savepoint: the group change
// engine (the corrections and status changes), copying orders back into preparation, and
// removing duplicate orders. Failures raise ZornikError with the final text for the user; the
// database is then as it was before the operation.
#include "core/rules/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// Writes each (column, value) pair into every order of orderIds, in order. A value may be NULL
// (an invalid QVariant); dates are QDateTime, the amount a double of whole units. Refuses a
// column outside the allowed ones ("Nije dozvoljena ova grupna izmena.") before writing; an order
// that was deleted or changed meanwhile undoes the whole change ("Nalozi nisu izmenjeni.\r\n…").
void ApplyGroupChange(Database& db, const QStringList& columns, const QVariantList& values,
                      const QList<qint64>& orderIds);

// The group change of the single column id_statusa.
void SetOrdersStatus(Database& db, qint64 statusId, const QList<qint64>& orderIds);

// Copies the orders into preparation as new orders (status 1, not deleted, everything else kept).
// Returns the number copied; failure: "Kopiranje nije završeno. Nijedan izabrani nalog nije
// kopiran.\r\n…".
int CopyOrdersToPreparation(Database& db, const QList<qint64>& orderIds);

// Among the displayed orders, every group that agrees in all data columns keeps only its highest
// id; the others are marked deleted. Returns the number marked.
int RemoveDuplicateOrders(Database& db, const QList<qint64>& displayedIds);

// The inputs of the currency and amount corrections. Currency: trimmed, upper-cased, exactly
// three letters A–Z ("Valuta mora imati tri slova, na primer RSD ili EUR."). Amount: a money
// amount in the system's number format, rounded to cents ("Iznos nije ispravan.",
// "Iznos ne može biti negativan.").
QString ParseGroupCurrency(const QString& text);
Money ParseGroupAmount(const QString& text);
