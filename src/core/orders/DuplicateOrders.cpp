/*
 * Finds orders that look like the same bill by reducing each one to a text key and a day. All
 * three searches read rows through ReadCandidates, which needs the column order of
 * kCandidateColumns. FindDuplicatesOf compares one order directly with the candidates of equal
 * amount; the other two hand their candidates to Groups, which links orders of one key in chains.
 * FindDuplicatesForRun also adds orders already sent or realised and keeps only the groups that
 * touch the run.
 */
#include "core/orders/DuplicateOrders.h"

#include "core/data/Database.h"
#include "core/data/StoredDate.h"
#include "core/domain/OrderKindStatus.h"
#include "core/orders/OrderRow.h"
#include "core/rules/AccountRules.h"
#include "core/rules/Money.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// What makes two orders the same bill, and the day they are compared by.
struct Candidate {
    DuplicateOrder order;
    // The result of BillKey; equal keys mean the same account, amount, model and reference.
    QString key;
    qint64 day = 0; // Julian day: the date of issue, or today
    // Set only by FindDuplicatesForRun, on the orders it was given.
    bool inRun = false;
};

// The columns every candidate query reads, in this order.
const QString kCandidateColumns = QStringLiteral(
    "n.id, n.id_vrste, n.id_statusa, s.naziv, n.rn_pl, n.rn_pr, n.mod_1, n.poz_1, n.mod_2, "
    "n.poz_2, n.datum, round(n.iznos*100) FROM nalozi n LEFT JOIN statusi s ON s.id=n.id_statusa");

QString AccountKey(const QString& account)
{
    const AccountResult canonical = NormalizeAccount(account);
    // An account that cannot be normalized is compared by its text without separators, so two
    // orders with the same faulty account still match.
    return canonical.ok ? canonical.account : RemoveReferenceSeparators(account.trimmed());
}

qint64 ModelKey(const QVariant& model)
{
    // A missing model, an empty one and 0 count as the same, as does text that is not a number; 97
    // stored as number or as text gives one key.
    return model.isNull() ? 0 : model.toString().trimmed().toLongLong();
}

QString BillKey(qint64 kind, const QString& rnPl, const QString& rnPr, const QVariant& mod1,
                const QString& poz1, const QVariant& mod2, const QString& poz2, qint64 cents)
{
    // A slip keeps the recipient's side in the first fields, other kinds in the second, so one
    // bill gives the same key from either kind.
    const bool slip = kind == StoredValue(OrderKind::Slip);
    // The unit separator keeps the fields apart, so digits of one cannot run into the next. An
    // amount of 1250.00 stands in the second field as 125000; FindDuplicatesForRun reads it back
    // from that position.
    return QStringList{AccountKey(slip ? rnPl : rnPr), QString::number(cents),
                       QString::number(ModelKey(slip ? mod1 : mod2)),
                       RemoveReferenceSeparators((slip ? poz1 : poz2).trimmed()).toUpper()}
        .join(QChar(0x1f));
}

qint64 DayOf(const std::optional<QDate>& date, const QDate& today)
{
    return (date ? *date : today).toJulianDay();
}

// The JSON array of numbers bound as one parameter.
QString NumbersJson(const QList<qint64>& numbers)
{
    QStringList parts;
    parts.reserve(numbers.size());
    for (qint64 n : numbers)
        parts << QString::number(n);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

std::vector<Candidate> ReadCandidates(Statement& query, const QDate& today)
{
    std::vector<Candidate> rows;
    while (query.Next()) {
        Candidate c;
        // The numbers are positions in kCandidateColumns, from id at 0 to the rounded cents at 11;
        // a column inserted there shifts them all.
        c.order.id = query.Integer(0);
        c.order.id_statusa = query.Integer(2);
        c.order.status = query.Text(3);
        c.order.datum = StoredDate::DateFromStored(query.Value(10));
        c.key =
            BillKey(query.Integer(1), query.Text(4), query.Text(5), query.Value(6), query.Text(7),
                    query.Value(8), query.Text(9), static_cast<qint64>(query.Real(11)));
        c.day = DayOf(c.order.datum, today);
        rows.push_back(std::move(c));
    }
    return rows;
}

// Orders of one key sorted by day fall into groups wherever two neighbours are more than
// kDuplicateDays apart.
std::vector<std::vector<Candidate>> Groups(std::vector<Candidate> candidates)
{
    QHash<QString, std::vector<Candidate>> byKey;
    // The key is copied into the hash before the candidate, with its own key, is moved away.
    for (Candidate& c : candidates)
        byKey[c.key].push_back(std::move(c));
    std::vector<std::vector<Candidate>> groups;
    for (auto it = byKey.begin(); it != byKey.end(); ++it) {
        std::vector<Candidate>& same = it.value();
        if (same.size() < 2)
            continue;
        // The gap test below looks only at the previous order, so it needs ascending days. The id
        // settles equal days.
        std::sort(same.begin(), same.end(), [](const Candidate& a, const Candidate& b) {
            return a.day != b.day ? a.day < b.day : a.order.id < b.order.id;
        });
        std::vector<Candidate> group;
        for (Candidate& c : same) {
            // Only neighbours are compared, so days 0, 50 and 100 form one group although its ends
            // are 100 days apart. Days 0, 50 and 111 split before the last, since 61 exceeds 60; a
            // gap of exactly 60 stays together.
            if (!group.empty() && c.day - group.back().day > kDuplicateDays) {
                if (group.size() > 1)
                    groups.push_back(std::move(group));
                // Drops a lone order and also brings the vector back to a known empty state after
                // it was moved from.
                group.clear();
            }
            group.push_back(std::move(c));
        }
        // The loop closes a group only when a gap follows, so the last one is closed here.
        if (group.size() > 1)
            groups.push_back(std::move(group));
    }
    // Back from day order to id order, which puts the lowest id in front; the sort of the groups
    // relies on that and replaces the arbitrary order of the hash.
    for (auto& group : groups)
        std::sort(group.begin(), group.end(),
                  [](const Candidate& a, const Candidate& b) { return a.order.id < b.order.id; });
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.front().order.id < b.front().order.id; });
    return groups;
}

DuplicateGroup OrdersOf(const std::vector<Candidate>& group)
{
    DuplicateGroup orders;
    orders.reserve(group.size());
    for (const Candidate& c : group)
        orders.push_back(c.order);
    return orders;
}

} // namespace

std::vector<DuplicateOrder> FindDuplicatesOf(Database& db, const OrderRow& order,
                                             const QDate& today)
{
    // The amount as the order form stores it, in cents as the index holds it.
    const double stored = RoundAmount(Money::FromDouble(order.iznos.toDouble())).ToDouble();
    // Rounding instead of cutting off: 19.99 * 100.0 is slightly below 1999 as a double and would
    // otherwise become 1998.
    const qint64 cents = std::llround(stored * 100.0);
    const QString key = BillKey(order.id_vrste, order.rn_pl, order.rn_pr, order.mod_1, order.poz_1,
                                order.mod_2, order.poz_2, cents);
    const qint64 day =
        DayOf(order.datum ? std::optional<QDate>(order.datum->date()) : std::nullopt, today);
    // An index on an expression serves only queries that write the same expression, so
    // round(n.iznos*100) must keep this form.
    Statement query = db.Prepare(QStringLiteral("SELECT ") + kCandidateColumns +
                                 QStringLiteral(" WHERE round(n.iznos*100)=:cents AND "
                                                "n.obrisan=0 AND n.id<>:id ORDER BY n.id"));
    query.Bind(":cents", cents).Bind(":id", order.id);
    std::vector<DuplicateOrder> found;
    // The distance is measured from this order in both directions, without the chains that Groups
    // builds.
    for (const Candidate& c : ReadCandidates(query, today))
        if (c.key == key && std::llabs(c.day - day) <= kDuplicateDays)
            found.push_back(c.order);
    return found;
}

std::vector<DuplicateGroup> FindDuplicateGroups(Database& db, const QDate& today)
{
    Statement query = db.Prepare(QStringLiteral("SELECT ") + kCandidateColumns +
                                 QStringLiteral(" WHERE n.obrisan=0"));
    std::vector<DuplicateGroup> groups;
    for (const auto& group : Groups(ReadCandidates(query, today)))
        groups.push_back(OrdersOf(group));
    return groups;
}

std::vector<DuplicateGroup> FindDuplicatesForRun(Database& db, const QList<qint64>& ids,
                                                 const QDate& today)
{
    if (ids.isEmpty())
        return {};
    // Deleted orders among the ids drop out here and do not count as part of the run.
    Statement selected = db.Prepare(
        QStringLiteral("SELECT ") + kCandidateColumns +
        QStringLiteral(" WHERE n.obrisan=0 AND n.id IN (SELECT value FROM json_each(:ids))"));
    selected.Bind(":ids", NumbersJson(ids));
    std::vector<Candidate> candidates = ReadCandidates(selected, today);
    QSet<qint64> runIds;
    QSet<qint64> centsSet;
    for (Candidate& c : candidates) {
        c.inRun = true;
        runIds.insert(c.order.id);
        // Takes the second field of the key, the cents, so BillKey must keep the amount in that
        // place.
        centsSet.insert(c.key.section(QChar(0x1f), 1, 1).toLongLong());
    }
    // Orders already sent or paid, looked up by the amounts of the run.
    Statement sent = db.Prepare(
        QStringLiteral("SELECT ") + kCandidateColumns +
        QStringLiteral(" WHERE round(n.iznos*100) IN (SELECT value FROM json_each(:cents)) AND "
                       "n.obrisan=0 AND n.id_statusa IN (:in_bank,:realized)"));
    sent.Bind(":cents", NumbersJson(QList<qint64>(centsSet.begin(), centsSet.end())))
        .Bind(":in_bank", StoredValue(OrderStatus::InBank))
        .Bind(":realized", StoredValue(OrderStatus::Realized));
    // An order of the run may itself be at the bank or realised; without this test it would enter
    // twice and look like its own duplicate.
    for (Candidate& c : ReadCandidates(sent, today))
        if (!runIds.contains(c.order.id))
            candidates.push_back(std::move(c));

    std::vector<DuplicateGroup> groups;
    // Drops groups made up only of sent or realised orders that happen to share an amount with the
    // run.
    for (const auto& group : Groups(std::move(candidates)))
        if (std::any_of(group.begin(), group.end(), [](const Candidate& c) { return c.inRun; }))
            groups.push_back(OrdersOf(group));
    return groups;
}

QString DuplicateOrderText(const DuplicateOrder& order)
{
    const QString date = order.datum ? order.datum->toString(QStringLiteral("dd.MM.yyyy."))
                                     : QStringLiteral("bez datuma");
    // Status and date go in with one call, so a percent sign in a status name is not taken for a
    // placeholder.
    return QStringLiteral("nalog %1 (%2, %3)").arg(order.id).arg(order.status, date);
}

QString DuplicateGroupText(const DuplicateGroup& group)
{
    QStringList parts;
    for (const DuplicateOrder& order : group)
        parts << DuplicateOrderText(order);
    return parts.join(QStringLiteral(", "));
}
