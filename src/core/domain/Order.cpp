/*
 * Turns a stored order row into an Order, checking the loosely typed columns on the way. FindOrder
 * fetches the row and OrderFromRow converts it, with OptionalWholeNumber for the codes and models
 * and OrderAmount for the amount. A value that cannot be read raises a ZornikError that names the
 * order's id, so no partly filled Order is returned.
 */
#include "core/domain/Order.h"

#include "core/ZornikError.h"

#include <cmath>

namespace {

// Beyond this a double holds no exact whole number of ours.
constexpr double kLargestWholeDouble = 1e15;

ZornikError Unreadable(qint64 id, const QString& what)
{
    return ZornikError(QStringLiteral("Nalog %1: %2").arg(id).arg(what));
}

// A whole number column: none for NULL, an empty text or 0; a real only when it is whole.
std::optional<qint64> OptionalWholeNumber(qint64 id, const QVariant& stored, const QString& what)
{
    if (stored.isNull())
        return std::nullopt;
    qint64 value = 0;
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        value = stored.toLongLong();
        break;
    case QMetaType::Double: {
        const double number = stored.toDouble();
        // 97.0 is read as 97, while 97.5 is refused. The size test is written as a negation so
        // that NaN, which fails every comparison, is refused too, before the cast.
        if (!(std::abs(number) < kLargestWholeDouble) || number != std::trunc(number))
            throw Unreadable(id, what);
        value = static_cast<qint64>(number);
        break;
    }
    default:
        // Only an empty string gets past this test; value is then still 0 and the result is none.
        if (stored.typeId() != QMetaType::QString || !stored.toString().isEmpty())
            throw Unreadable(id, what);
    }
    return value == 0 ? std::nullopt : std::optional<qint64>(value);
}

} // namespace

Money OrderAmount(const OrderRow& row)
{
    if (row.iznos.isNull())
        return Money();
    const int type = row.iznos.typeId();
    if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int)
        throw Unreadable(row.id, QStringLiteral("iznos nije broj."));
    // Conversion and rounding are both inside the try, so a range error from either is reported
    // with the order's id.
    try {
        return RoundAmount(Money::FromDouble(row.iznos.toDouble()));
    } catch (const MoneyRangeError&) {
        throw Unreadable(row.id, QStringLiteral("iznos je van dozvoljenog opsega."));
    }
}

// Fields are converted in turn and the first unreadable one decides the message: a row with an
// unknown kind and a bad amount reports the kind.
Order OrderFromRow(const OrderRow& row)
{
    Order order;
    order.id = row.id;
    const std::optional<OrderKind> kind = OrderKindFromStored(row.id_vrste);
    if (!kind)
        throw Unreadable(row.id, QStringLiteral("nepoznata vrsta naloga."));
    order.kind = *kind;
    order.payer = row.platilac;
    order.recipient = row.primalac;
    order.paymentCode =
        OptionalWholeNumber(row.id, row.sif_pl, QStringLiteral("šifra plaćanja nije broj."));
    order.purpose = row.opis;
    order.currency = row.valuta;
    order.amount = OrderAmount(row);
    order.debitModel =
        OptionalWholeNumber(row.id, row.mod_1, QStringLiteral("model zaduženja nije broj."));
    order.debitReference = row.poz_1;
    order.payerAccount = row.rn_pl;
    order.creditModel =
        OptionalWholeNumber(row.id, row.mod_2, QStringLiteral("model odobrenja nije broj."));
    order.creditReference = row.poz_2;
    order.recipientAccount = row.rn_pr;
    order.place = row.mesto;
    order.issueDate = row.datum;
    order.valueDate = row.d_valute;
    order.urgent = row.hitno;
    const std::optional<OrderStatus> status = OrderStatusFromStored(row.id_statusa);
    if (!status)
        throw Unreadable(row.id, QStringLiteral("nepoznat status naloga."));
    order.status = *status;
    order.deleted = row.obrisan;
    // A stored 0 means that the order has no template, so templateId is left as it was
    // initialized.
    if (row.id_sablona != 0)
        order.templateId = row.id_sablona;
    return order;
}

// An empty result means that there is no such row; a row that exists but cannot be read throws
// instead.
std::optional<Order> FindOrder(Database& db, qint64 id)
{
    const std::optional<OrderRow> row = FindOrderRow(db, id);
    if (!row)
        return std::nullopt;
    return OrderFromRow(*row);
}
