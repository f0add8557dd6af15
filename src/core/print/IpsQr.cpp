/*
 * Builds the text of an NBS IPS QR code from one order. BuildIpsQrCode checks the currency,
 * account, names, amount, payment code and reference in turn, and joins the fields only when all
 * of them have passed. The helpers in the unnamed namespace turn loosely typed columns into
 * numbers or into no value, which the caller then hands to the matching rule as a value it
 * refuses. The column arguments are member pointers, so one builder serves orders that keep the
 * recipient's account and reference in different columns.
 */
#include "core/print/IpsQr.h"

#include "core/domain/OrderKindStatus.h"
#include "core/rules/AccountRules.h"
#include "core/rules/Money.h"
#include "core/rules/TextRules.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace {
using TextRules::IsAsciiDigits;
using TextRules::TrimControls;

[[noreturn]] void Refuse(const char* message)
{
    throw IpsQrError(QString::fromUtf8(message));
}

// A whole-number column as the rules read it: NULL and blank text give 0. A fraction, or text
// that is not a whole number, gives no value, so that the rule refuses it instead of reading a
// different number than the one stored.
std::optional<qint64> StoredWholeNumber(const QVariant& value)
{
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        // The bound keeps the cast within qint64. 2.0 gives 2, while 2.5 gives no value.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e18)
            return static_cast<qint64>(number);
        return std::nullopt;
    }
    bool ok = false;
    qint64 number = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = TrimControls(value.toString());
        if (text.isEmpty())
            return 0;
        number = text.toLongLong(&ok);
    } else {
        number = value.toLongLong(&ok);
    }
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// The amount column as a money value; no value for NULL, for text that is not a number and for a
// number that is not finite or does not fit the money type.
std::optional<Money> StoredAmount(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double units = value.typeId() == QMetaType::QString
                             ? TrimControls(value.toString()).toDouble(&ok)
                             : value.toDouble(&ok);
    if (!ok || !std::isfinite(units))
        return std::nullopt;
    try {
        // An amount too large for Money becomes no value, so the caller refuses it with the IPS
        // message and not with a MoneyRangeError.
        return Money::FromDouble(units);
    } catch (const MoneyRangeError&) {
        return std::nullopt;
    }
}

// The text's lines split at CR LF, LF or CR, each trimmed, empty ones dropped.
QStringList IpsQrLines(const QString& text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& line : unified.split(QLatin1Char('\n'))) {
        QString trimmed = TrimControls(line);
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

} // namespace

IpsQrError IpsQrTooLong()
{
    return IpsQrError(
        QString::fromUtf8("Podaci prelaze 331 UTF-8 bajt za NBS IPS QR. Skratite naziv, "
                          "adresu ili svrhu plaćanja."));
}

QString CleanIpsQrText(const QString& text, const QString& label, int limit, bool required,
                       bool joinWithBlank)
{
    const QStringList lines = IpsQrLines(text);
    const QString cleaned = lines.join(joinWithBlank ? QLatin1Char(' ') : QLatin1Char('\n'));

    if (required && cleaned.isEmpty())
        throw IpsQrError(label + QStringLiteral(" nije popunjen."));
    // Unicode characters, not UTF-16 units: a letter outside the BMP counts once.
    if (cleaned.toUcs4().size() > limit)
        throw IpsQrError(QStringLiteral("%1 može imati najviše %2 znakova za NBS IPS QR.")
                             .arg(label, QString::number(limit)));
    // Only the ends of a line were trimmed, so a tab in the middle of one is caught here. "|" is
    // refused because it separates the payload's fields.
    for (const QChar ch : cleaned) {
        if ((ch != QLatin1Char('\n') && ch.unicode() < 32) || ch == QLatin1Char('|'))
            throw IpsQrError(label +
                             QStringLiteral(" sadrži znak koji nije dozvoljen u NBS IPS QR kodu."));
    }
    // Text joined with blanks may come from more than three lines, since it ends up as one.
    if (!joinWithBlank && lines.size() > 3)
        throw IpsQrError(label + QStringLiteral(" može imati najviše tri reda."));
    return cleaned;
}

IpsQrPayer FitIpsQrPayer(const QString& text)
{
    const QStringList lines = IpsQrLines(text);
    IpsQrPayer payer;
    qsizetype kept = 0;
    for (const QString& line : lines) {
        const QString longer = payer.text.isEmpty() ? line : payer.text + QLatin1Char('\n') + line;
        // The joining LF counts towards the limit: lines of 40 and 29 characters make 70 and fit,
        // 40 and 30 make 71 and only the first is kept. The loop stops at the first line that does
        // not fit, so a shorter later line is never taken out of its place.
        if (kept == kIpsQrNameLines || longer.toUcs4().size() > kIpsQrNameLimit)
            break;
        payer.text = longer;
        ++kept;
    }
    // Blank lines were dropped before the count, so they alone do not mark the payer as shortened.
    payer.shortened = kept < lines.size();
    // The characters the code may not carry are still refused in what is kept.
    payer.text =
        CleanIpsQrText(payer.text, QStringLiteral("Platilac"), kIpsQrNameLimit, false, false);
    return payer;
}

void CheckIpsQrCurrency(const QString& currency)
{
    if (TrimControls(currency).compare(QLatin1String("RSD"), Qt::CaseInsensitive) != 0)
        Refuse("NBS IPS QR podržava samo dinarske naloge (RSD).");
}

IpsQrError IpsQrAmountOutOfRange()
{
    return IpsQrError(
        QString::fromUtf8("Iznos za NBS IPS QR mora biti od 0,00 do 999999999999,99 RSD."));
}

void CheckIpsQrAmount(Money amount)
{
    if (amount < Money() || amount > kMaxOrderAmount)
        throw IpsQrAmountOutOfRange();
}

QString IpsQrAmountText(Money amount)
{
    // The NBS form: a decimal comma and no grouping.
    return QStringLiteral("RSD") +
           FormatAmountForExport(RoundAmount(amount)).replace(QLatin1Char('.'), QLatin1Char(','));
}

void CheckIpsQrPaymentCode(qint64 code)
{
    if (code < 100 || code > 299)
        Refuse("Šifra plaćanja za NBS IPS QR mora imati tri cifre i počinjati sa 1 ili 2.");
}

QString IpsQrReference(qint64 model, const QString& reference)
{
    QString referenceText =
        CleanIpsQrText(reference, QStringLiteral("Poziv na broj odobrenja"), 33, false, true);
    // The range test also refuses the -1 that BuildIpsQrCode passes for a model it could not read
    // as a whole number.
    if (model < 0 || model > 99)
        Refuse("Model poziva na broj mora biti od 00 do 99.");
    // Model 0 with no reference is allowed; the builder then leaves the field out.
    if (model != 0 && referenceText.isEmpty())
        Refuse("Za uneti model nedostaje poziv na broj odobrenja.");
    if (model == 97) {
        const QString digits = RemoveReferenceSeparators(referenceText);
        // The three digits are the two of the control number and at least one more.
        if (digits.size() < 3 || !IsAsciiDigits(digits))
            Refuse("Poziv na broj po modelu 97 mora sadržati kontrolni broj i cifre.");
        if (!IsValidModel97(digits))
            Refuse("Poziv na broj po modelu 97 nema ispravan kontrolni broj.");
        // From here the reference is the bare digits, so the payload carries what was checked.
        // Under other models the separators stay.
        referenceText = digits;
    }
    return referenceText;
}

IpsQrCode BuildIpsQrCode(const OrderRow& row, QString OrderRow::*account, QVariant OrderRow::*model,
                         QString OrderRow::*reference)
{
    // The order of the checks decides which message the user sees when several columns are wrong.
    CheckIpsQrCurrency(row.valuta);

    const AccountResult recipientAccount = NormalizeAccount(row.*account);
    if (!recipientAccount.ok)
        throw IpsQrError(QStringLiteral("Račun primaoca: ") + recipientAccount.message);

    const QString recipient =
        CleanIpsQrText(row.primalac, QStringLiteral("Primalac"), kIpsQrNameLimit, true, false);
    const IpsQrPayer payer = FitIpsQrPayer(row.platilac);
    const QString purpose =
        CleanIpsQrText(row.opis, QString::fromUtf8("Svrha plaćanja"), 35, false, true);

    const std::optional<Money> amount = StoredAmount(row.iznos);
    // An amount that is empty or unreadable gets the same message as one out of range.
    if (!amount)
        throw IpsQrAmountOutOfRange();
    CheckIpsQrAmount(*amount);

    const std::optional<qint64> code = StoredWholeNumber(row.sif_pl);
    // A code that could not be read is passed as 0, which the rule refuses. Past this line code
    // holds a value from 100 to 299, so it can be dereferenced below.
    CheckIpsQrPaymentCode(code.value_or(0));

    const std::optional<qint64> modelNumber = StoredWholeNumber(row.*model);
    // The -1 is refused inside, so modelNumber surely has a value when the RO field is written.
    const QString referenceText = IpsQrReference(modelNumber.value_or(-1), row.*reference);

    // The account, recipient and amount are always written; the payer, purpose and reference are
    // left out when empty, since an empty field is not written as a bare tag.
    QString payload = QStringLiteral("K:PR|V:01|C:1|R:") + recipientAccount.account +
                      QStringLiteral("|N:") + recipient + QStringLiteral("|I:") +
                      IpsQrAmountText(*amount);
    if (!payer.text.isEmpty())
        payload += QStringLiteral("|P:") + payer.text;
    payload += QStringLiteral("|SF:") + QString::number(*code);
    if (!purpose.isEmpty())
        payload += QStringLiteral("|S:") + purpose;
    // The model takes two digits, padded with a zero: model 5 and reference 123 give "|RO:05123".
    // A reader can then cut the model off by length.
    if (!referenceText.isEmpty())
        payload += QStringLiteral("|RO:") +
                   QStringLiteral("%1").arg(*modelNumber, 2, 10, QLatin1Char('0')) + referenceText;

    // The limit is in bytes, so a text within each field's character limits can still be too long:
    // č, ž and other such letters take two bytes in UTF-8.
    if (payload.toUtf8().size() > kIpsQrMaxBytes)
        throw IpsQrTooLong();
    return {payload, payer};
}

QString BuildIpsQrPayload(const OrderRow& row, QString OrderRow::*account,
                          QVariant OrderRow::*model, QString OrderRow::*reference)
{
    return BuildIpsQrCode(row, account, model, reference).payload;
}

IpsQrCode IpsQrCodeOfKind(const OrderRow& row, int kind)
{
    return kind == StoredValue(OrderKind::Transfer)
               ? BuildIpsQrCode(row, &OrderRow::rn_pr, &OrderRow::mod_2, &OrderRow::poz_2)
               : BuildIpsQrCode(row, &OrderRow::rn_pl, &OrderRow::mod_1, &OrderRow::poz_1);
}

QString IpsQrPayloadTransfer(const OrderRow& row)
{
    return IpsQrCodeOfKind(row, 1).payload;
}

QString IpsQrPayloadSlip(const OrderRow& row)
{
    return IpsQrCodeOfKind(row, 2).payload;
}
