/*
 * Follows the text of a payment QR code all the way to an order and back. ReadIpsQrPayload turns
 * one text into a payload or throws IpsQrError with a message for the user. ReadIpsQrCodes does
 * this for all the codes found in a picture or document and reports those it left out.
 * IpsQrOrderKind and IpsQrOrder then make an order of the payload, and the last test feeds that
 * order to the payload writers to show that nothing is lost on the way.
 */
#include "core/print/IpsQrReader.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A bill as utilities print it: CR LF inside names, a long model 97 reference.
const char* const kUtilityBill =
    "K:PR|V:01|C:1|R:845000000040484987|N:JP EPS BEOGRAD\r\nBALKANSKA 13|I:RSD3596,13"
    "|P:MRĐAN MIRKOVIĆ\r\nDOBRILE STAMBOLIĆ 13\r\nBEOGRAD|SF:189"
    "|S:UPLATA PO RAČUNU ZA EL. ENERGIJU|RO:97163220000111111111000";

// Flattens the tag and value list into one line, so a single comparison covers the tags, their
// order and the cleaned values. The equals sign sets this text apart from the raw payload, which
// uses a colon.
QString Fields(const IpsQrPayload& payload)
{
    QStringList lines;
    for (const auto& [tag, value] : payload.fields)
        lines << tag + QLatin1Char('=') + value;
    return lines.join(QLatin1Char('|'));
}

TEST(IpsQrReader, ReadsBillsAndPointOfSalePayloads)
{
    // The reader does two things at once: it fills the named members and keeps the plain list of
    // fields, and both are checked on the same bill.
    const IpsQrPayload bill = ReadIpsQrPayload(U(kUtilityBill));
    EXPECT_EQ(bill.kind, "PR");
    EXPECT_EQ(bill.account, "845000000040484987");
    // CR LF inside a value is reduced to LF, here and in the list of fields.
    EXPECT_EQ(bill.recipient, "JP EPS BEOGRAD\nBALKANSKA 13");
    EXPECT_EQ(bill.currency, "RSD");
    // Money counts ten-thousandths, so 3596,13 is 35'961'300.
    EXPECT_EQ(bill.amount, Money::FromRaw(35'961'300));
    EXPECT_EQ(bill.payer, U("MRĐAN MIRKOVIĆ\nDOBRILE STAMBOLIĆ 13\nBEOGRAD"));
    EXPECT_EQ(bill.paymentCode, 189);
    EXPECT_EQ(bill.purpose, U("UPLATA PO RAČUNU ZA EL. ENERGIJU"));
    EXPECT_EQ(bill.model, 97);
    // The first two digits of RO are the model, and what follows is the reference with its control
    // number still in front.
    EXPECT_EQ(bill.reference, "163220000111111111000");
    EXPECT_EQ(IpsQrOrderKind(bill), 1);
    EXPECT_EQ(Fields(bill), U("K=PR|V=01|C=1|R=845000000040484987|N=JP EPS BEOGRAD\nBALKANSKA 13"
                              "|I=RSD3596,13|P=MRĐAN MIRKOVIĆ\nDOBRILE STAMBOLIĆ 13\nBEOGRAD"
                              "|SF=189|S=UPLATA PO RAČUNU ZA EL. ENERGIJU"
                              "|RO=97163220000111111111000"));

    const IpsQrPayload shop =
        ReadIpsQrPayload(U("K:PT|V:01|C:1|R:160000000001234595|N:Prodavnica|I:RSD150,5"
                           "|SF:221|M:5411|JS:12345|RL:Racun 77/2024|RP:0000000123456789012"));
    // With no kind given, a PT code becomes a payment slip (2), where the PR bill above became a
    // transfer order (1).
    EXPECT_EQ(IpsQrOrderKind(shop), 2);
    EXPECT_EQ(shop.amount, Money::FromRaw(1'505'000));
    EXPECT_EQ(shop.merchantCode, "5411");
    EXPECT_EQ(shop.oneTimeCode, "12345");
    EXPECT_EQ(shop.payerReference, "Racun 77/2024");
    // Kept as a text, since a number would lose the leading zeros.
    EXPECT_EQ(shop.paymentReference, "0000000123456789012");
    // Without an RO tag the payload has model 0 and an empty reference; IpsQrOrder has to leave
    // the order's model null in that case, as the slip at the end shows.
    EXPECT_EQ(shop.model, 0);
    EXPECT_TRUE(shop.reference.isEmpty());

    // Amount forms that read exactly; tags after the first three in any order.
    struct {
        // The decimals may be missing, be a lone comma or have one digit, and the currency may be
        // in lower case. The last form is the largest amount an order may have, so it tests the
        // upper limit from inside.
        const char* amount;
        qint64 raw;
    } amounts[] = {{"RSD0,00", 0},
                   {"RSD12", 120'000},
                   {"RSD12,", 120'000},
                   {"rsd12,3", 123'000},
                   {"RSD999999999999,99", kMaxOrderAmount.Raw()}};
    for (const auto& c : amounts) {
        const IpsQrPayload read = ReadIpsQrPayload(U("K:PR|V:01|C:1|SF:289|I:") + U(c.amount) +
                                                   U("|N:A|R:160000000001234595"));
        EXPECT_EQ(read.amount.Raw(), c.raw) << c.amount;
    }
    // Model 00 is split off like any other: 00123 leaves the reference 123.
    EXPECT_EQ(ReadIpsQrPayload(U("K:PR|V:01|C:1|R:160000000001234595|N:A|I:RSD1|SF:289|RO:00123"))
                  .reference,
              "123");
}

// Control numbers follow the modulo 97 rule. For the reference 12345, 1234500 mod 97 is 78 and 98
// - 78 gives 20, so 2012345 holds and 2112345 is refused. For the account, 160000000001234500 mod
// 97 is 3, which gives 95, so the case that ends in 96 fails.
TEST(IpsQrReader, RefusesWithAMessageNamingTheTag)
{
    // Has each required tag with a good value, so a case that appends something to it tests the
    // addition alone.
    const QString head = U("K:PR|V:01|C:1|R:160000000001234595|N:Primalac|I:RSD10,00|SF:289");
    // Many cases carry one bad value and lack required tags as well, yet expect the message about
    // the value: values are judged before missing tags are reported. The four cases that expect a
    // missing tag therefore need good values in all the tags they do have.
    struct {
        // The length cases go one past the limit: 71 characters for N where 70 are allowed, 36 for
        // S where 35 are, 141 for RL where 140 are, and a reference of 34 digits after the model
        // where 33 are. A limit changed in the reader has to be changed here too.
        QString payload;
        // An unknown field is quoted with its control characters shown as "?" and cut after ten
        // characters. The escape sequences thus come out as ?[2J?[31mc with an ellipsis, while
        // "bez oznake", ten characters long, is quoted whole. A bar inside a value starts a new
        // field, so P:a|b complains about the field b.
        const char* message;
    } cases[] = {
        {U(""), "QR kod nije NBS IPS QR kod."},
        {U("https://example.com"), "QR kod nije NBS IPS QR kod."},
        {U(" K:PR|V:01"), "QR kod nije NBS IPS QR kod."},
        {head + U("|"), "NBS IPS QR kod ima prazno polje (dve uspravne crte zaredom ili jednu na "
                        "kraju)."},
        {head + U("||S:a"), "NBS IPS QR kod ima prazno polje (dve uspravne crte zaredom ili jednu "
                            "na kraju)."},
        {head + U("|X:1"), "NBS IPS QR kod sadrži nepoznato polje „X“."},
        {head + U("|bez oznake"), "NBS IPS QR kod sadrži nepoznato polje „bez oznake“."},
        // Nothing from the code reaches a terminal or an order as a control character.
        {head + U("|\x1b[2J\x1b[31mcrveno"),
         "NBS IPS QR kod sadrži nepoznato polje „?[2J?[31mc…“."},
        {head + U("|P:Petar\x7fPetrovi\u0107"),
         "NBS IPS QR, polje P: sadrži kontrolni znak koji nije dozvoljen."},
        {head + U("|P:Petar\u0085Petrovi\u0107"),
         "NBS IPS QR, polje P: sadrži kontrolni znak koji nije dozvoljen."},
        {head + U("|S:Ra\u010dun \u202e987"),
         "NBS IPS QR, polje S: sadrži kontrolni znak koji nije dozvoljen."},
        {head + U("|S:"), "NBS IPS QR, polje S: prazna vrednost nije dozvoljena."},
        {head + U("|SF:289"), "NBS IPS QR, polje SF: ponavlja se."},
        {U("K:QR|V:01|C:1"), "NBS IPS QR, polje K: vrsta koda mora biti PR, PT, PK ili EK."},
        {U("K:PR |V:01|C:1"), "NBS IPS QR, polje K: vrsta koda mora biti PR, PT, PK ili EK."},
        {U("K:PR|V:02|C:1"), "NBS IPS QR, polje V: verzija mora biti 01."},
        {U("K:PR|V:01|C:2"), "NBS IPS QR, polje C: znakovni skup mora biti 1 (UTF-8)."},
        {U("K:PR|V:01|C:1|N:A|I:RSD1|SF:289"), "NBS IPS QR, polje R: nedostaje."},
        {U("K:PR|V:01|C:1|R:160000000001234595|I:RSD1|SF:289"), "NBS IPS QR, polje N: nedostaje."},
        {U("K:PR|V:01|C:1|R:160000000001234595|N:A|SF:289"), "NBS IPS QR, polje I: nedostaje."},
        {U("K:PR|V:01|C:1|R:160000000001234595|N:A|I:RSD1"), "NBS IPS QR, polje SF: nedostaje."},
        {U("K:PR|V:01|C:1|R:160-12345-95"),
         "NBS IPS QR, polje R: Račun primaoca mora imati tačno 18 cifara."},
        {U("K:PR|V:01|C:1|R:160000000001234596"),
         "NBS IPS QR, polje R: Račun primaoca: Kontrolni broj tekućeg računa nije ispravan. "
         "Proverite ceo broj računa."},
        {U("K:PR|V:01|C:1|N:A\nB\nC\nD"), "NBS IPS QR, polje N: Primalac može imati najviše tri "
                                          "reda."},
        {U("K:PR|V:01|C:1|N:") + QString(71, QLatin1Char('x')),
         "NBS IPS QR, polje N: Primalac može imati najviše 70 znakova za NBS IPS QR."},
        {U("K:PR|V:01|C:1|N:a\tb"),
         "NBS IPS QR, polje N: Primalac sadrži znak koji nije dozvoljen u NBS IPS QR kodu."},
        {U("K:PR|V:01|C:1|I:EUR10,00"),
         "NBS IPS QR, polje I: NBS IPS QR podržava samo dinarske naloge (RSD)."},
        {U("K:PR|V:01|C:1|I:RSD1.234,50"),
         "NBS IPS QR, polje I: Iznos mora biti napisan kao "
         "RSD1234,50 (decimalni zarez, bez razdvajanja hiljada)."},
        {U("K:PR|V:01|C:1|I:RSD10.5"), "NBS IPS QR, polje I: Iznos mora biti napisan kao "
                                       "RSD1234,50 (decimalni zarez, bez razdvajanja hiljada)."},
        {U("K:PR|V:01|C:1|I:RSD10,505"), "NBS IPS QR, polje I: Iznos mora biti napisan kao "
                                         "RSD1234,50 (decimalni zarez, bez razdvajanja hiljada)."},
        {U("K:PR|V:01|C:1|I:RSD-1"), "NBS IPS QR, polje I: Iznos mora biti napisan kao "
                                     "RSD1234,50 (decimalni zarez, bez razdvajanja hiljada)."},
        {U("K:PR|V:01|C:1|I:RSD1000000000000"),
         "NBS IPS QR, polje I: Iznos za NBS IPS QR mora biti od 0,00 do 999999999999,99 RSD."},
        {U("K:PR|V:01|C:1|SF:300"), "NBS IPS QR, polje SF: Šifra plaćanja za NBS IPS QR mora "
                                    "imati tri cifre i počinjati sa 1 ili 2."},
        {U("K:PR|V:01|C:1|SF:0289"), "NBS IPS QR, polje SF: Šifra plaćanja za NBS IPS QR mora "
                                     "imati tri cifre i počinjati sa 1 ili 2."},
        {U("K:PR|V:01|C:1|P:a|b"), "NBS IPS QR kod sadrži nepoznato polje „b“."},
        {U("K:PR|V:01|C:1|S:") + QString(36, QLatin1Char('x')),
         "NBS IPS QR, polje S: Svrha plaćanja može imati najviše 35 znakova za NBS IPS QR."},
        {U("K:PR|V:01|C:1|RO:9"), "NBS IPS QR, polje RO: Model poziva na broj mora biti od 00 do "
                                  "99."},
        {U("K:PR|V:01|C:1|RO:x1123"), "NBS IPS QR, polje RO: Model poziva na broj mora biti od 00 "
                                      "do 99."},
        {U("K:PR|V:01|C:1|RO:00"), "NBS IPS QR, polje RO: Za uneti model nedostaje poziv na broj "
                                   "odobrenja."},
        {U("K:PR|V:01|C:1|RO:97"), "NBS IPS QR, polje RO: Za uneti model nedostaje poziv na broj "
                                   "odobrenja."},
        {U("K:PR|V:01|C:1|RO:97AB123"), "NBS IPS QR, polje RO: Poziv na broj po modelu 97 mora "
                                        "sadržati kontrolni broj i cifre."},
        {U("K:PR|V:01|C:1|RO:972112345"), "NBS IPS QR, polje RO: Poziv na broj po modelu 97 nema "
                                          "ispravan kontrolni broj."},
        {U("K:PR|V:01|C:1|RO:11") + QString(34, QLatin1Char('1')),
         "NBS IPS QR, polje RO: Poziv na broj odobrenja može imati najviše 33 znakova za NBS IPS "
         "QR."},
        {U("K:PR|V:01|C:1|M:54"), "NBS IPS QR, polje M: mora imati tačno 4 cifara."},
        {U("K:PR|V:01|C:1|JS:1234a"), "NBS IPS QR, polje JS: mora imati tačno 5 cifara."},
        {U("K:PR|V:01|C:1|RL:") + QString(141, QLatin1Char('x')),
         "NBS IPS QR, polje RL: RL može imati najviše 140 znakova za NBS IPS QR."},
        {U("K:PR|") + QString(8000, QLatin1Char('x')), "QR kod nije NBS IPS QR kod."},
    };
    for (const auto& c : cases) {
        try {
            ReadIpsQrPayload(c.payload);
            // Records the failure and goes on, so one payload that is wrongly accepted does not
            // hide the results of the cases after it.
            ADD_FAILURE() << "accepted: " << c.payload.toStdString();
        } catch (const IpsQrError& refused) {
            // Compared as a standard string so that a mismatch prints as readable text.
            EXPECT_EQ(refused.message().toStdString(), c.message) << c.payload.toStdString();
        }
    }
}

// Page 0 marks codes that come from a picture. Messages then name a code by its place among those
// found, with no page.
QList<FoundQrCode> InPicture(const QStringList& texts)
{
    QList<FoundQrCode> codes;
    for (const QString& text : texts)
        codes.append({text, 0});
    return codes;
}

TEST(IpsQrReader, PicksTheIpsCodesAmongAllFound)
{
    const QString other = U("K:PR|V:01|C:1|R:160000000001234595|N:B|I:RSD2|SF:289");
    // The utility bill is given twice with another code between, which checks that duplicates are
    // found even when they are not neighbours and that the first place counts for the order of the
    // payloads.
    const IpsQrReading found = ReadIpsQrCodes(
        InPicture({U("https://example.com"), U(kUtilityBill), other, U(kUtilityBill)}));
    ASSERT_EQ(found.payloads.size(), 2);
    EXPECT_EQ(found.payloads[0].account, "845000000040484987");
    EXPECT_EQ(found.payloads[1].recipient, "B");
    // The code that is not read is named; the same bill twice is one bill.
    EXPECT_EQ(found.leftOut, QStringList{U("QR kod 1: QR kod nije NBS IPS QR kod.")});

    // ReadIpsQrCodes throws just when no code at all could be read. The text "accepted" matches no
    // expected message, so a call that fails to throw shows up as an ordinary mismatch.
    const auto refusal = [](const QList<FoundQrCode>& codes, const QStringList& skipped) {
        try {
            ReadIpsQrCodes(codes, skipped);
        } catch (const IpsQrError& refused) {
            return refused.message().toStdString();
        }
        return std::string("accepted");
    };
    const QString skipped = U("Strana 1: nije pročitana, strana je oštećena.");
    // A single reason stands alone, without a heading or a code number. Several are listed under a
    // heading, with the skipped pages before the codes.
    const struct {
        // In the last case page 3 has one code and is named by page alone, while page 4 has two
        // and so gets a code number. Those two have the same text and are reported once.
        QList<FoundQrCode> codes;
        QStringList skipped;
        const char* message;
    } cases[] = {
        {{}, {}, "Na slici nije pronađen QR kod."},
        {InPicture({U("https://example.com")}), {}, "QR kod nije NBS IPS QR kod."},
        {{}, {skipped}, "Strana 1: nije pročitana, strana je oštećena."},
        {InPicture({U("https://example.com"), U("K:PR|V:02")}),
         {},
         "Nijedan NBS IPS QR kod nije pročitan:\nQR kod 1: QR kod nije NBS IPS QR kod.\n"
         "QR kod 2: NBS IPS QR, polje V: verzija mora biti 01."},
        {{{U("K:PR|V:02"), 3}, {U("x"), 4}, {U("x"), 4}},
         {skipped},
         "Nijedan NBS IPS QR kod nije pročitan:\nStrana 1: nije pročitana, strana je oštećena.\n"
         "Strana 3: NBS IPS QR, polje V: verzija mora biti 01.\n"
         "Strana 4, QR kod 1: QR kod nije NBS IPS QR kod."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.codes, c.skipped), c.message);
}

// A picture with three codes of which two are refused, and a document with a page left out:
// what is read is kept, and every code and page left out is named with its reason, in order.
TEST(IpsQrReader, NamesEveryPageAndCodeLeftOut)
{
    // Sound in all but its currency, so the refusal can come from nothing else.
    const QString bad = U("K:PR|V:01|C:1|R:160000000001234595|N:B|I:EUR2|SF:289");
    // The middle code is the good one. The refused ones must still be called 1 and 3, their places
    // in the picture, and not be numbered among themselves.
    const IpsQrReading picture = ReadIpsQrCodes(InPicture(
        {U("K:PR|V:01|C:1|R:160000000001234596|N:A|I:RSD1|SF:289"), U(kUtilityBill), bad}));
    ASSERT_EQ(picture.payloads.size(), 1);
    EXPECT_EQ(picture.leftOut,
              QStringList({U("QR kod 1: NBS IPS QR, polje R: Račun primaoca: Kontrolni broj "
                             "tekućeg računa nije ispravan. Proverite ceo broj računa."),
                           U("QR kod 3: NBS IPS QR, polje I: NBS IPS QR podržava samo dinarske "
                             "naloge (RSD).")}));

    // The second argument holds ready-made messages about pages that were not read. They are
    // passed on word for word, ahead of the refusals that arise from the codes.
    const IpsQrReading document =
        ReadIpsQrCodes({{U(kUtilityBill), 1}, {bad, 2}},
                       {U("Strane 51–60: nisu pročitane, čita se najviše 50 strana.")});
    ASSERT_EQ(document.payloads.size(), 1);
    EXPECT_EQ(document.leftOut,
              QStringList({U("Strane 51–60: nisu pročitane, čita se najviše 50 strana."),
                           U("Strana 2: NBS IPS QR, polje I: NBS IPS QR podržava samo dinarske "
                             "naloge (RSD).")}));
}

// A new order takes the kind the list shows when it is a transfer order or a payment slip.
TEST(IpsQrReader, OrderKindFollowsTheListWhereTheCodeAllows)
{
    const IpsQrPayload bill = ReadIpsQrPayload(U(kUtilityBill));
    const IpsQrPayload shop =
        ReadIpsQrPayload(U("K:PT|V:01|C:1|R:845000000040484987|N:Prodavnica|I:RSD10,00|SF:189"));
    // The second argument is the kind shown in the list. 1 and 2 are taken over whatever the code
    // says; for 3 or 0 the code decides, which gives 1 for PR and 2 for PT.
    EXPECT_EQ(IpsQrOrderKind(bill, 1), 1);
    EXPECT_EQ(IpsQrOrderKind(bill, 2), 2);
    EXPECT_EQ(IpsQrOrderKind(bill, 3), 1);
    EXPECT_EQ(IpsQrOrderKind(shop, 1), 1);
    EXPECT_EQ(IpsQrOrderKind(shop, 3), 2);
    EXPECT_EQ(IpsQrOrderKind(shop, 0), 2);
}

TEST(IpsQrReader, OrderToPayloadToOrderKeepsEveryField)
{
    OrderRow transfer;
    transfer.id_vrste = 1;
    transfer.valuta = "RSD";
    // Already in the 18-digit form that the payload uses. An account written with hyphens would
    // come back without them and fail the comparison.
    transfer.rn_pr = "160000000001234595";
    transfer.primalac = U("Preduzeće Šumadija d.o.o.\r\nKralja Petra 1\r\nBeograd\r\n");
    // The third line is empty. The payload drops it, and the order made from it must pad the text
    // to three lines again, each ending in CR LF.
    transfer.platilac = U("Петар Петровић\r\nNjegoševa 5\r\n\r\n");
    transfer.opis = U("Uplata računa\r\n\r\n\r\n");
    transfer.iznos = 1234.5;
    transfer.sif_pl = qint64(289);
    transfer.mod_2 = qint64(97);
    // Digits only, for the same reason as the account: the writer drops separators, so they could
    // not be compared after the round trip.
    transfer.poz_2 = "2012345";

    // Writes the payload, reads it and builds an order of kind 1, so a fault in one of the three
    // steps shows as a changed field below.
    const OrderRow read = IpsQrOrder(ReadIpsQrPayload(IpsQrPayloadTransfer(transfer)), 1);
    EXPECT_EQ(read.id_vrste, 1);
    EXPECT_EQ(read.rn_pr, transfer.rn_pr);
    EXPECT_EQ(read.primalac, transfer.primalac);
    EXPECT_EQ(read.platilac, transfer.platilac);
    EXPECT_EQ(read.opis, transfer.opis);
    EXPECT_EQ(read.valuta, transfer.valuta);
    EXPECT_EQ(read.iznos.toDouble(), 1234.5);
    EXPECT_EQ(read.sif_pl.toLongLong(), 289);
    EXPECT_EQ(read.mod_2.toLongLong(), 97);
    EXPECT_EQ(read.poz_2, transfer.poz_2);
    // The payload it makes again is the same text.
    EXPECT_EQ(IpsQrPayloadTransfer(read), IpsQrPayloadTransfer(transfer));

    // A payment slip keeps its recipient's columns in the first pair; no RO gives no model.
    OrderRow slip;
    slip.id_vrste = 2;
    slip.valuta = "rsd";
    slip.rn_pl = "160000000001234595";
    slip.primalac = U("Infostan\r\n\r\n\r\n");
    // Zero is a valid amount and must survive as 0, not turn into a missing one. The lower-case
    // currency, in contrast, comes back as RSD.
    slip.iznos = 0.0;
    slip.sif_pl = qint64(189);
    const OrderRow slipRead = IpsQrOrder(ReadIpsQrPayload(IpsQrPayloadSlip(slip)), 2);
    EXPECT_EQ(slipRead.rn_pl, slip.rn_pl);
    // The second pair belongs to transfer orders, so a slip must leave its account empty.
    EXPECT_TRUE(slipRead.rn_pr.isEmpty());
    EXPECT_TRUE(slipRead.mod_1.isNull());
    EXPECT_TRUE(slipRead.poz_1.isEmpty());
    // Without a P tag the payer stays an empty text and is not padded to three empty lines.
    EXPECT_TRUE(slipRead.platilac.isEmpty());
    EXPECT_EQ(slipRead.valuta, "RSD");
    EXPECT_EQ(slipRead.iznos.toDouble(), 0.0);
    // The two payloads match although the currency was written differently, since the writer puts
    // RSD in both.
    EXPECT_EQ(IpsQrPayloadSlip(slipRead), IpsQrPayloadSlip(slip));

    // The payload itself is good; it is the order kind 4 that is refused.
    EXPECT_THROW(IpsQrOrder(ReadIpsQrPayload(IpsQrPayloadSlip(slip)), 4), IpsQrError);
}

} // namespace
