#pragma once
// The client dialog: name, address, place, the client's accounts with the current one, and the
// tax and registry numbers.
#include "core/registers/Clients.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QToolButton;
class UserDialogs;

class ClientDialog : public QDialog {
    Q_OBJECT
public:
    ClientDialog(const QString& caption, const Client& client, UserDialogs& dialogs,
                 QWidget* parent = nullptr);

    // What the dialog holds now (the id is the one it was opened with).
    Client Result() const;

    void AddAccountClick();
    void CorrectAccountClick();
    void DeleteAccountClick();
    void OkClick();

private:
    void ShowAccounts();

    UserDialogs& dialogs_;
    qint64 id_;
    ClientAccounts accounts_;
    QLineEdit* name_;
    QLineEdit* address_;
    QLineEdit* place_;
    QLineEdit* pib_;
    QLineEdit* registryNumber_;
    QComboBox* accountCombo_;
};
