#pragma once
// Templates from the orders tab: saving the selected orders as a new template or into an
// existing one, and loading a template into preparation (the button "Učitaj šablon").
#include <QObject>

class Database;
class OrdersTab;
class UserDialogs;

class TemplateActions : public QObject {
    Q_OBJECT
public:
    TemplateActions(OrdersTab& tab, Database& db, UserDialogs& dialogs);

    void SaveAsNew();
    void AddToExisting();
    void Load();

private:
    void Save(qint64 templateId, const QString& name);

    OrdersTab& tab_;
    Database& db_;
    UserDialogs& dialogs_;
};
