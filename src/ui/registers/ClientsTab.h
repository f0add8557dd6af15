/*
 * Joins a table model, which holds the rows found by the last search, with the widget that shows
 * and changes them. Rows are addressed by their position in the model, and the id kept in each one
 * leads back to the database.
 */
#pragma once
// The clients tab: the searchable list of clients with new, edit and delete.
#include "core/registers/Clients.h"

#include <QAbstractTableModel>
#include <QWidget>

class Database;
class QLineEdit;
class QPushButton;
class QTableView;
class WaitWindow;
class UserDialogs;
struct Options;

// The rows of ListaPlatioca: number, name, address, place, current account; each row keeps
// the client's id.
class ClientListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Reset(QList<ClientRow> rows);
    void Append(const ClientRow& row);
    void Replace(int row, const ClientRow& client);
    void RemoveRows(QList<int> rows);
    // The row must exist, as no range check is made here. The reference is into rows_, so don't
    // hold it across a change to the model.
    const ClientRow& Row(int row) const { return rows_[row]; }

private:
    QList<ClientRow> rows_;
};

class ClientsTab : public QWidget {
    Q_OBJECT
public:
    ClientsTab(Database& db, Options& options, UserDialogs& dialogs, WaitWindow& wait,
               QWidget* parent = nullptr);

    void Refresh();
    void NewClick();
    void EditClick();
    void DeleteClick();
    void SelectAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Row numbers of the selected clients in ascending order, empty when none is selected.
    QList<int> SelectedRows() const;

    // The four references are kept, not owned, and must outlive the tab.
    Database& db_;
    Options& options_;
    UserDialogs& dialogs_;
    WaitWindow& wait_;
    ClientListModel model_;
    QLineEdit* searchEdit_;
    QTableView* list_;
};
