/*
 * Checks the text payload of a payment QR code by taking one valid order, changing it a little and
 * comparing what the payload functions return or refuse. TransferOrder supplies the baseline row,
 * a PayloadCase describes a change with its expected outcome, and Check applies it to a fresh row
 * and judges the payload or the IpsQrError. Since the untouched row passes, an unexpected result
 * points at the changed fields. Separate tests cover the byte limit, text cleaning and payer
 * fitting by calling those functions directly or building their own rows.
 */
#include "core/print/IpsQr.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Expected messages are compared for full equality, punctuation and spacing included, so a
// reworded message in the production code needs the same edit here.
const char* const kCurrency = "NBS IPS QR podržava samo dinarske naloge (RSD).";
const char* const kAmount = "Iznos za NBS IPS QR mora biti od 0,00 do 999999999999,99 RSD.";
const char* const kCode =
    "Šifra plaćanja za NBS IPS QR mora imati tri cifre i počinjati sa 1 ili 2.";
const char* const kModel = "Model poziva na broj mora biti od 00 do 99.";
const char* const kNoReference = "Za uneti model nedostaje poziv na broj odobrenja.";
const char* const kModel97Digits =
    "Poziv na broj po modelu 97 mora sadržati kontrolni broj i cifre.";
const char* const kModel97Control = "Poziv na broj po modelu 97 nema ispravan kontrolni broj.";
const char* const kTooLong = "Podaci prelaze 331 UTF-8 bajt za NBS IPS QR. Skratite naziv, "
                             "adresu ili svrhu plaćanja.";

// Decoding is explicit so that a letter such as š becomes one character, which matters wherever
// lengths are counted. It has to be defined before kTransferPayload, whose initializer calls it.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A valid dinar transfer order; the slip's own columns hold values the transfer must not read.
OrderRow TransferOrder()
{
    // The row is returned by value, so a case can damage its own copy without affecting the next
    // one.
    OrderRow row;
    row.id = 7;
    row.id_vrste = 1;
    row.valuta = "RSD";
    // The control digits 95 fit: padded to 18 digits the account is 160000000001234595, which
    // leaves remainder 1 when divided by 97. Changing them to 96 leaves 2, which is the refused
    // account in the cases below.
    row.rn_pr = "160-12345-95";
    // Texts carry CRLF and a trailing line break. The payload has a bare LF between lines and
    // nothing after the last one.
    row.primalac = U("Preduzeće Šumadija d.o.o.\r\nKralja Petra 1\r\nBeograd\r\n");
    row.platilac = U("Petar Petrović\r\nNjegoševa 5\r\nNiš\r\n");
    row.opis = U("Uplata računa\r\n\r\n\r\n");
    row.iznos = 1234.5;
    row.sif_pl = qlonglong(289);
    // Model 97 makes the first two digits of the reference a control number. For 20-12345: 1234500
    // mod 97 is 78, and 98 - 78 = 20, so the reference passes.
    row.mod_2 = qlonglong(97);
    row.poz_2 = "20-12345";
    // Each of these three values would be refused if read: the text has no account shape, 100 lies
    // above the highest model 99, and the bar is a forbidden character. A mix-up of columns
    // therefore fails loudly.
    row.rn_pl = "nije račun";
    row.mod_1 = qlonglong(100);
    row.poz_1 = "|";
    return row;
}

// The complete payload fixes tag order and formatting: the middle part of the account is padded to
// 13 digits, the amount gets a decimal comma and two places, and model and reference are joined
// with the dash removed. Fields are separated by a bar, which is why a bar inside a text is
// refused.
const QString kTransferPayload =
    U("K:PR|V:01|C:1|R:160000000001234595|N:Preduzeće Šumadija d.o.o.\nKralja Petra 1\nBeograd"
      "|I:RSD1234,50|P:Petar Petrović\nNjegoševa 5\nNiš|SF:289|S:Uplata računa|RO:972012345");

TEST(IpsQr, TransferAndSlipReadTheirOwnColumns)
{
    OrderRow transfer = TransferOrder();
    EXPECT_EQ(IpsQrPayloadTransfer(transfer), kTransferPayload);

    // After the swaps the valid account, model and reference sit in rn_pl, mod_1 and poz_1, and
    // the unusable values sit in the columns a transfer reads. The same payload can then come only
    // from the slip's columns.
    OrderRow slip = TransferOrder();
    slip.id_vrste = 2;
    std::swap(slip.rn_pl, slip.rn_pr);
    std::swap(slip.mod_1, slip.mod_2);
    std::swap(slip.poz_1, slip.poz_2);
    EXPECT_EQ(IpsQrPayloadSlip(slip), kTransferPayload);
    // The general builder takes the three columns as member pointers; given the slip's columns it
    // must agree with IpsQrPayloadSlip.
    EXPECT_EQ(BuildIpsQrPayload(slip, &OrderRow::rn_pl, &OrderRow::mod_1, &OrderRow::poz_1),
              kTransferPayload);
}

// A case with neither fragment nor message checks acceptance alone, which suits limits where the
// exact payload adds nothing. The name appears in failure output, as all cases of a test share one
// loop.
struct PayloadCase {
    const char* name;
    std::function<void(OrderRow&)> change;
    // On success: a part of the payload; "^" and "$" anchor it to the payload's start or end.
    const char* fragment;
    // On refusal: the whole message.
    const char* message;
};

// Both outcomes pass through here. A payload returned where a message was expected fails the first
// comparison, and a refusal where none was expected fails in the handler. Failures are non-fatal,
// so the remaining cases still run.
void Check(const PayloadCase& c)
{
    OrderRow row = TransferOrder();
    c.change(row);
    try {
        const QString payload = IpsQrPayloadTransfer(row);
        EXPECT_EQ(c.message, nullptr) << c.name << ": accepted as " << payload.toStdString();
        if (c.fragment) {
            // The added ^ and $ are plain characters, not a regular expression. They let a
            // fragment such as "|RO:99x$" prove that nothing follows it, while a fragment without
            // them may match anywhere.
            EXPECT_TRUE((QLatin1Char('^') + payload + QLatin1Char('$')).contains(U(c.fragment)))
                << c.name << ": " << payload.toStdString();
        }
    } catch (const IpsQrError& error) {
        // With no expected message the comparison is made against "(accepted)", so the failure
        // output shows the unexpected refusal instead of a null pointer being passed to U.
        EXPECT_EQ(error.message(), U(c.message ? c.message : "(accepted)")) << c.name;
    }
}

// The recipient is required, while payer and purpose may be empty, in which case their tag is
// dropped entirely. Too many lines or characters refuse a recipient but merely shorten a payer.
// Purpose lines are joined with a blank, and the purpose is refused above 35 characters.
TEST(IpsQr, CurrencyAccountAndTexts)
{
    // Trimming happens per line before the character check: a TAB at a line end disappears, while
    // one between words is refused. In the control character case the blank after \x1b ends the
    // hex escape; a b directly behind it would be read as another hex digit.
    const PayloadCase cases[] = {
        {"currency rsd", [](OrderRow& r) { r.valuta = "rsd"; }, "|I:RSD1234,50|", nullptr},
        {"currency in blanks", [](OrderRow& r) { r.valuta = " RSD\t"; }, "|I:RSD1234,50|", nullptr},
        {"currency EUR", [](OrderRow& r) { r.valuta = "EUR"; }, nullptr, kCurrency},
        {"currency empty", [](OrderRow& r) { r.valuta = ""; }, nullptr, kCurrency},
        {"account without dashes", [](OrderRow& r) { r.rn_pr = "1601234595"; },
         "|R:160000000001234595|", nullptr},
        {"account empty", [](OrderRow& r) { r.rn_pr = ""; }, nullptr,
         "Račun primaoca: Račun mora imati oblik 3 cifre banke, 1 do 13 cifara partije i 2 "
         "kontrolne cifre."},
        {"account control", [](OrderRow& r) { r.rn_pr = "160-12345-96"; }, nullptr,
         "Račun primaoca: Kontrolni broj tekućeg računa nije ispravan. Proverite ceo broj "
         "računa."},
        {"recipient empty", [](OrderRow& r) { r.primalac = ""; }, nullptr,
         "Primalac nije popunjen."},
        {"recipient only blank lines", [](OrderRow& r) { r.primalac = " \r\n\t\r\n\r\n"; }, nullptr,
         "Primalac nije popunjen."},
        {"recipient empty lines between", [](OrderRow& r) { r.primalac = "A\r\n\r\nB\r\n\r\nC"; },
         "|N:A\nB\nC|", nullptr},
        {"recipient CR and LF breaks", [](OrderRow& r) { r.primalac = "A\rB\nC\r\n"; },
         "|N:A\nB\nC|", nullptr},
        {"recipient four lines", [](OrderRow& r) { r.primalac = "A\r\nB\r\nC\r\nD\r\n"; }, nullptr,
         "Primalac može imati najviše tri reda."},
        {"recipient 70 with line breaks",
         [](OrderRow& r) {
             // A CRLF counts as one character, because it becomes a single LF: 30 + 1 + 30 + 1 + 8
             // = 70, exactly the limit.
             r.primalac = QString(30, 'a') + "\r\n" + QString(30, 'b') + "\r\n" + QString(8, 'c');
         },
         nullptr, nullptr},
        {"recipient 71 with line breaks",
         [](OrderRow& r) {
             // One letter more than the case above gives 71, and the recipient is refused rather
             // than cut.
             r.primalac = QString(30, 'a') + "\r\n" + QString(30, 'b') + "\r\n" + QString(9, 'c');
         },
         nullptr, "Primalac može imati najviše 70 znakova za NBS IPS QR."},
        {"recipient 70 Cyrillic letters",
         [](OrderRow& r) { r.primalac = QString(70, QChar(0x0416)); }, nullptr, nullptr},
        {"recipient 71 Cyrillic letters",
         [](OrderRow& r) { r.primalac = QString(71, QChar(0x0416)); }, nullptr,
         "Primalac može imati najviše 70 znakova za NBS IPS QR."},
        {"recipient with bar", [](OrderRow& r) { r.primalac = "Firma | d.o.o."; }, nullptr,
         "Primalac sadrži znak koji nije dozvoljen u NBS IPS QR kodu."},
        {"recipient with inner TAB", [](OrderRow& r) { r.primalac = "Firma\td.o.o."; }, nullptr,
         "Primalac sadrži znak koji nije dozvoljen u NBS IPS QR kodu."},
        {"recipient with TAB at line end", [](OrderRow& r) { r.primalac = "Firma d.o.o.\t\r\n"; },
         "|N:Firma d.o.o.|", nullptr},
        {"payer empty", [](OrderRow& r) { r.platilac = ""; }, "|I:RSD1234,50|SF:289|", nullptr},
        {"payer only line breaks", [](OrderRow& r) { r.platilac = "\r\n\r\n\r\n"; },
         "|I:RSD1234,50|SF:289|", nullptr},
        {"payer with bar", [](OrderRow& r) { r.platilac = "Petar|Petrović"; }, nullptr,
         "Platilac sadrži znak koji nije dozvoljen u NBS IPS QR kodu."},
        {"payer four lines", [](OrderRow& r) { r.platilac = "A\nB\nC\nD"; }, "|P:A\nB\nC|",
         nullptr},
        {"payer of 71 keeps its whole leading lines",
         [](OrderRow& r) {
             // The same 71 characters in a payer drop the last line and keep 30 + 1 + 30 = 61.
             // Lines are kept whole, so the 9 letters are not cut to 8.
             r.platilac = QString(30, 'a') + "\r\n" + QString(30, 'b') + "\r\n" + QString(9, 'c');
         },
         "|P:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb|SF:", nullptr},
        {"payer with a first line of 71 is left out",
         [](OrderRow& r) { r.platilac = QString(71, 'a') + "\r\nGlavna 1"; },
         "|I:RSD1234,50|SF:289|", nullptr},
        {"payer with bar in a line left out",
         [](OrderRow& r) { r.platilac = QString(70, 'a') + "\r\nGlavna | 1"; }, nullptr, nullptr},
        {"purpose on three lines", [](OrderRow& r) { r.opis = " Uplata \r\nza mart\r\n2024\r\n"; },
         "|S:Uplata za mart 2024|", nullptr},
        {"purpose 35", [](OrderRow& r) { r.opis = QString(35, 'x'); }, nullptr, nullptr},
        {"purpose 36", [](OrderRow& r) { r.opis = QString(36, 'x'); }, nullptr,
         "Svrha plaćanja može imati najviše 35 znakova za NBS IPS QR."},
        {"purpose empty", [](OrderRow& r) { r.opis = "\r\n\r\n\r\n"; }, "|SF:289|RO:972012345$",
         nullptr},
        {"purpose with bar", [](OrderRow& r) { r.opis = "a|b"; }, nullptr,
         "Svrha plaćanja sadrži znak koji nije dozvoljen u NBS IPS QR kodu."},
        {"purpose with control character", [](OrderRow& r) { r.opis = "a\x1b b"; }, nullptr,
         "Svrha plaćanja sadrži znak koji nije dozvoljen u NBS IPS QR kodu."},
    };
    for (const auto& c : cases)
        Check(c);
}

// Amounts are rounded to two places before the upper limit is applied: 12.345 gives 12,35, while
// 999999999999.995 rounds to 1000000000000.00 and is refused. NULL is refused although 0 is
// accepted, so a missing amount is not read as zero.
TEST(IpsQr, AmountAndPaymentCode)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The columns are variants, so a case can store an integer, a fraction, a text or NULL.
    // Payment codes are tried on both sides of the range 100 to 299, and 289.5 is refused instead
    // of being truncated to 289.
    const PayloadCase cases[] = {
        {"amount 0", [](OrderRow& r) { r.iznos = 0.0; }, "|I:RSD0,00|", nullptr},
        {"amount maximum", [](OrderRow& r) { r.iznos = 999999999999.99; }, "|I:RSD999999999999,99|",
         nullptr},
        {"amount three decimals", [](OrderRow& r) { r.iznos = 12.345; }, "|I:RSD12,35|", nullptr},
        {"amount stored as integer", [](OrderRow& r) { r.iznos = qlonglong(5); }, "|I:RSD5,00|",
         nullptr},
        {"amount NULL", [](OrderRow& r) { r.iznos = QVariant(); }, nullptr, kAmount},
        {"amount negative", [](OrderRow& r) { r.iznos = -0.01; }, nullptr, kAmount},
        {"amount above maximum", [](OrderRow& r) { r.iznos = 1000000000000.0; }, nullptr, kAmount},
        {"amount rounding past maximum", [](OrderRow& r) { r.iznos = 999999999999.995; }, nullptr,
         kAmount},
        {"amount beyond money type", [](OrderRow& r) { r.iznos = 1e300; }, nullptr, kAmount},
        {"amount infinite", [inf](OrderRow& r) { r.iznos = inf; }, nullptr, kAmount},
        {"amount not a number", [](OrderRow& r) { r.iznos = std::nan(""); }, nullptr, kAmount},
        {"amount text", [](OrderRow& r) { r.iznos = "12,50"; }, nullptr, kAmount},
        {"code 99", [](OrderRow& r) { r.sif_pl = qlonglong(99); }, nullptr, kCode},
        {"code 300", [](OrderRow& r) { r.sif_pl = qlonglong(300); }, nullptr, kCode},
        {"code NULL", [](OrderRow& r) { r.sif_pl = QVariant(); }, nullptr, kCode},
        {"code 100", [](OrderRow& r) { r.sif_pl = qlonglong(100); }, "|SF:100|", nullptr},
        {"code 299", [](OrderRow& r) { r.sif_pl = qlonglong(299); }, "|SF:299|", nullptr},
        {"code with a fraction", [](OrderRow& r) { r.sif_pl = 289.5; }, nullptr, kCode},
        {"code text", [](OrderRow& r) { r.sif_pl = "2a9"; }, nullptr, kCode},
    };
    for (const auto& c : cases)
        Check(c);
}

// An empty reference drops the RO tag when the model is 0, NULL or blank; with any other model
// tried here it is refused. A present reference is prefixed by the model as two digits, so 5
// becomes 05 and NULL becomes 00.
TEST(IpsQr, ModelAndReference)
{
    const QVariant none;
    // Model 97 strips blanks, dashes and line breaks from the reference, whereas model 5 trims the
    // ends and keeps "ab-12 3" as typed. "2-0" reduces to the two control digits with nothing left
    // to check, so it is refused. The length limit is tried at 33 and 34 digits under model 0.
    const struct {
        QVariant model;
        const char* reference;
        const char* fragment; // as in PayloadCase
        const char* message;
    } cases[] = {
        {qlonglong(0), "", "|S:Uplata računa$", nullptr},
        {none, "", "|S:Uplata računa$", nullptr},
        {qlonglong(0), "123", "|RO:00123$", nullptr},
        {none, "123", "|RO:00123$", nullptr},
        {qlonglong(5), " ab-12 3 ", "|RO:05ab-12 3$", nullptr},
        {qlonglong(99), "x", "|RO:99x$", nullptr},
        {qlonglong(5), " ", nullptr, kNoReference},
        {qlonglong(97), "", nullptr, kNoReference},
        {qlonglong(97), " 20 - 123 45 ", "|RO:972012345$", nullptr},
        {qlonglong(97), "20\r\n12345", "|RO:972012345$", nullptr},
        {qlonglong(97), "21 12345", nullptr, kModel97Control},
        {qlonglong(97), "2-0", nullptr, kModel97Digits},
        {qlonglong(97), "20-123A5", nullptr, kModel97Digits},
        {qlonglong(100), "1", nullptr, kModel},
        {qlonglong(-1), "1", nullptr, kModel},
        {97.5, "20-12345", nullptr, kModel},
        {"9x", "1", nullptr, kModel},
        {"  ", "", "|S:Uplata računa$", nullptr},
        {qlonglong(0), "111111111111111111111111111111111", nullptr, nullptr},
        {qlonglong(0), "1111111111111111111111111111111111", nullptr,
         "Poziv na broj odobrenja može imati najviše 33 znakova za NBS IPS QR."},
        {qlonglong(0), "12|3", nullptr,
         "Poziv na broj odobrenja sadrži znak koji nije dozvoljen u NBS IPS QR kodu."},
    };
    for (const auto& c : cases) {
        const QString name = c.model.toString() + QLatin1Char('/') + U(c.reference);
        // The pointer from qPrintable refers to a temporary that lives until this whole statement
        // ends. The case is therefore built inside the call; storing it in a variable first would
        // leave its name dangling.
        Check({qPrintable(name),
               [&c](OrderRow& r) {
                   r.mod_2 = c.model;
                   r.poz_2 = U(c.reference);
               },
               c.fragment, c.message});
    }
}

// The rules run in a fixed order; the first failing one speaks.
TEST(IpsQr, FirstFailedRuleWins)
{
    // Each case breaks two rules at once and expects the message of the earlier one. Chained
    // together they fix the order currency, account, recipient, payer, purpose, amount, code,
    // reference, model. The last two cases fix the order within a field: length, then characters,
    // then line count.
    const PayloadCase cases[] = {
        {"currency before account",
         [](OrderRow& r) {
             r.valuta = "EUR";
             r.rn_pr = "";
         },
         nullptr, kCurrency},
        {"account before recipient",
         [](OrderRow& r) {
             r.rn_pr = "1";
             r.primalac = "";
         },
         nullptr,
         "Račun primaoca: Račun mora imati oblik 3 cifre banke, 1 do 13 cifara partije i 2 "
         "kontrolne cifre."},
        {"recipient before payer",
         [](OrderRow& r) {
             r.primalac = "";
             r.platilac = "|";
         },
         nullptr, "Primalac nije popunjen."},
        {"payer before purpose",
         [](OrderRow& r) {
             r.platilac = "|";
             r.opis = "|";
         },
         nullptr, "Platilac sadrži znak koji nije dozvoljen u NBS IPS QR kodu."},
        {"purpose before amount",
         [](OrderRow& r) {
             r.opis = "|";
             r.iznos = -1.0;
         },
         nullptr, "Svrha plaćanja sadrži znak koji nije dozvoljen u NBS IPS QR kodu."},
        {"amount before code",
         [](OrderRow& r) {
             r.iznos = -1.0;
             r.sif_pl = QVariant();
         },
         nullptr, kAmount},
        {"code before reference",
         [](OrderRow& r) {
             r.sif_pl = QVariant();
             r.poz_2 = "|";
         },
         nullptr, kCode},
        {"reference before model",
         [](OrderRow& r) {
             // The reference has 34 digits, one above its limit, and the model 100 is out of range
             // too. The length message must win.
             r.poz_2 = QString(34, '1');
             r.mod_2 = qlonglong(100);
         },
         nullptr, "Poziv na broj odobrenja može imati najviše 33 znakova za NBS IPS QR."},
        {"limit before characters", [](OrderRow& r) { r.opis = QString(36, '|'); }, nullptr,
         "Svrha plaćanja može imati najviše 35 znakova za NBS IPS QR."},
        {"characters before line count", [](OrderRow& r) { r.primalac = "A\nB\nC\nD|"; }, nullptr,
         "Primalac sadrži znak koji nije dozvoljen u NBS IPS QR kodu."},
    };
    for (const auto& c : cases)
        Check(c);
}

// Cyrillic letters count one character toward the field limits and two bytes toward the 331.
TEST(IpsQr, PayloadOf331BytesPassesAnd332IsRefused)
{
    // Texts are sized to stay within their own field limits, so that the byte limit is the rule
    // being tested.
    const QString line(22, QChar(0x0416)); // Ж, two bytes in UTF-8
    OrderRow row = TransferOrder();
    row.primalac = line + "\r\n" + line + "\r\n" + line + "\r\n"; // 68 characters, 134 bytes
    row.platilac = QString(43, QChar(0x0448));                    // ш: 86 bytes
    row.opis = QString(35, 'x');
    // Tags, separators and the unchanged fields take 76 bytes; with 134 for the recipient, 86 for
    // the payer and 35 for the purpose the sum is 331.
    const QString payload = IpsQrPayloadTransfer(row);
    EXPECT_EQ(payload.toUtf8().size(), 331);

    // One Cyrillic letter more adds two bytes and one x less removes one, which gives 332. This
    // reaches the first refused size although a single Cyrillic letter can change the total only
    // by two.
    row.platilac = QString(44, QChar(0x0448));
    row.opis = QString(34, 'x');
    try {
        IpsQrPayloadTransfer(row);
        ADD_FAILURE() << "a payload of 332 bytes was accepted";
    } catch (const IpsQrError& error) {
        EXPECT_EQ(error.message(), U(kTooLong));
    }
}

TEST(IpsQr, CleanTextCountsUnicodeCharacters)
{
    // The U before the quotes is the prefix of a char32_t literal, not the helper function U.
    const QString face = QString::fromUcs4(U"\U0001F600"); // two UTF-16 units, one character
    QString three;
    for (int i = 0; i < 3; ++i)
        three += face;
    // Three faces occupy six UTF-16 units, so a limit of 3 passes only if surrogate pairs are
    // counted as one character.
    EXPECT_EQ(CleanIpsQrText(three, "Primalac", 3, true, false), three);
    EXPECT_THROW(CleanIpsQrText(three + face, "Primalac", 3, true, false), IpsQrError);
    // Covers the joining mode: CRLF and a lone CR both end a line, empty lines vanish, and each
    // line is trimmed. The double blank inside "b  c" stays.
    EXPECT_EQ(CleanIpsQrText("\t a \r\n\r\n b  c \r d ", "Svrha", 35, false, true), "a b  c d");
}

// A payer as firms are named (name, street and town) is often longer than the code's 70
// characters; P is optional, so the payer is shortened at a line boundary or left out, and the
// caller is told so that the preview can say it.
TEST(IpsQr, LongPayerIsShortenedAtALineBoundaryOrLeftOut)
{
    // The flag tells apart two empty results: a 75-character first line yields empty text with
    // shortened set, while a payer of blank lines yields empty text without it. In the firm case
    // name and street would need 51 + 1 + 31 = 83 characters, so the name alone remains.
    const struct {
        const char* name;
        const char* payer;
        const char* fitted;
        bool shortened;
    } cases[] = {
        {"firm, street and town",
         "Preduzeće za promet i usluge Šumadija-Promet d.o.o.\r\nBulevar kralja Aleksandra "
         "123/4\r\n11000 Beograd\r\n",
         "Preduzeće za promet i usluge Šumadija-Promet d.o.o.", true},
        {"two lines fit, the third does not",
         "Petar Petrović\r\nNjegoševa 5\r\n11000 Beograd, Srbija, Evropa, kod pošte, drugi ulaz",
         "Petar Petrović\nNjegoševa 5", true},
        {"exactly 70 in three lines",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\ncccccccc",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\ncccccccc", false},
        {"first line too long",
         "Društvo sa ograničenom odgovornošću za proizvodnju, promet i usluge Beograd", "", true},
        {"empty lines do not count", "A\r\n\r\n\r\nB\r\nC\r\nD", "A\nB\nC", true},
        {"empty", "\r\n\r\n\r\n", "", false},
    };
    for (const auto& c : cases) {
        const IpsQrPayer payer = FitIpsQrPayer(U(c.payer));
        EXPECT_EQ(payer.text, U(c.fitted)) << c.name;
        EXPECT_EQ(payer.shortened, c.shortened) << c.name;

        OrderRow row = TransferOrder();
        row.platilac = U(c.payer);
        // The same payer goes through the complete code as well, to show that the reported payer
        // matches the fitted one and that the P tag is present exactly when its text is not empty.
        const IpsQrCode code = IpsQrCodeOfKind(row, 1);
        EXPECT_EQ(code.payer.text, payer.text) << c.name;
        EXPECT_EQ(code.payload.contains(QStringLiteral("|P:")), !payer.text.isEmpty()) << c.name;
    }
    // The line that fits holds a bar, so fitting refuses the payer even though the second line is
    // dropped. Forbidden characters in a kept line are an error, not a reason to shorten.
    EXPECT_THROW(FitIpsQrPayer(U("Petar | Petrović\r\n") + QString(70, 'x')), IpsQrError);
}

} // namespace
