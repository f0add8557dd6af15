#pragma once
// An order as typed values, for code that works with what an order means rather than with what
// a row holds. Reading refuses a row it cannot represent exactly (an unknown kind or status, an
// amount that is no money value, a code, model or template that is no whole number) with a
// message naming the order. Code that shows or judges the stored values themselves (the export's
// checks, the order form, printing) reads OrderRow.
#include "core/domain/OrderKindStatus.h"
#include "core/orders/OrderRow.h"
#include "core/rules/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct Order {
    qint64 id = 0;
    OrderKind kind = OrderKind::Transfer;
    QString payer;                     // three-line text, each line ended by CR LF
    QString recipient;                 // three-line text
    std::optional<qint64> paymentCode; // none for NULL, an empty text or 0
    QString purpose;                   // three-line text
    QString currency;                  // as typed, e.g. "RSD"
    Money amount;                      // rounded to whole cents; NULL reads as zero
    std::optional<qint64> debitModel;  // none for NULL, an empty text or 0
    QString debitReference;
    QString payerAccount; // a payment slip's recipient account
    std::optional<qint64> creditModel;
    QString creditReference;
    QString recipientAccount;
    QString place;
    std::optional<QDateTime> issueDate; // none for NULL or an unreadable date
    std::optional<QDateTime> valueDate;
    bool urgent = false;
    OrderStatus status = OrderStatus::Preparation;
    bool deleted = false;
    std::optional<qint64> templateId; // none for NULL or 0
};

// The order a stored row holds; throws ZornikError when a value cannot be represented.
Order OrderFromRow(const OrderRow& row);
// Only the amount of a stored row, rounded to whole cents (NULL as zero); throws ZornikError
// naming the order when it is no number or out of the money range.
Money OrderAmount(const OrderRow& row);
// The order with this id in nalozi, deleted or not; no value when there is none.
std::optional<Order> FindOrder(Database& db, qint64 id);
