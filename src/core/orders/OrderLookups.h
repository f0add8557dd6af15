#pragma once
// What the order form's lookups offer: the clients (Partner) for the payer and the recipient,
// and the payment codes that suit the kind of order. SQL failures raise DatabaseError.
#include "core/orders/OrderRow.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// A client as the lookup dialog carries it.
struct Partner {
    qint64 id = 0;
    qint64 ptt = 0; // postal code; 0 for none
    QString adresa;
    QString mesto;
    QString naziv;
    QString br_rn; // the current account, as stored
};

// One entry of a lookup list: its text and the value chosen with it (0: cannot be chosen).
struct LookupEntry {
    QString text;
    qint64 value = 0;
};

// Every client, in the table's order.
QList<Partner> ReadPartners(Database& db);
// The client with this id; nothing when there is none.
std::optional<Partner> FindPartner(Database& db, qint64 id);
// The client that pays bills read from QR codes: the one with preferredId (the "Moja firma"
// setting) when it exists, otherwise the first client; nothing for an empty register.
std::optional<Partner> OwnFirm(Database& db, qint64 preferredId);
// The partner as the order's payer, as the payer lookup puts it: three lines and, except on a
// payment slip, the current account.
void FillPayer(OrderRow& order, const Partner& partner);
// "name - address (place)".
QString PartnerEntryText(const Partner& partner);
// The third line of a payer or recipient: "%-5s %s" of the postal code and the place when
// there is a postal code, otherwise the place alone.
QString PartnerPostalPlace(const Partner& partner);

// The codes for the order form's lookup: those beginning with 1 for a payment slip (kind 2),
// those beginning with 2 for the other kinds; "code - description".
QList<LookupEntry> ReadPaymentCodeEntries(Database& db, qint64 kindId);
