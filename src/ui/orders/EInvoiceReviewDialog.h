#pragma once
// The review list of "Nalozi iz e-faktura": one row per invoice read, with its supplier, number,
// amount, due date, account, model and reference, payer and state (ready, warning, refused with
// its reason). The user unticks what not to pay, may open a row in the order form, adds more
// files or a folder, and confirms: the ticked orders are stored together, or none is.
#include "core/einvoice/EInvoiceOrders.h"

#include <QDialog>
#include <functional>
#include <vector>

class Database;
class QLabel;
class QTableWidget;
class UserDialogs;
struct Options;

class EInvoiceReviewDialog : public QDialog {
    Q_OBJECT
public:
    // read: the proposals of the files or folders the user picks.
    using Reader = std::function<std::vector<OrderProposal>(const QStringList& paths)>;

    EInvoiceReviewDialog(Reader read, Database& db, const Options& options, UserDialogs& dialogs,
                         QWidget* parent = nullptr);

    void AddProposals(const std::vector<OrderProposal>& proposals);
    const std::vector<OrderProposal>& Proposals() const { return proposals_; }
    // After OK: the ids of the stored orders.
    const QList<qint64>& StoredIds() const { return storedIds_; }

    void AddFilesClick();
    void AddFolderClick();
    void OpenOrderClick();
    void StoreClick();

protected:
    // Space ticks or unticks the current row, Enter opens it in the order form.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRow(int row);
    void UpdateSummary();
    QList<int> TickedRows() const;

    Reader read_;
    Database& db_;
    const Options& options_;
    UserDialogs& dialogs_;
    std::vector<OrderProposal> proposals_;
    QList<qint64> storedIds_;
    QString lastFolder_;
    QTableWidget* table_;
    QLabel* summary_;
};
