#pragma once
// Received e-invoices become proposed transfer orders: the payer is the client whose PIB the
// invoice names as its buyer (else the own firm), the recipient is the supplier as the register
// or the invoice names it, and each proposal says whether it may be paid as it stands, should be
// looked at (a suspected duplicate, a shortened text, an unknown buyer) or is refused. Nothing is
// stored until the chosen orders are stored together. SQL failures raise DatabaseError.
#include "core/einvoice/EInvoiceReader.h"
#include "core/orders/OrderRow.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class Database;

struct EInvoiceSettings {
    QString paymentCode;  // the e-invoice payment code setting; no number leaves the code empty
    qint64 ownFirmId = 0; // the "Moja firma" setting
    QDate today;
};

enum class ProposalState { Ready, Warning, Refused };

struct OrderProposal {
    QString source;
    std::optional<EInvoice> invoice; // none when the file was refused
    OrderRow order;                  // the order to store; empty when refused
    QString payerName;               // the paying client's name; empty when none pays
    ProposalState state = ProposalState::Refused;
    QStringList notes; // the refusal, or what the user should know before paying
    // Orders already stored that the warnings name; storing accepts them as seen.
    QList<qint64> knownDuplicates;
    // The invoice may be paid already: it is on an order, or earlier in the same reading.
    bool duplicate = false;
};

// The longest line of a payer or recipient the bank formats take.
inline constexpr int kPartyLineLength = 35;

// A proposal for every result, in the same order. The same invoice (supplier account and invoice
// number) twice in the list warns on its later appearances.
std::vector<OrderProposal> ProposeOrders(Database& db, const std::vector<EInvoiceResult>& results,
                                         const EInvoiceSettings& settings);

// Stores the orders of these proposals, in preparation, in one transaction, and returns their
// new ids in the same order. An order whose invoice was stored meanwhile by someone else (an
// order the proposal did not name) stops everything: ZornikError names the invoice and nothing
// is stored.
QList<qint64> StoreProposedOrders(Database& db, const std::vector<OrderProposal>& proposals);

// "Plaćanje po fakturi br. 12 od 5.12.2026."
QString EInvoicePurpose(const EInvoice& invoice);
