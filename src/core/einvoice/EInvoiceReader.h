#pragma once
// Reads received electronic invoices (UBL 2.1 Invoice, alone or in the e-invoice system's
// document envelope) into what a payment order needs. A file that cannot be paid as it stands
// (a credit note, another currency, nothing to pay, no account, wrong control digits, no
// e-invoice at all) is refused with a Serbian message; nothing is guessed. Pure reading: no
// database, no options, no user interface.
#include "core/rules/Money.h"

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A party as the invoice names it; empty texts for what it leaves out.
struct EInvoiceParty {
    QString name;
    QString street;
    QString postalCode;
    QString city;
    QString pib;            // tax number, 9 digits, without the "RS" prefix
    QString registryNumber; // matični broj, 8 digits
};

struct EInvoice {
    QString number; // cbc:ID
    QDate issueDate;
    std::optional<QDate> dueDate;
    Money payable;            // PayableAmount exactly, whole cents, greater than zero, in RSD
    QString recipientAccount; // the payee's account in its display form "160-0000000012345-95"
    // Model and reference from PaymentID. A model 97 reference has passed its check; "mod00"
    // gives model 0 (none) with its reference kept.
    std::optional<qint64> model;
    QString reference;
    // PaymentID text that is no reference in a form we read: it goes into the purpose and the
    // reference stays empty.
    QString paymentText;
    EInvoiceParty payee; // PayeeParty when present, else the supplier
    EInvoiceParty supplier;
    EInvoiceParty buyer;
};

// One file's outcome: an invoice or the refusal's message, never both.
struct EInvoiceResult {
    QString source; // the file's path, or "archive.zip/inner.xml" for a ZIP's member
    std::optional<EInvoice> invoice;
    QString refusal;
};

class EInvoiceReader {
public:
    // Files larger than this are refused before they are read.
    static constexpr qint64 kMaxFileSize = 50 * 1024 * 1024;

    // One document; throws ZornikError with the refusal.
    static EInvoice Read(QIODevice& device);
    // Every file of the list, every .xml file of a listed folder (not its subfolders) and every
    // .xml member of a listed .zip, in the order given (a folder's and an archive's in name
    // order). A file or member that cannot be read is a refused result, never an exception.
    static std::vector<EInvoiceResult> ReadAll(const QStringList& paths);
};
