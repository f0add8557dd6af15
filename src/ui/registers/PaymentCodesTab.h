/*
 * Declares a tab widget that holds its database, options, dialogs and wait window by reference, so
 * these must outlive it.
 */
#pragma once
// The payment-codes tab: the searchable list of codes with new, edit and delete.
#include <QWidget>

class Database;
class QLineEdit;
class QTreeWidget;
class WaitWindow;
class UserDialogs;
struct Options;

class PaymentCodesTab : public QWidget {
    Q_OBJECT
public:
    PaymentCodesTab(Database& db, Options& options, UserDialogs& dialogs, WaitWindow& wait,
                    QWidget* parent = nullptr);

    void Refresh();
    void NewClick();
    void EditClick();
    void DeleteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Database& db_;
    Options& options_;
    UserDialogs& dialogs_;
    WaitWindow& wait_;
    // Both widgets are children in Qt's object tree, which deletes them along with the tab.
    QLineEdit* searchEdit_;
    QTreeWidget* list_;
};
