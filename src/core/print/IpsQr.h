#pragma once
// The NBS IPS QR payload of one dinar order (transfer order or payment slip): the order's columns
// checked against the National Bank's rules in a fixed order and written as the tag-value text
// that mobile banking apps read. The first failed rule raises IpsQrError; nothing is written
// anywhere.
#include "core/ZornikError.h"
#include "core/orders/OrderRow.h"
#include "core/rules/Money.h"

#include <QString>

// A refused order; the message is the final Serbian text.
class IpsQrError : public ZornikError {
public:
    using ZornikError::ZornikError;
};

// The byte capacity of a version 13 symbol at error correction level M.
inline constexpr int kIpsQrMaxBytes = 331;
// A name and address (N, P): at most 70 characters on at most three lines.
inline constexpr int kIpsQrNameLimit = 70;
inline constexpr int kIpsQrNameLines = 3;
// The refusal of a payload that does not fit that symbol.
IpsQrError IpsQrTooLong();

// One text field of the payload: lines split at CR LF, LF or CR, each trimmed of blanks and
// control characters, empty lines dropped, the rest joined with one blank (joinWithBlank) or
// one LF. Throws IpsQrError when a required field is empty, when it has more than limit Unicode
// characters, when it holds "|" or a control character other than the joining LF, or when
// LF-joined lines are more than three.
QString CleanIpsQrText(const QString& text, const QString& label, int limit, bool required,
                       bool joinWithBlank);

// The payer as the code carries it. P is optional, so a payer too long for it (an ordinary firm
// name, street and town) is shortened to its leading whole lines that fit, or left out when not
// even the first does, rather than refused. A character the code may not carry is still refused.
struct IpsQrPayer {
    QString text;           // the value of P; empty when left out
    bool shortened = false; // some of the order's lines are not in text
};
IpsQrPayer FitIpsQrPayer(const QString& text);

// The rules a payload's values obey, shared by the builder and the reader; each throws IpsQrError.
// The currency: "RSD" in any letter case, outer blanks ignored.
void CheckIpsQrCurrency(const QString& currency);
// The amount: from 0,00 to 999999999999,99.
IpsQrError IpsQrAmountOutOfRange();
void CheckIpsQrAmount(Money amount);
// The value of I: "RSD" and the amount in whole hundredths with a decimal comma ("RSD1234,50").
QString IpsQrAmountText(Money amount);
// The payment code: 100 to 299.
void CheckIpsQrPaymentCode(qint64 code);
// The credit reference as the payload writes it: cleaned as a one-line text of at most 33
// characters; the model from 0 to 99, a model other than 0 needs a reference, and under model 97
// the reference loses its separators and must pass the control.
QString IpsQrReference(qint64 model, const QString& reference);

// A payload and the payer it carries, so that a print can say when the payer was shortened.
struct IpsQrCode {
    QString payload;
    IpsQrPayer payer;
};

// The payload of row with the recipient's account, the model and the credit reference taken from
// the given columns; the other columns are those of every order. Throws IpsQrError.
IpsQrCode BuildIpsQrCode(const OrderRow& row, QString OrderRow::*account, QVariant OrderRow::*model,
                         QString OrderRow::*reference);
QString BuildIpsQrPayload(const OrderRow& row, QString OrderRow::*account,
                          QVariant OrderRow::*model, QString OrderRow::*reference);
// The code of a transfer order or of a payment slip, by stored kind.
IpsQrCode IpsQrCodeOfKind(const OrderRow& row, int kind);
// A transfer order: rn_pr, mod_2, poz_2.
QString IpsQrPayloadTransfer(const OrderRow& row);
// A payment slip: rn_pl, mod_1, poz_1.
QString IpsQrPayloadSlip(const OrderRow& row);
