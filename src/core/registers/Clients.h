#pragma once
// The clients register (table komitenti): search, read, insert, update, delete. A client's
// accounts are kept as typed, in the order entered; one of them may be the current account.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The accounts of a client and which one is current (-1 for none).
struct ClientAccounts {
    QStringList accounts;
    int current = -1;

    QString CurrentAccount() const;
    // Each account followed by CR LF, as stored in lista_rn.
    QString Joined() const;
    static ClientAccounts FromStored(const QString& listaRn, qint64 idRn);

    // Appends an account; the first one becomes current when none was.
    void Add(const QString& account);
    // Replaces the current account's text; nothing without a current account.
    void CorrectCurrent(const QString& account);
    // Removes the current account; the one now at its position becomes current (none past the end).
    void RemoveCurrent();
};

struct ClientRow {
    qint64 id = 0;
    QString naziv;
    QString adresa;
    QString mesto;
    QString br_rn;
};

struct Client {
    qint64 id = 0;
    QString naziv;
    QString adresa;
    QString mesto;
    ClientAccounts accounts;
    QString pib; // tax number; empty for none
    QString mb;  // registry number (matični broj); empty for none
};

namespace Clients {

// The search text matches name, address, place or any account (LIKE, as typed); limit -1 is all.
QList<ClientRow> Search(Database& db, const QString& text, int limit);
Client Read(Database& db, qint64 id);
// The client with this tax number (the lowest id when several have it); none for an empty PIB.
std::optional<Client> FindByPib(Database& db, const QString& pib);
// Inserts and returns the new id.
qint64 Insert(Database& db, const Client& client);
void Update(Database& db, const Client& client);
void Delete(Database& db, const QList<qint64>& ids);

// The payers and recipients of the orders become clients unless a client of exactly that name
// exists. A transfer order's payer gets its account rn_pl and its recipient rn_pr; a payment
// slip's recipient gets rn_pl, where the slip keeps it, and its payer no account. Returns the
// number of clients written.
int WriteFromOrders(Database& db, const QList<qint64>& orderIds);

} // namespace Clients
