#pragma once
// Suspected duplicate orders: the same bill entered or paid twice. Two orders not deleted are
// suspected duplicates when they have the same recipient account (compared in its canonical
// form), the same amount in cents and the same credit reference (model, and number without
// blanks and "-"), and their dates of issue lie at most kDuplicateDays apart; an order without
// a date counts as dated today. The recipient account and the credit reference are rn_pl and
// mod_1/poz_1 for a payment slip, rn_pr and mod_2/poz_2 for the other kinds, so that a slip and
// a transfer order for the same bill match. Orders are looked up by their amount through an
// index; SQL failures raise DatabaseError.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class Database;
struct OrderRow;

inline constexpr int kDuplicateDays = 60;

struct DuplicateOrder {
    qint64 id = 0;
    qint64 id_statusa = 0;
    QString status; // the status's name as stored in statusi
    std::optional<QDate> datum;
};
// The orders of one group, in ascending id.
using DuplicateGroup = std::vector<DuplicateOrder>;

// The orders that duplicate this one (an order being entered or edited; its own id is left out),
// in ascending id.
std::vector<DuplicateOrder> FindDuplicatesOf(Database& db, const OrderRow& order,
                                             const QDate& today);

// Every group of suspected duplicates among all orders not deleted, by their lowest id. A group
// holds orders linked by pairs that are suspected duplicates of each other.
std::vector<DuplicateGroup> FindDuplicateGroups(Database& db, const QDate& today);

// The groups that concern a bank export or print run of these orders: the orders that duplicate
// each other or an order at the bank or realised (statuses 2 and 3). Each group holds at least
// one of the given orders.
std::vector<DuplicateGroup> FindDuplicatesForRun(Database& db, const QList<qint64>& ids,
                                                 const QDate& today);

// "nalog 12 (U banci, 05.12.2026.)"; an order without a date shows "bez datuma".
QString DuplicateOrderText(const DuplicateOrder& order);
// The orders of a group joined by ", ".
QString DuplicateGroupText(const DuplicateGroup& group);
