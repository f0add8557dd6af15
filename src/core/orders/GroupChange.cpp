/*
 * Changes, copies or marks as deleted several orders at once, each operation in its own savepoint
 * so that it applies as a whole. ApplyGroupChange and CopyOrdersToPreparation stop at the first
 * order that is no longer there, and Undone then rolls back and builds the message for the user.
 * SetOrdersStatus is a group change of a single column. The two parsing functions turn typed text
 * into a currency and an amount and throw ZornikError for input they do not accept.
 */
#include "core/orders/GroupChange.h"

#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/domain/OrderColumns.h"
#include "core/domain/OrderKindStatus.h"

#include <QRegularExpression>

namespace {
// The columns a group change may write. They must be in lower case, because ApplyGroupChange
// lowers the requested name before it looks here.
const QStringList kGroupColumns = {
    QStringLiteral("datum"),  QStringLiteral("d_valute"),  QStringLiteral("valuta"),
    QStringLiteral("sif_pl"), QStringLiteral("iznos"),     QStringLiteral("opis"),
    QStringLiteral("mod_1"),  QStringLiteral("poz_1"),     QStringLiteral("mod_2"),
    QStringLiteral("poz_2"),  QStringLiteral("id_statusa")};

// The message of a failed multi-row write after its savepoint was rolled back.
ZornikError Undone(Savepoint& savepoint, const QString& lead, const QString& message,
                   const QString& undoLabel)
{
    QString text = message;
    // Rollback reports its own failure as text, empty on success. That text is added to the first
    // error instead of replacing it, so the user sees both. The error is returned, not thrown,
    // which leaves the throw visible at the caller.
    const QString undoError = savepoint.Rollback();
    if (!undoError.isEmpty())
        text += QStringLiteral("\r\n") + undoLabel + undoError;
    return ZornikError(lead + text);
}

// Ids 4 and 9 become 4,9; being numbers, they can stand directly in the SQL text.
QString IdList(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}
} // namespace

void ApplyGroupChange(Database& db, const QStringList& columns, const QVariantList& values,
                      const QList<qint64>& orderIds)
{
    // Each value belongs to the column at the same position, so the counts are compared before
    // empty lists are let through.
    if (columns.size() != values.size())
        throw ZornikError(QStringLiteral("Broj izmena i vrednosti se ne poklapa."));
    if (columns.isEmpty() || orderIds.isEmpty())
        return;
    // All names are checked before the savepoint opens, so a refused column stops the change
    // before any write.
    QStringList checked;
    for (const QString& column : columns) {
        const QString name = column.toLower();
        if (!kGroupColumns.contains(name))
            throw ZornikError(QStringLiteral("Nije dozvoljena ova grupna izmena."));
        checked.append(name);
    }
    Savepoint savepoint(db, QStringLiteral("zornik_grupna_izmena"));
    try {
        // One UPDATE per column, run for each order: 3 columns and 20 orders make 60 executions.
        for (qsizetype c = 0; c < checked.size(); ++c) {
            // The column name comes from the allow-list above, never from the user.
            Statement update =
                db.Prepare(QStringLiteral("UPDATE nalozi SET ") + checked[c] +
                           QStringLiteral("=:nova_vrednost WHERE id=:nalog_id AND obrisan=0"));
            update.BindValue(":nova_vrednost", values[c]);
            for (qint64 id : orderIds) {
                update.Bind(":nalog_id", id);
                // SQLite counts matched rows even when the value stays the same, so anything but 1
                // means the order is gone or deleted, not that it already held the value.
                if (update.Execute() != 1)
                    throw ZornikError(
                        QStringLiteral("Nalog %1 je obrisan ili je promenjen u drugom "
                                       "programu. Nisu sačuvane grupne izmene.")
                            .arg(id));
            }
        }
        savepoint.Commit();
    } catch (const ZornikError& error) {
        throw Undone(savepoint, QStringLiteral("Nalozi nisu izmenjeni.\r\n"), error.message(),
                     QStringLiteral("Poništavanje promene nije uspelo: "));
    }
}

void SetOrdersStatus(Database& db, qint64 statusId, const QList<qint64>& orderIds)
{
    ApplyGroupChange(db, {QStringLiteral("id_statusa")},
                     {QVariant(static_cast<qlonglong>(statusId))}, orderIds);
}

int CopyOrdersToPreparation(Database& db, const QList<qint64>& orderIds)
{
    Savepoint savepoint(db, QStringLiteral("zornik_kopiranje_naloga"));
    try {
        // A copy is a new order in preparation, not deleted.
        Statement copy = db.Prepare(
            QStringLiteral("INSERT INTO nalozi (%1) SELECT %2 FROM nalozi WHERE id=:order_id AND "
                           "obrisan=0")
                .arg(OrderColumns::Names(kOrderDataRoles),
                     OrderColumns::Names(kOrderDataRoles,
                                         {{OrderField::Status,
                                           QString::number(StoredValue(OrderStatus::Preparation))},
                                          {OrderField::Deleted, QStringLiteral("0")}})));
        // An id given twice is copied twice.
        for (qint64 id : orderIds) {
            copy.Bind(":order_id", id);
            if (copy.Execute() != 1)
                throw ZornikError(
                    QStringLiteral("Nalog %1 više nije dostupan. Kopiranje je poništeno.").arg(id));
        }
        savepoint.Commit();
    } catch (const ZornikError& error) {
        throw Undone(
            savepoint,
            QStringLiteral("Kopiranje nije završeno. Nijedan izabrani nalog nije kopiran.\r\n"),
            error.message(), QStringLiteral("Poništavanje nije uspelo: "));
    }
    // Every pass inserted exactly one row or threw, so the number of ids is the number of copies;
    // an empty list gives 0.
    return static_cast<int>(orderIds.size());
}

int RemoveDuplicateOrders(Database& db, const QList<qint64>& displayedIds)
{
    if (displayedIds.isEmpty())
        return 0;
    const QString ids = IdList(displayedIds);
    Savepoint savepoint(db, QStringLiteral("brisanje_duplikata"));
    // Among displayed orders equal in all the grouped columns, the highest id stays: of 3, 7 and 9
    // alike, 3 and 7 are marked. GROUP BY treats NULLs as equal. The inner query sees only the
    // displayed ids, so a matching order outside the list has no influence. The old status is kept
    // for RestoreOrders.
    const int marked =
        db.Prepare(QStringLiteral("UPDATE nalozi SET obrisan = 1,\n"
                                  "id_statusa_pre_brisanja = id_statusa\n"
                                  "WHERE obrisan = 0 AND id IN (") +
                   ids +
                   QStringLiteral(")\n"
                                  "AND id NOT IN (SELECT MAX(id) FROM nalozi\n"
                                  "WHERE obrisan = 0 AND id IN (") +
                   ids +
                   QStringLiteral(")\n"
                                  "GROUP BY ") +
                   OrderColumns::Names({OrderColumnRole::Kind, OrderColumnRole::Content,
                                        OrderColumnRole::Status, OrderColumnRole::Template}) +
                   QStringLiteral(")"))
            .Execute();
    savepoint.Commit();
    return marked;
}

QString ParseGroupCurrency(const QString& text)
{
    static const QRegularExpression threeLetters(QStringLiteral("^[A-Z]{3}$"));
    // Blanks and case are evened out before the test, so " eur " is accepted as EUR.
    const QString currency = text.trimmed().toUpper();
    if (!threeLetters.match(currency).hasMatch())
        throw ZornikError(QStringLiteral("Valuta mora imati tri slova, na primer RSD ili EUR."));
    return currency;
}

Money ParseGroupAmount(const QString& text)
{
    QString digits = text.trimmed();
    // The minus is taken off first, so that a negative amount gets its own message while a minus
    // without a number counts as invalid.
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits = digits.mid(1).trimmed();
    Money amount;
    try {
        // The empty message is never shown; the catch below replaces it, as it does any
        // ZornikError from the parsing.
        if (digits.isEmpty())
            throw ZornikError(QString());
        amount = RoundAmount(ParseAmountText(digits));
    } catch (const ZornikError&) {
        throw ZornikError(QStringLiteral("Iznos nije ispravan."));
    }
    // Stands outside the try block, or its message would be replaced by the general one. An input
    // of -0 passes as zero.
    if (negative && amount != Money())
        throw ZornikError(QStringLiteral("Iznos ne može biti negativan."));
    return amount;
}
