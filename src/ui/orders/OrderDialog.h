#pragma once
// The order entry form for one new or edited order of any kind. It fills payer, recipient and
// payment code through the lookup dialog, checks the fields on OK in a fixed order, and writes
// the order before it closes: a failed write keeps the form open with what was typed.
#include "core/orders/OrderLookups.h"
#include "core/orders/OrderRow.h"
#include "core/rules/Money.h"

#include <QDialog>
#include <QHash>
#include <optional>

class AmountEdit;
class DateField;
class Database;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class UserDialogs;
class WholeNumberEdit;
struct Options;

class OrderDialog : public QDialog {
    Q_OBJECT
public:
    // kindName is the kind's name as the kind list shows it (used for kinds other than 1 and 2).
    OrderDialog(qint64 kindId, const QString& kindName, Database& db, const Options& options,
                UserDialogs& dialogs, QWidget* parent = nullptr);

    // A new order: the default currency and payment code, everything else empty.
    void LoadNew();
    // A new order with the fields of order already filled in (read from a QR code); it is
    // inserted on OK like any new order.
    void LoadNew(const OrderRow& order);
    // A proposed order that its caller stores with others: OK checks it and closes without
    // writing; SavedOrder() is then what the form holds.
    void LoadProposal(const OrderRow& order);
    // An existing order, to be updated on OK.
    void LoadOrder(const OrderRow& order);

    // After OK: the order as written, with its id.
    const OrderRow& SavedOrder() const { return saved_; }
    bool IsNew() const { return isNew_; }
    qint64 KindId() const { return kindId_; }

    // OK: the checks in order, then the write; the form closes only when both succeed.
    void AcceptOrder();
    void PayerLookup();
    void RecipientLookup();
    void CodeLookup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lookup of clients under the caption; nothing when cancelled or already open.
    std::optional<Partner> PickPartner(const QString& caption);
    void BuildForm();
    void LabelForKind();
    // The account check of a field with AutoKorekcijaRN; false when the account is refused. On
    // save the failing field takes the focus with its text selected.
    bool CheckAccount(QLineEdit* field, bool onSave);
    void AccountFieldLeft(QWidget* old, QWidget* now);
    bool Refuse(QWidget* field, const QString& message);
    // The amount field takes the focus with its text selected.
    bool RefuseAmount(const QString& message);
    OrderRow CollectOrder(Money amount) const;
    // The warning of suspected duplicates of the order; true when there is none or the user
    // saves anyway.
    bool ConfirmDuplicates(const OrderRow& order);
    bool IsPayerEnterField(QObject* watched) const;

    qint64 kindId_;
    QString kindName_;
    Database& db_;
    const Options& options_;
    UserDialogs& dialogs_;
    bool isNew_ = true;
    bool writeOnOk_ = true;
    OrderRow saved_;
    bool checkingAccount_ = false;
    bool lookupOpen_ = false;
    bool insertPressedHere_ = false; // an Insert pressed in this form, not yet released
    QHash<QWidget*, QLabel*> labels_;

    QGroupBox* payerBox_;
    QGroupBox* purposeBox_;
    QGroupBox* recipientBox_;
    QLineEdit* payerLine1_;
    QLineEdit* payerLine2_;
    QLineEdit* payerLine3_;
    QLineEdit* purposeLine1_;
    QLineEdit* purposeLine2_;
    QLineEdit* purposeLine3_;
    QLineEdit* recipientLine1_;
    QLineEdit* recipientLine2_;
    QLineEdit* recipientLine3_;
    WholeNumberEdit* paymentCode_;
    QLineEdit* currency_;
    AmountEdit* amount_;
    QLineEdit* payerAccount_;
    WholeNumberEdit* debitModel_;
    QLineEdit* debitReference_;
    QLineEdit* recipientAccount_;
    WholeNumberEdit* creditModel_;
    QLineEdit* creditReference_;
    QLineEdit* place_;
    DateField* date_;
    DateField* valueDate_;
    QCheckBox* urgent_;
    QToolButton* payerButton_;
    QToolButton* recipientButton_;
    QToolButton* codeButton_;
    QPushButton* okButton_;
    QPushButton* closeButton_;
};
