// NBS IPS QR payloads as a QR code on any bill may carry them: a text that reads gives values
// within the builder's rules, and the order made from it gives back the same values.
#include "FuzzSupport.h"
#include "core/print/IpsQrReader.h"
#include "core/rules/AccountRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    IpsQrPayload payload;
    try {
        payload = ReadIpsQrPayload(text);
    } catch (const IpsQrError&) {
        return 0;
    }
    fuzz::Check(NormalizeAccount(payload.account).account == payload.account, "account", text);
    fuzz::Check(payload.amount >= Money() && payload.amount <= kMaxOrderAmount &&
                    payload.amount.Raw() % 100 == 0,
                "amount", text);
    fuzz::Check(payload.paymentCode >= 100 && payload.paymentCode <= 299, "payment code", text);
    fuzz::Check(!payload.recipient.isEmpty(), "recipient", text);

    const qint64 kind = IpsQrOrderKind(payload);
    const OrderRow order = IpsQrOrder(payload, kind);
    QString again;
    try {
        again = kind == 1 ? IpsQrPayloadTransfer(order) : IpsQrPayloadSlip(order);
    } catch (const IpsQrError& refused) {
        // Only our own symbol's capacity may stop a payload that read.
        fuzz::Check(refused.message() == IpsQrTooLong().message(), "order refused", text);
        return 0;
    }
    const IpsQrPayload reread = ReadIpsQrPayload(again);
    fuzz::Check(reread.account == payload.account && reread.recipient == payload.recipient &&
                    reread.amount == payload.amount && reread.payer == payload.payer &&
                    reread.paymentCode == payload.paymentCode &&
                    reread.purpose == payload.purpose && reread.model == payload.model &&
                    reread.reference == payload.reference,
                "round trip", text + QStringLiteral(" -> ") + again);
    return 0;
}
