#pragma once
// The purpose correction dialog: three lines of the purpose of payment for many orders at once.
#include <QDialog>

class QLineEdit;
class UserDialogs;

class PurposeCorrectionDialog : public QDialog {
    Q_OBJECT
public:
    PurposeCorrectionDialog(UserDialogs& dialogs, QWidget* parent = nullptr);
    // The three lines as a stored three-line text.
    QString Purpose() const;
    void OkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UserDialogs& dialogs_;
    QLineEdit* purposeLine1_;
    QLineEdit* purposeLine2_;
    QLineEdit* purposeLine3_;
};
