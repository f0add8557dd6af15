/*
 * Copies orders between nalozi and sabloni_stavke by INSERT ... SELECT inside savepoints, so the
 * order data never passes through the program. Saving finds or creates the template row first,
 * then copies the orders one by one, replacing id, status, deleted flag and template on the way.
 * Loading copies the rows back in one statement and then clears the template's id from them. The
 * two readers share ReadEntries, which turns a query's rows into id and name pairs.
 */
#include "core/orders/Templates.h"

#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "core/domain/OrderColumns.h"
#include "core/domain/OrderKindStatus.h"

namespace {
QList<TemplateEntry> ReadEntries(Database& db, const QString& sql)
{
    Statement q = db.Prepare(sql);
    // Columns are found by name, so the queries may list them in any order; any query passed here
    // must return both id and naziv.
    const int id = q.Column("id");
    const int naziv = q.Column("naziv");
    QList<TemplateEntry> entries;
    while (q.Next())
        entries.append({q.Integer(id), q.Text(naziv)});
    return entries;
}
} // namespace

QString CheckTemplateName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // The length is taken after trimming, so outer blanks do not count towards the 40.
    if (trimmed.isEmpty() || trimmed.size() > 40)
        throw ZornikError(QStringLiteral("Naziv šablona mora imati od 1 do 40 znakova."));
    return trimmed;
}

TemplateSaveResult SaveOrdersToTemplate(Database& db, qint64 templateId, const QString& name,
                                        const QList<qint64>& orderIds)
{
    // The name is checked before the savepoint opens, so a bad name reaches the user with its own
    // message and there is nothing to undo. For an existing template the name argument is ignored.
    const QString newName = templateId == 0 ? CheckTemplateName(name) : QString();
    Savepoint savepoint(db, QStringLiteral("zornik_snimanje_sablona"));
    TemplateSaveResult result;
    try {
        if (templateId != 0) {
            Statement q =
                db.Prepare(QStringLiteral("SELECT naziv FROM sabloni WHERE id=:template_id"));
            q.Bind(":template_id", templateId);
            // This both proves that the template still exists and fetches its stored name for the
            // result.
            if (!q.Next())
                throw ZornikError(QStringLiteral("Izabrani šablon više ne postoji."));
            result.naziv = q.Text(0);
        } else {
            db.Prepare(QStringLiteral("INSERT INTO sabloni(naziv) VALUES(:naziv)"))
                .Bind(":naziv", newName)
                .Execute();
            // The id must be read before another insert runs; from here on a new template and an
            // existing one take the same path.
            templateId = db.LastInsertId();
            if (templateId < 1)
                throw ZornikError(QStringLiteral("Nije moguće odrediti novi šablon."));
            result.naziv = newName;
        }
        // A template's order has no id of its own; loaded, it is a new order in preparation.
        Statement store =
            db.Prepare(QStringLiteral("INSERT INTO sabloni_stavke (%1) SELECT %2 FROM nalozi WHERE "
                                      "id=:order_id AND obrisan=0")
                           .arg(OrderColumns::Names(kOrderRowRoles),
                                OrderColumns::Names(
                                    kOrderRowRoles,
                                    {{OrderField::Id, QStringLiteral("NULL")},
                                     {OrderField::Status,
                                      QString::number(StoredValue(OrderStatus::Preparation))},
                                     {OrderField::Deleted, QStringLiteral("0")},
                                     {OrderField::Template, QStringLiteral(":template_id")}})));
        // The template's id is bound once and serves every pass of the loop; only the order's id
        // changes.
        store.Bind(":template_id", templateId);
        for (qint64 id : orderIds) {
            store.Bind(":order_id", id);
            // An order that is missing or marked deleted selects no row, so the count is 0. One
            // such order cancels the whole save, including a template created above.
            if (store.Execute() != 1)
                throw ZornikError(
                    QStringLiteral("Nalog %1 više nije dostupan. Snimanje šablona je poništeno.")
                        .arg(id));
        }
        savepoint.Commit();
    } catch (const ZornikError& error) {
        QString text = error.message();
        // The rollback's own failure is added to the first error instead of replacing it, so the
        // user sees both causes.
        const QString undoError = savepoint.Rollback();
        if (!undoError.isEmpty())
            text += QStringLiteral("\r\nPoništavanje nije uspelo: ") + undoError;
        throw ZornikError(QStringLiteral("Izabrani nalozi nisu dodati u šablon.\r\n") + text);
    }
    // Each id stored exactly one row, or the loop would have thrown, so the list's size is the
    // number stored. An empty list gives 0.
    result.count = static_cast<int>(orderIds.size());
    return result;
}

QList<TemplateEntry> ReadTemplatesByName(Database& db)
{
    return ReadEntries(db, QStringLiteral("SELECT id,naziv FROM sabloni ORDER BY naziv,id"));
}

QList<TemplateEntry> ReadTemplates(Database& db)
{
    return ReadEntries(db, QStringLiteral("select * from sabloni"));
}

int LoadTemplate(Database& db, qint64 templateId)
{
    // Both statements or neither: a half-done load would leave orders marked with the template.
    Savepoint savepoint(db, QStringLiteral("zornik_ucitavanje_sablona"));
    // The one list fills both places of %1 in the statement, which keeps the target and source
    // columns in step.
    const QString columns = OrderColumns::Names(kAllOrderRoles);
    const int added = db.Prepare(QStringLiteral("INSERT INTO nalozi (%1) SELECT %1 FROM "
                                                "sabloni_stavke WHERE id_sablona=:id")
                                     .arg(columns))
                          .Bind(":id", templateId)
                          .Execute();
    // The copied rows arrive carrying the template's id; clearing it must follow the copy, as it
    // finds them by that id.
    db.Prepare(QStringLiteral("UPDATE nalozi SET id_sablona=null where id_sablona=:id"))
        .Bind(":id", templateId)
        .Execute();
    savepoint.Commit();
    return added;
}
