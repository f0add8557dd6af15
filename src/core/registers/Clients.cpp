/*
 * Keeps the client register in the table komitenti and converts each client's accounts between a
 * list in memory and the stored columns. lista_rn holds the accounts one per line, id_rn the index
 * of the current one and br_rn a copy of that account's text. Reads rebuild the list with
 * FromStored; Insert and Update write all three columns from the same ClientAccounts, which keeps
 * them in step. WriteFromOrders adds clients from the parties of orders, leaving names already
 * present untouched.
 */
#include "core/registers/Clients.h"

#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/data/ListQueries.h"
#include "core/domain/OrderKindStatus.h"
#include "core/orders/ThreeLineText.h"

// An index outside the list, such as -1 for no selection, gives an empty text, which then also
// goes to br_rn.
QString ClientAccounts::CurrentAccount() const
{
    return current >= 0 && current < accounts.size() ? accounts[current] : QString();
}

// The last account gets a line end too. FromStored relies on it to tell an empty last account from
// the end of the list.
QString ClientAccounts::Joined() const
{
    QString joined;
    for (const QString& account : accounts)
        joined += account + QLatin1String("\r\n");
    return joined;
}

ClientAccounts ClientAccounts::FromStored(const QString& listaRn, qint64 idRn)
{
    ClientAccounts result;
    QString text = listaRn;
    // CR LF must be replaced before a lone CR, or each CR LF would become two line ends and add an
    // empty account.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.accounts = text.split(QLatin1Char('\n'));
    // Splitting leaves one empty part after a final line end, and also for an empty text.
    // "A\r\nB\r\n" splits into A, B and an empty part, which is dropped; "A\r\nB" keeps both.
    if (text.endsWith(QLatin1Char('\n')) || text.isEmpty())
        result.accounts.removeLast();
    // With two accounts, 0 and 1 are accepted, and 2 or a negative index becomes -1.
    result.current = idRn >= 0 && idRn < result.accounts.size() ? static_cast<int>(idRn) : -1;
    return result;
}

void ClientAccounts::Add(const QString& account)
{
    accounts.append(account);
    // A selection already made stays; without one the first account of the list becomes current.
    if (current < 0)
        current = 0;
}

void ClientAccounts::CorrectCurrent(const QString& account)
{
    if (current >= 0 && current < accounts.size())
        accounts[current] = account;
}

void ClientAccounts::RemoveCurrent()
{
    if (current < 0 || current >= accounts.size())
        return;
    accounts.removeAt(current);
    // The next account moves into the freed place and becomes current. Removing B from A, B, C
    // selects C; removing C leaves index 2 in a list of two, so nothing is selected.
    if (current >= accounts.size())
        current = -1;
}

namespace Clients {

namespace {
// The columns an order's party fills.
const QString kInsertFromOrder =
    QStringLiteral("INSERT INTO komitenti (naziv,adresa,mesto,br_rn,lista_rn,id_rn) "
                   "VALUES (:naziv,:adresa,:mesto,:br_rn,:lista_rn,:id_rn)");

// Empty numbers are stored as NULL, so that no client matches an invoice without a PIB.
QVariant NumberOrNull(const QString& number)
{
    return number.isEmpty() ? QVariant() : QVariant(number);
}

Client ReadClient(const Statement& q)
{
    Client client;
    client.id = q.Integer(q.Column("id"));
    client.naziv = q.Text(q.Column("naziv"));
    client.adresa = q.Text(q.Column("adresa"));
    client.mesto = q.Text(q.Column("mesto"));
    // A NULL id_rn must become -1, since index 0 would select the first account.
    client.accounts =
        ClientAccounts::FromStored(q.Text(q.Column("lista_rn")),
                                   q.IsNull(q.Column("id_rn")) ? -1 : q.Integer(q.Column("id_rn")));
    client.pib = q.Text(q.Column("pib"));
    client.mb = q.Text(q.Column("mb"));
    return client;
}

QString IdList(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}
} // namespace

QList<ClientRow> Search(Database& db, const QString& text, int limit)
{
    // The order list's search rule: letters without regard to case, Serbian ones too.
    RegisterSearchFunction(db);
    Statement q = db.Prepare(QStringLiteral(
        "SELECT * FROM komitenti WHERE zornik_like(:search, naziv) OR zornik_like(:search, adresa) "
        "OR zornik_like(:search, mesto) OR zornik_like(:search, lista_rn) ORDER BY id LIMIT "
        ":limit"));
    // The typed text is bound as a value, not joined into the SQL. Rows come by ascending id, so
    // the limit keeps the lowest ids.
    q.Bind(":search", SearchPattern(text)).Bind(":limit", limit);
    const int id = q.Column("id"), naziv = q.Column("naziv"), adresa = q.Column("adresa"),
              mesto = q.Column("mesto"), brRn = q.Column("br_rn");
    QList<ClientRow> rows;
    while (q.Next())
        rows.append({q.Integer(id), q.Text(naziv), q.Text(adresa), q.Text(mesto), q.Text(brRn)});
    return rows;
}

Client Read(Database& db, qint64 id)
{
    Statement q = db.Prepare(QStringLiteral("select * from komitenti where id=:id_firme"));
    q.Bind(":id_firme", id);
    // The row may have been deleted since the caller got its id, so a missing one is an error
    // here, unlike in FindByPib.
    if (!q.Next())
        throw ZornikError(QStringLiteral("Komitent %1 više ne postoji.").arg(id));
    return ReadClient(q);
}

std::optional<Client> FindByPib(Database& db, const QString& pib)
{
    if (pib.isEmpty())
        return std::nullopt;
    // Several clients may share a PIB; ordering by id makes the answer the one with the lowest id.
    Statement q =
        db.Prepare(QStringLiteral("select * from komitenti where pib=:pib order by id limit 1"));
    q.Bind(":pib", pib);
    if (!q.Next())
        return std::nullopt;
    return ReadClient(q);
}

qint64 Insert(Database& db, const Client& client)
{
    db.Prepare(
          QStringLiteral("INSERT INTO komitenti (naziv,adresa,mesto,br_rn,lista_rn,id_rn,pib,mb) "
                         "VALUES (:naziv,:adresa,:mesto,:br_rn,:lista_rn,:id_rn,:pib,:mb)"))
        .Bind(":naziv", client.naziv)
        .Bind(":adresa", client.adresa)
        .Bind(":mesto", client.mesto)
        .Bind(":br_rn", client.accounts.CurrentAccount())
        .Bind(":lista_rn", client.accounts.Joined())
        .Bind(":id_rn", client.accounts.current)
        .BindValue(":pib", NumberOrNull(client.pib))
        .BindValue(":mb", NumberOrNull(client.mb))
        .Execute();
    return db.LastInsertId();
}

// Overwrites all the listed columns, so the client passed in must be complete, for example one
// from Read with its fields changed.
void Update(Database& db, const Client& client)
{
    db.Prepare(QStringLiteral("UPDATE komitenti SET naziv=:naziv,adresa=:adresa,mesto=:mesto,"
                              "br_rn=:br_rn,id_rn=:id_rn,lista_rn=:lista_rn,pib=:pib,mb=:mb "
                              "where id=:id"))
        .Bind(":naziv", client.naziv)
        .Bind(":adresa", client.adresa)
        .Bind(":mesto", client.mesto)
        .Bind(":br_rn", client.accounts.CurrentAccount())
        .Bind(":id_rn", client.accounts.current)
        .Bind(":lista_rn", client.accounts.Joined())
        .BindValue(":pib", NumberOrNull(client.pib))
        .BindValue(":mb", NumberOrNull(client.mb))
        .Bind(":id", client.id)
        .Execute();
}

void Delete(Database& db, const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return;
    // Only integer ids of our own rows are joined into the statement.
    db.ExecuteScript(QStringLiteral("DELETE from komitenti where id in (") + IdList(ids) +
                     QLatin1Char(')'));
}

// Returns how many clients were added, not how many orders were read. Each order offers its payer
// and then its recipient, and a party whose name is already in the register is passed over.
int WriteFromOrders(Database& db, const QList<qint64>& orderIds)
{
    if (orderIds.isEmpty())
        return 0;
    Statement orders = db.Prepare(QStringLiteral("select * from nalozi where id in (") +
                                  IdList(orderIds) + QLatin1Char(')'));
    const int vrsta = orders.Column("id_vrste"), platilac = orders.Column("platilac"),
              primalac = orders.Column("primalac"), rnPl = orders.Column("rn_pl"),
              rnPr = orders.Column("rn_pr");
    Statement exists =
        db.Prepare(QStringLiteral("select naziv from komitenti where naziv=:naziv1"));
    Statement insert = db.Prepare(kInsertFromOrder);
    int written = 0;
    const auto write = [&](const QString& party, const QString& account, bool hasAccount) {
        const ThreeLineText::Lines lines = ThreeLineText::Split(party);
        exists.Reset();
        // Only the first line of the party's text is compared. A client added for an earlier order
        // is found as well, so a payer shared by three orders is written once.
        exists.Bind(":naziv1", lines[0]);
        const bool found = exists.Next();
        // Ends the lookup before the insert writes to the same table and leaves the statement
        // ready for the next party.
        exists.Reset();
        if (found)
            return;
        insert.Bind(":naziv", lines[0])
            .Bind(":adresa", lines[1])
            .Bind(":mesto", lines[2])
            .Bind(":br_rn", hasAccount ? account : QString())
            .Bind(":lista_rn", hasAccount ? account + QLatin1String("\r\n") : QString())
            .Bind(":id_rn", hasAccount ? 0 : -1);
        insert.Execute();
        ++written;
    };
    while (orders.Next()) {
        // On this kind rn_pl holds the recipient's account, so the payer is written without one.
        // On the other kinds rn_pl belongs to the payer and rn_pr to the recipient.
        const bool slip = orders.Integer(vrsta) == StoredValue(OrderKind::Slip);
        write(orders.Text(platilac), orders.Text(rnPl), !slip);
        write(orders.Text(primalac), slip ? orders.Text(rnPl) : orders.Text(rnPr), true);
    }
    return written;
}

} // namespace Clients
