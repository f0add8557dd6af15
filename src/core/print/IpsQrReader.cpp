/*
 * Reads scanned QR texts back into payments and turns a payment into a new order. ReadIpsQrCodes
 * passes each different text to ReadIpsQrPayload, which splits it at "|" and gives each field to
 * ReadValue; that fills one IpsQrPayload under the same rules the builder uses. Fields may follow
 * K in any order, but none may repeat. A refused code does not stop the others: its message is
 * kept, and an error is raised only when no code could be read. IpsQrOrder then writes a payload
 * into the columns its order kind uses.
 */
#include "core/print/IpsQrReader.h"

#include "core/domain/OrderKindStatus.h"
#include "core/orders/ThreeLineText.h"
#include "core/rules/AccountRules.h"
#include "core/rules/TextRules.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {
using TextRules::IsAsciiDigits;

// A QR symbol holds at most 7,089 characters; anything longer did not come from one.
constexpr qsizetype kMaxPayloadLength = 7089;

const QStringList& KnownTags()
{
    static const QStringList tags = {
        QStringLiteral("K"),  QStringLiteral("V"), QStringLiteral("C"),  QStringLiteral("R"),
        QStringLiteral("N"),  QStringLiteral("I"), QStringLiteral("P"),  QStringLiteral("SF"),
        QStringLiteral("S"),  QStringLiteral("M"), QStringLiteral("JS"), QStringLiteral("RO"),
        QStringLiteral("RL"), QStringLiteral("RP")};
    return tags;
}

[[noreturn]] void Refuse(const QString& tag, const QString& message)
{
    throw IpsQrError(QString::fromUtf8("NBS IPS QR, polje %1: %2").arg(tag, message));
}

[[noreturn]] void Refuse(const QString& tag, const char* message)
{
    Refuse(tag, QString::fromUtf8(message));
}

// Runs one of the builder's rules on a tag's value and names the tag in its refusal.
template <typename Rule> auto Checked(const QString& tag, Rule rule)
{
    // The rule's result is passed through unchanged. Only IpsQrError is caught and raised again
    // with the field's name; other exceptions go on as they are.
    try {
        return rule();
    } catch (const IpsQrError& refused) {
        Refuse(tag, refused.message());
    }
}

QString Account(const QString& value)
{
    // The payload must hold the full 18 digits, so a short or separated form is refused before
    // NormalizeAccount sees it.
    if (value.size() != 18 || !IsAsciiDigits(value))
        Refuse(QStringLiteral("R"), "Račun primaoca mora imati tačno 18 cifara.");
    const AccountResult account = NormalizeAccount(value);
    if (!account.ok)
        Refuse(QStringLiteral("R"), QStringLiteral("Račun primaoca: ") + account.message);
    return account.account;
}

Money Amount(const QString& value, QString& currency)
{
    const QString tag = QStringLiteral("I");
    // The first three characters are the currency and the rest is the number: "rsd1234,50" is read
    // as RSD and 1234,50.
    Checked(tag, [&] { CheckIpsQrCurrency(value.left(3)); });
    currency = value.left(3).toUpper();
    // Digits, then a decimal comma with at most two decimals: "1.234,50" or "1234.5" could be
    // read two ways, so they are refused rather than guessed.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,15})(?:,([0-9]{0,2}))?$"));
    const QRegularExpressionMatch match = form.match(QStringView(value).mid(3));
    if (!match.hasMatch())
        Refuse(tag, "Iznos mora biti napisan kao RSD1234,50 (decimalni zarez, bez razdvajanja "
                    "hiljada).");
    // Missing decimals are filled from the right: ",5" becomes 50, and a bare comma or none at all
    // gives 00.
    const QString decimals = match.captured(2).leftJustified(2, QLatin1Char('0'));
    // Fifteen digits times 100 stay below 10^17, well within qint64.
    const qint64 cents = match.captured(1).toLongLong() * 100 + decimals.toLongLong();
    // The limit is compared in hundredths, before the multiplication below: fifteen nines would
    // overflow qint64 once scaled to raw units.
    if (cents > kMaxOrderAmount.Raw() / 100)
        Checked(tag, [] { throw IpsQrAmountOutOfRange(); });
    // A raw unit is a hundredth of a hundredth: "RSD1234,5" gives 123450 cents and the raw value
    // 12345000.
    return Money::FromRaw(cents * 100);
}

int PaymentCode(const QString& value)
{
    const QString tag = QStringLiteral("SF");
    // A value that is not exactly three digits becomes 0, so the shared rule refuses it with its
    // usual message.
    const qint64 code = value.size() == 3 && IsAsciiDigits(value) ? value.toLongLong() : 0;
    Checked(tag, [&] { CheckIpsQrPaymentCode(code); });
    return int(code);
}

void ReadReference(const QString& value, IpsQrPayload& payload)
{
    const QString tag = QStringLiteral("RO");
    // The first two characters are the model and the rest is the reference: "00123-45" gives model
    // 0 and reference "123-45".
    const QString modelText = value.left(2);
    if (modelText.size() != 2 || !IsAsciiDigits(modelText))
        Refuse(tag, "Model poziva na broj mora biti od 00 do 99.");
    payload.model = modelText.toInt();
    // The shared rule accepts model 0 without a reference, so the emptiness test after it is still
    // needed for "RO:00".
    payload.reference = Checked(tag, [&] { return IpsQrReference(payload.model, value.mid(2)); });
    // RO carries a reference; a model alone says nothing.
    if (payload.reference.isEmpty())
        Refuse(tag, "Za uneti model nedostaje poziv na broj odobrenja.");
}

QString Digits(const QString& tag, const QString& value, int count)
{
    if (value.size() != count || !IsAsciiDigits(value))
        Refuse(tag, QString::fromUtf8("mora imati tačno %1 cifara.").arg(count));
    return value;
}

void ReadValue(const QString& tag, const QString& value, IpsQrPayload& payload)
{
    if (tag == QLatin1String("K")) {
        static const QStringList kinds = {QStringLiteral("PR"), QStringLiteral("PT"),
                                          QStringLiteral("PK"), QStringLiteral("EK")};
        if (!kinds.contains(value))
            Refuse(tag, "vrsta koda mora biti PR, PT, PK ili EK.");
        payload.kind = value;
    } else if (tag == QLatin1String("V")) {
        // The version and character set are only checked; neither is stored in the payload as a
        // value of its own.
        if (value != QLatin1String("01"))
            Refuse(tag, "verzija mora biti 01.");
    } else if (tag == QLatin1String("C")) {
        if (value != QLatin1String("1"))
            Refuse(tag, "znakovni skup mora biti 1 (UTF-8).");
    } else if (tag == QLatin1String("R")) {
        payload.account = Account(value);
    } else if (tag == QLatin1String("N")) {
        payload.recipient = Checked(tag, [&] {
            return CleanIpsQrText(value, QStringLiteral("Primalac"), 70, true, false);
        });
    } else if (tag == QLatin1String("I")) {
        // One field fills two members: Amount returns the money and writes the currency through
        // its second argument.
        payload.amount = Amount(value, payload.currency);
    } else if (tag == QLatin1String("P")) {
        payload.payer = Checked(tag, [&] {
            return CleanIpsQrText(value, QStringLiteral("Platilac"), 70, false, false);
        });
    } else if (tag == QLatin1String("SF")) {
        payload.paymentCode = PaymentCode(value);
    } else if (tag == QLatin1String("S")) {
        payload.purpose = Checked(tag, [&] {
            return CleanIpsQrText(value, QString::fromUtf8("Svrha plaćanja"), 35, false, true);
        });
    } else if (tag == QLatin1String("RO")) {
        ReadReference(value, payload);
    } else if (tag == QLatin1String("M")) {
        payload.merchantCode = Digits(tag, value, 4);
    } else if (tag == QLatin1String("JS")) {
        payload.oneTimeCode = Digits(tag, value, 5);
    } else {
        // Only RL and RP get here, because the caller lets through known tags alone and the others
        // have branches above. A tag added to KnownTags needs its own branch, or its value would
        // land in paymentReference.
        const QString text =
            Checked(tag, [&] { return CleanIpsQrText(value, tag, 140, false, true); });
        (tag == QLatin1String("RL") ? payload.payerReference : payload.paymentReference) = text;
    }
}

// The value as the fields list shows it: what was read, in the payload's own form.
QString ShownValue(const QString& tag, const IpsQrPayload& payload, const QString& raw)
{
    // Fields whose text may change when read are shown from the payload: "rsd5" appears as
    // "RSD5,00". The remaining tags are accepted in one exact form, so their raw text is already
    // what was read.
    if (tag == QLatin1String("R"))
        return payload.account;
    if (tag == QLatin1String("N"))
        return payload.recipient;
    if (tag == QLatin1String("I"))
        return IpsQrAmountText(payload.amount);
    if (tag == QLatin1String("P"))
        return payload.payer;
    if (tag == QLatin1String("S"))
        return payload.purpose;
    if (tag == QLatin1String("RO"))
        return QStringLiteral("%1").arg(payload.model, 2, 10, QLatin1Char('0')) + payload.reference;
    if (tag == QLatin1String("RL"))
        return payload.payerReference;
    if (tag == QLatin1String("RP"))
        return payload.paymentReference;
    return raw;
}

} // namespace

IpsQrPayload ReadIpsQrPayload(const QString& text)
{
    // Both tests come before any splitting, so an ordinary QR code, such as a web address, is
    // turned away with one plain message.
    if (!text.startsWith(QLatin1String("K:")) || text.size() > kMaxPayloadLength)
        throw IpsQrError(QString::fromUtf8("QR kod nije NBS IPS QR kod."));

    IpsQrPayload payload;
    QSet<QString> seen;
    for (const QString& part : text.split(QLatin1Char('|'))) {
        // Only the first colon separates, so a value may hold more of them: "S:Račun: 5" has the
        // tag S and the value "Račun: 5".
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (part.isEmpty())
            throw IpsQrError(QString::fromUtf8(
                "NBS IPS QR kod ima prazno polje (dve uspravne crte zaredom ili jednu na kraju)."));
        const QString tag = part.left(colon);
        // Without a colon, left(-1) returns the whole part, so the colon is tested as well: a bare
        // "K" would otherwise pass as a known tag.
        if (colon < 0 || !KnownTags().contains(tag))
            throw IpsQrError(
                QString::fromUtf8("NBS IPS QR kod sadrži nepoznato polje „%1“.")
                    .arg(TextRules::Quotable(colon < 0 || colon > 10 ? part : tag, 10)));
        // A repeated tag is refused instead of letting the later value overwrite the earlier one.
        if (seen.contains(tag))
            Refuse(tag, "ponavlja se.");
        seen.insert(tag);
        const QString value = part.mid(colon + 1);
        if (value.isEmpty())
            Refuse(tag, "prazna vrednost nije dozvoljena.");
        // Names and texts end up in orders and bank files: nothing that steers a terminal or
        // turns text around (U+202E) comes in from a bill. The texts' own rule takes C0.
        if (std::any_of(value.cbegin(), value.cend(), [](QChar c) {
                return c.unicode() >= 0x7f && TextRules::IsControlOrFormat(c);
            }))
            Refuse(tag, "sadrži kontrolni znak koji nije dozvoljen.");
        // The value must be read before it is shown, because ShownValue takes it from the payload.
        ReadValue(tag, value, payload);
        payload.fields.append({tag, ShownValue(tag, payload, value)});
    }
    // K is not in the list: the text is known to begin with "K:", so it is always seen.
    for (const char* required : {"V", "C", "R", "N", "I", "SF"}) {
        if (!seen.contains(QLatin1String(required)))
            Refuse(QLatin1String(required), "nedostaje.");
    }
    return payload;
}

IpsQrReading ReadIpsQrCodes(const QList<FoundQrCode>& codes, const QStringList& skippedPages)
{
    IpsQrReading reading;
    reading.leftOut = skippedPages;
    QHash<int, int> codesOnPage;
    // Codes are counted before any is read, so that a message can tell whether its page holds more
    // than one.
    for (const FoundQrCode& code : codes)
        ++codesOnPage[code.page];
    QHash<int, int> numberOnPage;
    QSet<QString> seen;
    for (const FoundQrCode& code : codes) {
        // The number is taken before repeats are skipped, so it matches the code's place on the
        // page: after a repeated second code, the next is still number 3.
        const int number = ++numberOnPage[code.page];
        // The same text is read once even when it stands on several pages, and a refused one is
        // reported once.
        if (seen.contains(code.text))
            continue;
        seen.insert(code.text);
        try {
            reading.payloads.append(ReadIpsQrPayload(code.text));
        } catch (const IpsQrError& refused) {
            // A code is named only where there is more than one place it could be.
            QStringList place;
            if (code.page > 0)
                place << QStringLiteral("Strana %1").arg(code.page);
            if (codesOnPage.value(code.page) > 1)
                place << QStringLiteral("QR kod %1").arg(number);
            // With both parts the message begins, for example, "Strana 2, QR kod 1: ".
            reading.leftOut << (place.isEmpty() ? refused.message()
                                                : place.join(QStringLiteral(", ")) +
                                                      QStringLiteral(": ") + refused.message());
        }
    }
    // One readable code is enough for success; the messages of the refused codes and skipped pages
    // go along in leftOut.
    if (!reading.payloads.isEmpty())
        return reading;
    // Each code not read has left a message, so an empty list here means that there were no codes
    // and no skipped pages.
    if (reading.leftOut.isEmpty())
        throw IpsQrError(QString::fromUtf8("Na slici nije pronađen QR kod."));
    if (reading.leftOut.size() == 1)
        throw IpsQrError(reading.leftOut.first());
    throw IpsQrError(QString::fromUtf8("Nijedan NBS IPS QR kod nije pročitan:\n") +
                     reading.leftOut.join(QLatin1Char('\n')));
}

qint64 IpsQrOrderKind(const IpsQrPayload& payload)
{
    // PR gives a transfer order; the other three accepted kinds, PT, PK and EK, give a payment
    // slip.
    return StoredValue(payload.kind == QLatin1String("PR") ? OrderKind::Transfer : OrderKind::Slip);
}

qint64 IpsQrOrderKind(const IpsQrPayload& payload, qint64 shownKindId)
{
    // The kind shown on the form wins if it is a transfer order or a slip; otherwise the code's
    // own kind decides.
    return shownKindId == StoredValue(OrderKind::Transfer) ||
                   shownKindId == StoredValue(OrderKind::Slip)
               ? shownKindId
               : IpsQrOrderKind(payload);
}

OrderRow IpsQrOrder(const IpsQrPayload& payload, qint64 kindId)
{
    // The kind is checked first because it is stored in the order and chooses the columns below.
    if (!OrderKindFromStored(kindId))
        throw IpsQrError(QString::fromUtf8("Vrsta naloga mora biti 1, 2 ili 3."));
    const auto threeLines = [](const QString& lines) {
        // value() gives an empty string past the end of the list, so "A\nB" is stored as
        // "A\r\nB\r\n\r\n".
        const QStringList parts = lines.split(QLatin1Char('\n'));
        return ThreeLineText::Join(parts.value(0), parts.value(1), parts.value(2));
    };
    OrderRow order;
    order.id_vrste = kindId;
    order.primalac = threeLines(payload.recipient);
    // An absent payer stays an empty text; joining it would store three empty lines instead. The
    // purpose below is treated alike.
    order.platilac = payload.payer.isEmpty() ? QString() : threeLines(payload.payer);
    order.opis = payload.purpose.isEmpty() ? QString() : threeLines(payload.purpose);
    order.sif_pl = qint64(payload.paymentCode);
    order.valuta = payload.currency;
    order.iznos = payload.amount.ToDouble();
    // Without a reference the model stays null, so the order does not claim a model that the code
    // never carried.
    const QVariant model =
        payload.reference.isEmpty() ? QVariant() : QVariant(qint64(payload.model));
    // A payment slip keeps its recipient's account and reference in the first pair of columns.
    if (kindId == StoredValue(OrderKind::Slip)) {
        order.rn_pl = payload.account;
        order.mod_1 = model;
        order.poz_1 = payload.reference;
    } else {
        order.rn_pr = payload.account;
        order.mod_2 = model;
        order.poz_2 = payload.reference;
    }
    return order;
}
