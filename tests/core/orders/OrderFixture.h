#pragma once
// Orders written straight into a fresh database, with every column the list and the form read.
#include "TestSupport.h"
#include "support/StoredOrders.h"

#include <QVariant>

namespace test {

// Adds an order with the given stored values; datum is stored as given (a real, an integer, a
// text or NULL) and iznos in currency units.
inline qint64 AddStoredOrder(Database& db, qint64 kind, qint64 status, const QString& platilac,
                             const QString& primalac, const QVariant& datum, double iznos,
                             const QString& valuta = QStringLiteral("RSD"),
                             const QVariant& sifPl = {}, bool obrisan = false)
{
    return InsertStoredOrder(db, {{OrderField::Kind, kind},
                                  {OrderField::Payer, platilac},
                                  {OrderField::Recipient, primalac},
                                  {OrderField::PaymentCode, sifPl},
                                  {OrderField::Purpose, QString()},
                                  {OrderField::Currency, valuta},
                                  {OrderField::Amount, iznos},
                                  {OrderField::DebitModel, 0},
                                  {OrderField::DebitReference, QString()},
                                  {OrderField::PayerAccount, QString()},
                                  {OrderField::CreditModel, 0},
                                  {OrderField::CreditReference, QString()},
                                  {OrderField::RecipientAccount, QString()},
                                  {OrderField::Place, QString()},
                                  {OrderField::IssueDate, datum},
                                  {OrderField::ValueDate, QVariant()},
                                  {OrderField::Urgent, 0},
                                  {OrderField::Status, status},
                                  {OrderField::Deleted, obrisan}});
}

} // namespace test
