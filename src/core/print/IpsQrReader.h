#pragma once
// Reading an NBS IPS QR payload back: the tag-value text a bill carries, checked with the same
// rules the payload builder enforces, and the order it describes. Nothing is stored here; every
// refusal is an IpsQrError whose message names the tag.
#include "core/orders/OrderRow.h"
#include "core/print/IpsQr.h"
#include "core/rules/Money.h"

#include <QList>
#include <QPair>
#include <QString>

struct IpsQrPayload {
    QString kind;        // K: "PR" (a bill), "PT", "PK" or "EK" (payments at a point of sale)
    QString account;     // R: the recipient's account, 18 digits
    QString recipient;   // N: name and address, up to three lines joined with LF
    QString currency;    // I: always "RSD"
    Money amount;        // I: whole hundredths
    QString payer;       // P: up to three lines joined with LF; empty when absent
    int paymentCode = 0; // SF
    QString purpose;     // S: one line; empty when absent
    int model = 0;       // RO: the two leading digits; 0 also when RO is absent
    QString reference;   // RO: the rest, without separators under model 97; empty when absent
    // Tags this program keeps only for showing: M, JS, RL, RP.
    QString merchantCode;
    QString oneTimeCode;
    QString payerReference;
    QString paymentReference;
    // Every tag with its value as read (after the checks), in the payload's order.
    QList<QPair<QString, QString>> fields;
};

// Splits text at "|" into tag-value pairs and checks each value; throws IpsQrError on the first
// fault: a text that is not an IPS payload, an unknown, repeated, empty or missing tag, or a
// value the payload builder would refuse.
IpsQrPayload ReadIpsQrPayload(const QString& text);

// A QR code's text as found in a file: page counts from 1 in a PDF and is 0 in a picture.
struct FoundQrCode {
    QString text;
    int page = 0;
};

// What the codes of one picture or document gave: the IPS payloads, each text once, in the order
// found, and one line for every page the picture reader skipped and every code that is not read
// ("Strana 2, QR kod 1: " and the refusal), in the same order.
struct IpsQrReading {
    QList<IpsQrPayload> payloads;
    QStringList leftOut;
};

// Reads the payloads of the codes found; skippedPages are the picture reader's lines for pages
// it did not read. When no payload is read, throws IpsQrError: "Na slici nije pronađen QR kod."
// when nothing was found or left out, the one line when one thing was left out, otherwise every
// line under a heading.
IpsQrReading ReadIpsQrCodes(const QList<FoundQrCode>& codes, const QStringList& skippedPages = {});

// The stored order kind a payload is paid with: a bill (PR) with a transfer order, a payment at
// a point of sale with a payment slip.
qint64 IpsQrOrderKind(const IpsQrPayload& payload);
// The kind a new order from the payload takes when the order list shows shownKindId: that kind
// when it is one a payer pays a bill with (a transfer order or a payment slip), otherwise the
// payload's own.
qint64 IpsQrOrderKind(const IpsQrPayload& payload, qint64 shownKindId);

// A new order of kindId (a stored OrderKind) filled from the payload: recipient, account, amount,
// currency, payment code, purpose, model and reference, and the payer when P is present. The
// id, dates and status are left as a new order has them. Throws IpsQrError for another kind.
OrderRow IpsQrOrder(const IpsQrPayload& payload, qint64 kindId);
