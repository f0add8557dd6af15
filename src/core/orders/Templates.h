#pragma once
// Templates: named sets of stored orders (sabloni, sabloni_stavke). Saving copies orders into a
// template, loading copies a template's orders into preparation as new orders; both are all or
// nothing (deleting a template is DeleteTemplate in OrderWrites.h). Failures raise ZornikError
// with the final text for the user.
#include <QList>
#include <QString>

class Database;

struct TemplateEntry {
    qint64 id = 0;
    QString naziv;
};

// A new template's name, trimmed: 1 to 40 characters, else
// "Naziv šablona mora imati od 1 do 40 znakova.".
QString CheckTemplateName(const QString& name);

struct TemplateSaveResult {
    int count = 0;
    QString naziv;
};
// Stores the orders in the template templateId, or in a new template named name when templateId
// is 0 (the name must pass CheckTemplateName). Failure after the savepoint was opened:
// "Izabrani nalozi nisu dodati u šablon.\r\n…"; nothing is then stored.
TemplateSaveResult SaveOrdersToTemplate(Database& db, qint64 templateId, const QString& name,
                                        const QList<qint64>& orderIds);

// The templates by name (for adding to one) and in table order (for loading).
QList<TemplateEntry> ReadTemplatesByName(Database& db);
QList<TemplateEntry> ReadTemplates(Database& db);

// Copies every stored order of the template into nalozi as a new order in preparation; no
// order keeps the template's id afterwards. Returns the number of orders added.
int LoadTemplate(Database& db, qint64 templateId);
