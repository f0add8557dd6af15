/*
 * Runs the register's actions as SQL statements on the caller's Database; between calls only the
 * constant list of StandardCodes is kept. Insert and Update first go through RefuseDuplicate,
 * which throws before anything is written. Text typed in the dialog becomes a PaymentCode in
 * ReadDialogInput, and its checks are not repeated by the functions that write. AddStandardCodes
 * bypasses the duplicate check, since it writes only to a table it has just found empty.
 */
#include "core/registers/PaymentCodes.h"

#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/data/ListQueries.h"

namespace PaymentCodes {

namespace {
// exceptCode is the code of the row being edited, which must not count as its own duplicate: 120
// saved again as 120 passes, while 120 changed to an existing 121 is refused.
void RefuseDuplicate(Database& db, qint64 code, qint64 exceptCode)
{
    Statement q = db.Prepare(
        QStringLiteral("SELECT 1 FROM sifre_placanja WHERE sifra=:sifra AND sifra<>:osim"));
    q.Bind(":sifra", code).Bind(":osim", exceptCode);
    if (q.Next())
        throw ZornikError(QStringLiteral("Šifra plaćanja %1 već postoji.").arg(code));
}
} // namespace

QList<PaymentCode> Search(Database& db, const QString& text, int limit)
{
    // The order list's search rule: letters without regard to case, Serbian ones too.
    RegisterSearchFunction(db);
    // The statement names zornik_like, so the function has to be registered on this database
    // before the text is prepared.
    Statement q = db.Prepare(
        QStringLiteral("SELECT * FROM sifre_placanja WHERE zornik_like(:search, sifra) OR "
                       "zornik_like(:search, opis) ORDER BY sifra LIMIT :limit"));
    q.Bind(":search", SearchPattern(text)).Bind(":limit", limit);
    // Column positions are looked up once, ahead of the loop, rather than by name for each row.
    const int sifra = q.Column("sifra");
    const int opis = q.Column("opis");
    QList<PaymentCode> rows;
    while (q.Next())
        rows.append({q.Integer(sifra), q.Text(opis)});
    return rows;
}

const QList<PaymentCode>& StandardCodes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QList<PaymentCode> codes = {
        {120, QStringLiteral("Promet robe i usluga - međufazna potrošnja")},
        {121, QStringLiteral("Promet robe i usluga - finalna potrošnja")},
        {153, QStringLiteral("Uplata javnih prihoda izuzev poreza i doprinosa po odbitku")},
        {189, QStringLiteral("Ostale transakcije")},
        {220, QStringLiteral("Promet robe i usluga - međufazna potrošnja")},
        {221, QStringLiteral("Promet robe i usluga - finalna potrošnja")},
        {240, QStringLiteral("Isplata zarada")},
        {253, QStringLiteral("Uplata javnih prihoda izuzev poreza i doprinosa po odbitku")},
        {254, QStringLiteral("Uplata poreza i doprinosa po odbitku")},
        {289, QStringLiteral("Transakcije po nalogu građana")},
        {290, QStringLiteral("Druge transakcije")},
    };
    return codes;
}

int AddStandardCodes(Database& db)
{
    Statement count = db.Prepare(QStringLiteral("SELECT count(*) FROM sifre_placanja"));
    // Any existing row stops the fill, even one that is not a standard code, so a register the
    // user has edited is not topped up.
    if (count.Next() && count.Integer(0) > 0)
        return 0;
    Savepoint savepoint(db, QStringLiteral("standardne_sifre"));
    Statement insert = db.Prepare(
        QStringLiteral("INSERT INTO sifre_placanja (sifra, opis) VALUES (:sifra, :opis)"));
    for (const PaymentCode& code : StandardCodes()) {
        insert.Bind(":sifra", code.sifra).Bind(":opis", code.opis);
        insert.Execute();
    }
    // Reached only when each insert succeeded; an exception in the loop leaves the function before
    // this line.
    savepoint.Commit();
    return static_cast<int>(StandardCodes().size());
}

void Insert(Database& db, const PaymentCode& code)
{
    RefuseDuplicate(db, code.sifra, -1);
    db.Prepare(QStringLiteral("INSERT INTO sifre_placanja (sifra,opis) VALUES (:sifra,:opis)"))
        .Bind(":sifra", code.sifra)
        .Bind(":opis", code.opis)
        .Execute();
}

void Update(Database& db, qint64 oldCode, const PaymentCode& code)
{
    RefuseDuplicate(db, code.sifra, oldCode);
    // The row is found by its old code because the same statement may change sifra. When no row
    // has oldCode, nothing is updated.
    db.Prepare(QStringLiteral(
                   "UPDATE sifre_placanja SET sifra=:sifra,opis=:opis WHERE sifra=:stara_sifra"))
        .Bind(":sifra", code.sifra)
        .Bind(":opis", code.opis)
        .Bind(":stara_sifra", oldCode)
        .Execute();
}

void Delete(Database& db, qint64 code)
{
    db.Prepare(QStringLiteral("DELETE from sifre_placanja where sifra=:sifra"))
        .Bind(":sifra", code)
        .Execute();
}

// The code is checked before the description, so when both are wrong the code is reported. field
// must not be null; it is written only just before a throw and keeps the caller's value on
// success.
PaymentCode ReadDialogInput(const QString& codeText, const QString& description, int* field)
{
    bool ok = false;
    // Blanks around the number are accepted, so " 120 " gives 120. Text of blanks only, letters or
    // a number beyond 64 bits leaves ok false.
    const qint64 code = codeText.trimmed().toLongLong(&ok);
    if (codeText.isEmpty() || !ok) {
        *field = 0;
        throw ZornikError(QStringLiteral("Šifra plaćanja mora biti broj!"));
    }
    if (description.isEmpty()) {
        *field = 1;
        throw ZornikError(QStringLiteral("Morate uneti opis plaćnja!"));
    }
    return {code, description};
}

} // namespace PaymentCodes
