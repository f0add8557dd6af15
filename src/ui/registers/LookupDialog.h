#pragma once
// The one pick-from-a-list dialog: clients, payment codes and templates. The caller sets the
// caption, adds the entries, shows it modally and reads the chosen entry. A filter box keeps the
// entries containing the typed text, without regard to case. In the template modes the caller
// shows "Obriši šablon", which deletes the selected template.
#include "core/orders/OrderLookups.h"

#include <QDialog>
#include <optional>
#include <vector>

class Database;
class QLineEdit;
class QListView;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class UserDialogs;

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    explicit LookupDialog(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~LookupDialog() override;

    // An entry whose value is 0 is shown but cannot be chosen.
    void AddEntry(const QString& text, qint64 value);
    void AddEntries(const QList<LookupEntry>& entries);
    // A client entry, "name - address (place)"; its value is the client.
    void AddPartner(const Partner& partner);
    // Shows "Obriši šablon" (deleteTemplateButton), which deletes the selected template from db.
    void ShowDeleteTemplate(Database& db);

    int EntryCount() const;
    // Entries the filter lets through, and their texts in order.
    int VisibleCount() const;
    QStringList VisibleTexts() const;

    // The entry chosen with OK.
    qint64 SelectedValue() const;
    QString SelectedText() const;
    std::optional<Partner> SelectedPartner() const;

    // OK: closes only when the selected entry has a value.
    void ChooseSelected();
    void DeleteSelectedTemplate();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SelectedSourceRow() const;
    void SelectFirstWhenNone();

    UserDialogs& dialogs_;
    Database* templates_ = nullptr;
    QStandardItemModel* entries_;
    QSortFilterProxyModel* filter_;
    std::vector<Partner> partners_;
    QLineEdit* filterText_;
    QListView* list_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QPushButton* deleteTemplateButton_;
};
