// Received e-invoices: a document is read or refused with a message, and what is read can be paid
// as it stands (an amount within the order limit, a valid account, a checked model 97 reference).
#include "FuzzSupport.h"
#include "core/ZornikError.h"
#include "core/einvoice/EInvoiceReader.h"
#include "core/rules/AccountRules.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    // QBuffer keeps a pointer to this array and does not copy it, so the array must outlive the
    // buffer.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EInvoice invoice;
    try {
        invoice = EInvoiceReader::Read(buffer);
    } catch (const ZornikError& error) {
        // Refusal is a normal outcome as long as it gives a reason; an exception of another type
        // escapes and ends the run.
        fuzz::Check(!error.message().isEmpty(), "a refusal without a message");
        return 0;
    }
    fuzz::Check(!invoice.number.isEmpty(), "no invoice number");
    fuzz::Check(invoice.issueDate.isValid(), "no issue date");
    // The due date may be missing; only a present one has to be valid.
    fuzz::Check(!invoice.dueDate || invoice.dueDate->isValid(), "an invalid due date");
    // The lower bound is strict: an invoice of zero must be refused, not returned.
    fuzz::Check(invoice.payable > Money() && invoice.payable <= kMaxOrderAmount,
                "amount out of range", QString::number(invoice.payable.Raw()));
    fuzz::Check(invoice.payable.Raw() % 100 == 0, "more than two decimals");
    // Formatting an account already in display form must give it back unchanged, which checks both
    // its validity and its form.
    const AccountResult account = FormatAccount(invoice.recipientAccount);
    fuzz::Check(account.ok && account.account == invoice.recipientAccount,
                "an account not in its valid display form", invoice.recipientAccount);
    if (!invoice.paymentText.isEmpty())
        fuzz::Check(!invoice.model && invoice.reference.isEmpty(),
                    "a payment text beside a model or reference", invoice.paymentText);
    // An absent model compares unequal to 97, so the check runs only when the model is given.
    if (invoice.model == 97)
        fuzz::Check(IsValidModel97(RemoveReferenceSeparators(invoice.reference)),
                    "a model 97 reference that fails its check", invoice.reference);
    if (invoice.model)
        fuzz::Check(*invoice.model >= 0 && *invoice.model <= 99, "a model beyond two digits",
                    QString::number(*invoice.model));
    return 0;
}
