// Received e-invoices: each document shape gives exactly its fields, each fault its refusal.
#include "core/einvoice/EInvoiceReader.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The name passes through QLatin1String, one byte to one character, so fixture names have to stay
// plain ASCII.
QString Fixture(const char* name)
{
    return test::Fixture(QStringLiteral("einvoice/") + QLatin1String(name));
}

// All six fields are joined even when empty, so a value keeps its place. The payee "Faktoring Plus
// d.o.o.;;;;;21987654" has a name and a registry number, with street, postal code, city and PIB
// empty between them.
QString DumpParty(const EInvoiceParty& p)
{
    return QStringList{p.name, p.street, p.postalCode, p.city, p.pib, p.registryNumber}.join(u';');
}

// Every field in one text, so that a table row states the whole outcome.
QString Dump(const EInvoice& invoice)
{
    // The order of these entries is a contract with Expected and its callers: eight lines of
    // payment data, then payee, supplier and buyer. A missing due date or model prints as "-", so
    // that an absent model differs from model 0. The amount is the raw count of ten-thousandths:
    // 121500.48 gives 1215004800.
    return QStringList{
        invoice.number,
        invoice.issueDate.toString(Qt::ISODate),
        invoice.dueDate ? invoice.dueDate->toString(Qt::ISODate) : QStringLiteral("-"),
        QString::number(invoice.payable.Raw()),
        invoice.recipientAccount,
        invoice.model ? QString::number(*invoice.model) : QStringLiteral("-"),
        invoice.reference,
        invoice.paymentText,
        DumpParty(invoice.payee),
        DumpParty(invoice.supplier),
        DumpParty(invoice.buyer),
    }
        .join(u'\n');
}

// A result carries either an invoice or a refusal, and the check here fails the test if an invoice
// comes with a refusal too. It is an EXPECT because gtest's ASSERT macros return without a value
// and so cannot stand in a function that returns one.
QString DumpResult(const EInvoiceResult& result)
{
    if (result.invoice) {
        EXPECT_TRUE(result.refusal.isEmpty()) << result.source.toStdString();
        return result.source + QStringLiteral(": ") + result.invoice->number;
    }
    return result.source + QStringLiteral(": ") + result.refusal;
}

// The bytes are taken by value because QBuffer works on a non-const array it does not own; the
// parameter outlives the buffer. A refusal leaves here as a ZornikError, which Outcome and the
// table loops turn into text.
EInvoice ReadBytes(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return EInvoiceReader::Read(buffer);
}

// The outcome of a document: its dump, or the refusal's message.
QString Outcome(const QByteArray& bytes)
{
    // Only ZornikError becomes an outcome. Any other exception passes through and fails the
    // running test, so a crash inside the reader cannot pass for a refusal.
    try {
        return Dump(ReadBytes(bytes));
    } catch (const ZornikError& error) {
        return error.message();
    }
}

QByteArray PlainInvoice()
{
    return test::ReadFile(Fixture("faktura.xml"));
}

// The plain invoice with one piece of its text replaced (it must be there).
QByteArray Replaced(const char* from, const QByteArray& to)
{
    QByteArray bytes = PlainInvoice();
    // Without this check a changed fixture would make the replacement do nothing, and the case
    // would quietly test the plain invoice. QByteArray::replace changes every occurrence, so the
    // text to be replaced has to be long enough to name one place only.
    EXPECT_TRUE(bytes.contains(from)) << from;
    return bytes.replace(from, to);
}

// Written in DumpParty's field order. It serves twice: as the supplier in every expected dump, and
// as the payee of the documents whose payee is expected to be the supplier.
const char* const kSupplier = "Zornik Softver d.o.o.;Bulevar oslobođenja 12;21000;Novi "
                              "Sad;101234569;20123456";
const char* const kBuyer = "Mlekara Podunavlje a.d.;Kralja Petra I 5;11000;Beograd;107654324;"
                           "07012345";

// The head holds the eight payment lines of Dump, the payment text last. With an empty payment
// text the head ends in a newline after the reference, and the newline added here then closes the
// empty eighth line. Dropping either one would shift the parties up by a line.
QString Expected(const char* head, const char* payee)
{
    return QString::fromUtf8(head) + u'\n' + QString::fromUtf8(payee) + u'\n' +
           QString::fromUtf8(kSupplier) + u'\n' + QString::fromUtf8(kBuyer);
}

TEST(EInvoiceReader, DocumentShapes)
{
    // Seven values and an empty payment text: the reference was read as model 97, so nothing is
    // left over for the purpose.
    const char* const plainHead = "F-123/2026\n2026-01-15\n2026-02-14\n1215004800\n"
                                  "160-0006000000123-65\n97\n38-2026000123\n";
    const struct {
        const char* file;
        QString expected;
    } cases[] = {
        // Only the invoice's own number and date count, not those of the documents it refers
        // to or of its extensions.
        {"faktura.xml", Expected(plainHead, kSupplier)},
        // The envelope's header and its PDF copy pass unread; its prefixes are its own.
        {"koverta.xml", Expected(plainHead, kSupplier)},
        // The transfer's means of payment, not the card's that comes first; its IBAN and due
        // date; the payee named apart from the supplier.
        {"primalac-placanja.xml",
         Expected("2026-0042\n2026-01-15\n2026-03-01\n1215004800\n205-0000002500217-59\n97\n"
                  "35-2026000124\n",
                  "Faktoring Plus d.o.o.;;;;;21987654")},
    };
    for (const auto& c : cases) {
        QFile file(Fixture(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        EXPECT_EQ(Dump(EInvoiceReader::Read(file)), c.expected) << c.file;
    }
}

// What other programs write: a byte order mark, UTF-16, or the Windows code page of Serbian Latin
// that a local accounting program may declare; the names keep their letters.
TEST(EInvoiceReader, DocumentEncodings)
{
    const QString utf8 = QString::fromUtf8(test::ReadFile(Fixture("faktura.xml")));
    // The comparisons below mean something only if the document has letters outside ASCII, since
    // plain ASCII has the same bytes in UTF-8 and in code page 1250. This makes sure that the "đ"
    // is there.
    ASSERT_TRUE(utf8.contains(QString::fromUtf8("oslobođenja")));
    // Rewrites only the encoding named in the XML declaration, on a copy of the text, so that the
    // declaration agrees with the bytes made from it afterwards. The letters themselves stay the
    // same in every variant.
    const auto declared = [&](const char* encoding) {
        QString text = utf8;
        return text.replace(QStringLiteral("encoding=\"UTF-8\""),
                            QStringLiteral("encoding=\"%1\"").arg(QLatin1String(encoding)));
    };
    QStringEncoder toUtf16(QStringConverter::Utf16LE);
    // QStringEncoder writes no byte order mark by default, so the little-endian one, FF FE, is put
    // in front by hand. The declaration says only "UTF-16", which leaves the byte order to the
    // mark.
    const QByteArray utf16 = "\xff\xfe" + QByteArray(toUtf16(declared("UTF-16")));
    // The bytes come from a small table and not from a library codec, so the reader's decoding is
    // tested against independent values: "đ" becomes the single byte F0, while characters below
    // 0x80 keep their code. A character that is in neither group ends the conversion with nullopt,
    // and the assertion after it stops the test instead of comparing a damaged document.
    const std::optional<QByteArray> cp1250 = [&]() -> std::optional<QByteArray> {
        // Every character of the document in code page 1250, byte by byte.
        QByteArray bytes;
        const QString text = declared("windows-1250");
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                bytes += static_cast<char>(c.unicode());
                continue;
            }
            const struct {
                char16_t letter;
                unsigned char byte;
            } latin[] = {{u'č', 0xE8}, {u'ć', 0xE6}, {u'đ', 0xF0}, {u'š', 0x9A}, {u'ž', 0x9E},
                         {u'Č', 0xC8}, {u'Ć', 0xC6}, {u'Đ', 0xD0}, {u'Š', 0x8A}, {u'Ž', 0x8E}};
            bool found = false;
            for (const auto& l : latin)
                if (c == QChar(l.letter)) {
                    bytes += static_cast<char>(l.byte);
                    found = true;
                }
            if (!found)
                return std::nullopt;
        }
        return bytes;
    }();
    ASSERT_TRUE(cp1250);
    // The plain UTF-8 document is the yardstick for the other encodings. Whether its fields are
    // right in themselves is settled by DocumentShapes; here only equality counts.
    const QString expected = Dump(ReadBytes(utf8.toUtf8()));
    EXPECT_EQ(Dump(ReadBytes("\xef\xbb\xbf" + utf8.toUtf8())), expected) << "byte order mark";
    EXPECT_EQ(Dump(ReadBytes(utf16)), expected) << "UTF-16";
    EXPECT_EQ(Dump(ReadBytes(*cp1250)), expected) << "windows-1250";
    // Only the name in the declaration changes; the document's bytes remain those of code page
    // 1250.
    EXPECT_EQ(Dump(ReadBytes(QByteArray(*cp1250).replace("windows-1250", "CP1250"))), expected)
        << "the name's other spelling";
    // An encoding nobody here knows is refused, not read as something else.
    EXPECT_EQ(
        Outcome(declared("x-mac-ce").toUtf8()),
        QString::fromUtf8("Datoteka nije ispravan XML (oštećena je, nepotpuna ili sadrži DTD)."));
}

// The truncated file and the one with a DTD share one message, so these rows prove that both are
// refused but not which of the two reasons applied.
TEST(EInvoiceReader, RefusedFiles)
{
    const struct {
        const char* file;
        const char* refusal;
    } cases[] = {
        {"knjizno-odobrenje.xml", "Knjižno odobrenje se ne plaća."},
        {"avansno-placena.xml", "Po fakturi nema ništa za plaćanje (iznos za plaćanje je 0,00)."},
        {"evri.xml", "Faktura je u valuti EUR; nalozi se prave samo za fakture u dinarima (RSD)."},
        // The entity is neither read nor expanded: the DTD alone refuses the file.
        {"dtd-entitet.xml", "Datoteka nije ispravan XML (oštećena je, nepotpuna ili sadrži DTD)."},
        {"prekinuta.xml", "Datoteka nije ispravan XML (oštećena je, nepotpuna ili sadrži DTD)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(test::ReadFile(Fixture(c.file))), QString::fromUtf8(c.refusal)) << c.file;
}

// Every form of PaymentID: a model read as one, or the text kept for the purpose.
TEST(EInvoiceReader, PaymentIdForms)
{
    // In these rows a bare number is a model only as 97 or 00 with a space or brackets: "11
    // 123-456" stays text while "(mod11) 123-456" is model 11. Digits run together, as in
    // "mod97382026000123", are text too. Outer spaces go, inner ones stay in the reference. The
    // check digits follow ISO 7064 MOD 97-10: 2026000123 leaves 20 when divided by 97, 20 * 100
    // leaves 60, and 98 - 60 = 38. For 2026000124 the result is 35, which is why 38 is refused
    // there.
    const struct {
        const char* paymentId;
        const char* outcome; // model, reference, payment text; or the refusal
    } cases[] = {
        {"(mod97) 38-2026000123", "97|38-2026000123|"},
        {"mod97 382026000123", "97|382026000123|"},
        {"MOD97 38-2026000123", "97|38-2026000123|"},
        {"(Mod 97) 38-2026000123", "97|38-2026000123|"},
        {"(97) 38-2026000123", "97|38-2026000123|"},
        {"(97)38-2026000123", "97|38-2026000123|"},
        {"97 38-2026000123", "97|38-2026000123|"},
        {"  mod 97   38 2026 000123  ", "97|38 2026 000123|"},
        {"(mod00) 2026/123", "0|2026/123|"},
        {"mod00 2026-123", "0|2026-123|"},
        {"00 2026-123", "0|2026-123|"},
        {"(mod00)", "0||"},
        {"(mod11) 123-456", "11|123-456|"},
        {"mod 22 4455", "22|4455|"},
        // No model that is written as one: the text goes to the purpose, nothing is guessed.
        {"Faktura 123/2026", "-||Faktura 123/2026"},
        {"382026000123", "-||382026000123"},
        {"97382026000123", "-||97382026000123"},
        {"11 123-456", "-||11 123-456"},
        {"mod97382026000123", "-||mod97382026000123"},
        {"(mod97 38-2026000123", "-||(mod97 38-2026000123"},
        {"mod 9 123", "-||mod 9 123"},
        {"", "-||"},
        // A model 97 reference that fails its check, or has no reference, is refused.
        {"(mod97) 39-2026000123",
         "Poziv na broj primaoca po modelu 97 nema ispravan kontrolni broj."},
        {"97 38-2026000124", "Poziv na broj primaoca po modelu 97 nema ispravan kontrolni broj."},
        {"mod97 38", "Poziv na broj primaoca po modelu 97 mora imati 3 do 23 cifara."},
        {"mod97 38-2026/123", "Poziv na broj primaoca po modelu 97 mora sadržati samo cifre."},
        {"mod97", "Poziv na broj primaoca nije popunjen."},
        {"mod11", "Poziv na broj primaoca nije popunjen."},
    };
    for (const auto& c : cases) {
        // The element is replaced whole, so the rest of the invoice stays payable and the outcome
        // depends on the PaymentID alone.
        const QByteArray bytes =
            Replaced("<cbc:PaymentID>(mod97) 38-2026000123</cbc:PaymentID>",
                     "<cbc:PaymentID>" + QByteArray(c.paymentId) + "</cbc:PaymentID>");
        QString outcome;
        try {
            const EInvoice invoice = ReadBytes(bytes);
            // The bars keep an empty reference visible: "0||" is model 00 without a reference,
            // which is accepted, while "-||" means that no model was found. Models 97 and 11
            // without a reference are refused instead.
            outcome = (invoice.model ? QString::number(*invoice.model) : QStringLiteral("-")) +
                      u'|' + invoice.reference + u'|' + invoice.paymentText;
        } catch (const ZornikError& error) {
            outcome = error.message();
        }
        EXPECT_EQ(outcome, QString::fromUtf8(c.outcome)) << c.paymentId;
    }
}

TEST(EInvoiceReader, AccountForms)
{
    // The display form is 3, 13 and 2 digits, so the middle part is filled with zeros: 6000000123
    // becomes 0006000000123. Control digits follow MOD 97-10: 1600006000000123 leaves 11 when
    // divided by 97, 11 * 100 leaves 33, and 98 - 33 = 65. An IBAN adds RS and two digits of its
    // own to the 18. Spaces and lower case are accepted, and a refusal quotes the IBAN with its
    // spaces as written.
    const struct {
        const char* account;
        const char* outcome; // the display form, or the refusal
    } cases[] = {
        {"160-0006000000123-65", "160-0006000000123-65"},
        {"160-6000000123-65", "160-0006000000123-65"},
        {"160000600000012365", "160-0006000000123-65"},
        {"RS35160000600000012365", "160-0006000000123-65"},
        {"RS35 1600 0060 0000 0123 65", "160-0006000000123-65"},
        {"rs35 1600 0060 0000 0123 65", "160-0006000000123-65"},
        {"340-11001234-90", "340-0000011001234-90"},
        {"160-6000000123-66",
         "Račun primaoca: Kontrolni broj tekućeg računa nije ispravan. Proverite ceo broj računa."},
        {"160-6000000123", "Račun primaoca: Račun mora imati oblik 3 cifre banke, 1 do 13 cifara "
                           "partije i 2 kontrolne cifre."},
        // The IBAN's own check digits are checked, and then the account's.
        {"RS36 1600 0060 0000 0123 65",
         "Račun primaoca: IBAN „RS36 1600 0060 0000 0123 65“ nema ispravne kontrolne cifre."},
        {"RS35 1600 0060 0000 0123 6",
         "Račun primaoca: IBAN „RS35 1600 0060 0000 0123 6“ mora imati oznaku RS, 2 kontrolne "
         "cifre i 18 cifara računa."},
        {"DE89370400440532013000", "Račun primaoca: „DE89370400440532013000“ nije račun u Srbiji."},
        {"", "Faktura ne sadrži račun primaoca plaćanja."},
    };
    for (const auto& c : cases) {
        // The tag cbc:ID also holds the invoice number, so the account's value is part of the
        // searched text to pick the right element.
        const QByteArray bytes = Replaced("<cbc:ID>160-0006000000123-65</cbc:ID>",
                                          "<cbc:ID>" + QByteArray(c.account) + "</cbc:ID>");
        QString outcome;
        try {
            outcome = ReadBytes(bytes).recipientAccount;
        } catch (const ZornikError& error) {
            outcome = error.message();
        }
        EXPECT_EQ(outcome, QString::fromUtf8(c.outcome)) << c.account;
    }
}

// The payable amount is read exactly from its text, never through a binary fraction.
TEST(EInvoiceReader, PayableAmounts)
{
    // Zeros in front do not count towards the limit of twelve whole digits, and zeros after the
    // second decimal are accepted: 121500.4800 passes, 121500.485 does not. The largest amount is
    // 9999999999999900 ten-thousandths, above 2^53, where a double no longer holds every whole
    // number. Zero is a well-formed amount, so "0.000" gets the refusal for nothing to pay and not
    // the one for a bad amount.
    const struct {
        const char* text;
        const char* outcome; // ten-thousandths, or the refusal
    } cases[] = {
        {"121500.48", "1215004800"},
        {"121500", "1215000000"},
        {"121500.5", "1215005000"},
        {"121500.4800", "1215004800"},
        {"\n  0121500.48 \n", "1215004800"},
        {"0.01", "100"},
        // No double holds this amount exactly.
        {"999999999999.99", "9999999999999900"},
        {"000000000000999999999999.99", "9999999999999900"},
        {"121500.485", "Iznos za plaćanje „121500.485“ nije ispravan iznos."},
        {"1000000000000.00", "Iznos za plaćanje „1000000000000.00“ nije ispravan iznos."},
        {"-121500.48", "Iznos za plaćanje „-121500.48“ nije ispravan iznos."},
        {"+121500.48", "Iznos za plaćanje „+121500.48“ nije ispravan iznos."},
        {"1.2e5", "Iznos za plaćanje „1.2e5“ nije ispravan iznos."},
        {"121500,48", "Iznos za plaćanje „121500,48“ nije ispravan iznos."},
        {"121.500,48", "Iznos za plaćanje „121.500,48“ nije ispravan iznos."},
        {"121500.", "Iznos za plaćanje „121500.“ nije ispravan iznos."},
        {".48", "Iznos za plaćanje „.48“ nije ispravan iznos."},
        {"", "Iznos za plaćanje „“ nije ispravan iznos."},
        {"0", "Po fakturi nema ništa za plaćanje (iznos za plaćanje je 0,00)."},
        {"0.000", "Po fakturi nema ništa za plaćanje (iznos za plaćanje je 0,00)."},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = Replaced(
            "<cbc:PayableAmount currencyID=\"RSD\">121500.48</cbc:PayableAmount>",
            "<cbc:PayableAmount currencyID=\"RSD\">" + QByteArray(c.text) + "</cbc:PayableAmount>");
        QString outcome;
        try {
            outcome = QString::number(ReadBytes(bytes).payable.Raw());
        } catch (const ZornikError& error) {
            outcome = error.message();
        }
        EXPECT_EQ(outcome, QString::fromUtf8(c.outcome)) << c.text;
    }
}

// The tax number from the e-invoice system's address, else from the tax scheme; one that fails
// its control digit is left out, and so is a registry number of other than 8 digits.
TEST(EInvoiceReader, PartyNumbers)
{
    // The last digit of a PIB is its control digit by ISO 7064 MOD 11,10: 10123456 leads to 9, so
    // 101234568 fails. In the third row that failure makes the reader go on to the tax scheme,
    // where the RS prefix is dropped. In the last row each number has the wrong length and both
    // fields end up empty.
    const struct {
        const char* endpoint;
        const char* taxScheme;
        const char* registry;
        const char* numbers; // PIB;registry number of the supplier
    } cases[] = {
        {"101234569", "RS101234569", "20123456", "101234569;20123456"},
        {" 101234569 ", "", "20123456", "101234569;20123456"},
        {"101234568", "RS101234569", "20123456", "101234569;20123456"},
        {"", "101234569", "", "101234569;"},
        {"101234568", "RS101234568", "2012345", ";"},
        {"10123456", "RS1012345690", "201234567", ";"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = PlainInvoice();
        bytes.replace("<cbc:EndpointID schemeID=\"9948\">101234569</cbc:EndpointID>",
                      "<cbc:EndpointID schemeID=\"9948\">" + QByteArray(c.endpoint) +
                          "</cbc:EndpointID>");
        // Tax number and registry number stand in elements of the same name, so the searched text
        // includes the value to tell them apart.
        bytes.replace("<cbc:CompanyID>RS101234569</cbc:CompanyID>",
                      "<cbc:CompanyID>" + QByteArray(c.taxScheme) + "</cbc:CompanyID>");
        bytes.replace("<cbc:CompanyID>20123456</cbc:CompanyID>",
                      "<cbc:CompanyID>" + QByteArray(c.registry) + "</cbc:CompanyID>");
        // No refusal is caught here because a bad party number only leaves its field empty; an
        // exception from any row fails the test.
        const EInvoice invoice = ReadBytes(bytes);
        EXPECT_EQ(invoice.supplier.pib + u';' + invoice.supplier.registryNumber,
                  QString::fromUtf8(c.numbers))
            << c.endpoint << " " << c.taxScheme;
    }
    // Another scheme's endpoint is no tax number.
    QByteArray bytes = PlainInvoice();
    bytes.replace("<cbc:EndpointID schemeID=\"9948\">107654324</cbc:EndpointID>",
                  "<cbc:EndpointID schemeID=\"0088\">101234569</cbc:EndpointID>");
    EXPECT_EQ(ReadBytes(bytes).buyer.pib, QStringLiteral("107654324"));
}

// Documents that are no payable invoice as they stand, made from the plain one.
TEST(EInvoiceReader, DocumentFaults)
{
    // Far longer than a name may be. The reader has to refuse such a field and not cut it short.
    const QByteArray longName(5000, 'A');
    // Each row spoils one thing and leaves the rest payable, so the message names that one fault.
    // A blank number counts as missing. 2026-02-30 has the right form but is no real day, while
    // 2026-2-14 is a real day in the wrong form. A second PayableAmount is refused instead of one
    // being chosen, and so is markup inside an amount.
    const struct {
        const char* from;
        QByteArray to;
        const char* refusal;
    } cases[] = {
        {"<cbc:ID>F-123/2026</cbc:ID>", "", "Faktura nema broj."},
        {"<cbc:ID>F-123/2026</cbc:ID>", "<cbc:ID> </cbc:ID>", "Faktura nema broj."},
        {"<cbc:IssueDate>2026-01-15</cbc:IssueDate>", "", "Faktura nema datum izdavanja."},
        {"<cbc:IssueDate>2026-01-15</cbc:IssueDate>", "<cbc:IssueDate>15.01.2026.</cbc:IssueDate>",
         "Datum izdavanja fakture „15.01.2026.“ nije ispravan datum."},
        {"<cbc:IssueDate>2026-01-15</cbc:IssueDate>", "<cbc:IssueDate>2026-02-30</cbc:IssueDate>",
         "Datum izdavanja fakture „2026-02-30“ nije ispravan datum."},
        {"<cbc:DueDate>2026-02-14</cbc:DueDate>", "<cbc:DueDate>2026-2-14</cbc:DueDate>",
         "Datum dospeća fakture „2026-2-14“ nije ispravan datum."},
        {"<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>",
         "<cbc:InvoiceTypeCode>381</cbc:InvoiceTypeCode>", "Knjižno odobrenje se ne plaća."},
        {"<cbc:PayableAmount currencyID=\"RSD\">", "<cbc:PayableAmount currencyID=\"EUR\">",
         "Faktura je u valuti EUR; nalozi se prave samo za fakture u dinarima (RSD)."},
        {"<cbc:PayableAmount currencyID=\"RSD\">121500.48</cbc:PayableAmount>", "",
         "Faktura nema iznos za plaćanje."},
        {"<cbc:PayableAmount currencyID=\"RSD\">121500.48</cbc:PayableAmount>",
         "<cbc:PayableAmount currencyID=\"RSD\">121500.48</cbc:PayableAmount>"
         "<cbc:PayableAmount currencyID=\"RSD\">1.00</cbc:PayableAmount>",
         "Faktura navodi podatak „PayableAmount“ više puta."},
        {"<cbc:Name>Zornik Softver d.o.o.</cbc:Name>", "<cbc:Name>" + longName + "</cbc:Name>",
         "Podatak „Name“ u fakturi je predugačak."},
        {"121500.48</cbc:PayableAmount>", "121<b>500</b>.48</cbc:PayableAmount>",
         "Podatak „PayableAmount“ u fakturi nije ispravan."},
        // Without a namespace the root is another document.
        {"<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"", "<Invoice",
         "Datoteka nije elektronska faktura."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(Replaced(c.from, c.to)), QString::fromUtf8(c.refusal)) << c.from;

    // Whole documents, for faults that no replacement in the plain invoice can make. The two
    // invoices in one envelope are empty, yet the refusal is about their count and not about a
    // missing number: a second invoice outweighs the faults of the first.
    const struct {
        QByteArray document;
        const char* refusal;
    } others[] = {
        {"<?xml version=\"1.0\"?><Order xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:"
         "Order-2\"/>",
         "Datoteka nije elektronska faktura."},
        {"<env:DocumentEnvelope xmlns:env=\"urn:eFaktura:MinFinrs:envelop:schema\">"
         "<env:DocumentHeader/><env:DocumentBody/></env:DocumentEnvelope>",
         "Datoteka nije elektronska faktura."},
        {"<env:DocumentEnvelope xmlns:env=\"urn:eFaktura:MinFinrs:envelop:schema\">"
         "<env:DocumentBody><CreditNote xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:"
         "CreditNote-2\"/></env:DocumentBody></env:DocumentEnvelope>",
         "Knjižno odobrenje se ne plaća."},
        {"<env:DocumentEnvelope xmlns:env=\"urn:eFaktura:MinFinrs:envelop:schema\">"
         "<env:DocumentBody><Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:"
         "Invoice-2\"/><Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:"
         "Invoice-2\"/></env:DocumentBody></env:DocumentEnvelope>",
         "Koverta sadrži više od jedne fakture."},
        {"Ovo nije XML.", "Datoteka nije ispravan XML (oštećena je, nepotpuna ili sadrži DTD)."},
        {"", "Datoteka nije ispravan XML (oštećena je, nepotpuna ili sadrži DTD)."},
    };
    for (const auto& c : others)
        EXPECT_EQ(Outcome(c.document), QString::fromUtf8(c.refusal)) << c.document.constData();
}

// Files, folders and archives: every document gives one result in a fixed order, and nothing
// that fails stops the others.
TEST(EInvoiceReader, ReadAllSources)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("folder/podfolder"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    // Copied before a.XML but expected after it, as a folder's results go by name. The suffix
    // counts in either case, and neither podfolder/c.xml nor the text file appears among the
    // expected results: subfolders are not searched and other files are passed over silently.
    QFile::copy(Fixture("primalac-placanja.xml"), folder + QStringLiteral("/b.xml"));
    QFile::copy(Fixture("faktura.xml"), folder + QStringLiteral("/a.XML"));
    QFile::copy(Fixture("faktura.xml"), folder + QStringLiteral("/podfolder/c.xml"));
    test::WriteFile(folder + QStringLiteral("/napomena.txt"), "tekst");
    QDir(dir.path()).mkpath(QStringLiteral("prazan"));
    const QString empty = dir.filePath(QStringLiteral("prazan"));
    const QString notZip = dir.filePath(QStringLiteral("ostecena.zip"));
    // It starts with the letters of a ZIP signature but holds no archive, so neither the suffix
    // nor the first two bytes are enough to be accepted.
    test::WriteFile(notZip, "PK nije arhiva");
    // Refused by its size before a byte is read (the file is sparse).
    const QString large = dir.filePath(QStringLiteral("velika.xml"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that has to be refused. The enclosing block
        // closes the file before ReadAll looks at it.
        ASSERT_TRUE(file.resize(EInvoiceReader::kMaxFileSize + 1));
    }
    const QString missing = dir.filePath(QStringLiteral("nema.xml"));
    const QString zip = Fixture("fakture.zip");

    // Results keep the order of these paths, and a path may give several: three from the archive,
    // two from the folder and one from each of the other five, ten in all. The failing sources
    // stand between and after good ones to show that reading goes on.
    std::vector<EInvoiceResult> results = EInvoiceReader::ReadAll(
        {zip, folder, Fixture("knjizno-odobrenje.xml"), empty, notZip, large, missing});
    QStringList outcomes;
    for (const EInvoiceResult& result : results)
        outcomes << DumpResult(result);
    // An archive member's source is the archive's path, a slash and the member's name, so the user
    // can tell which document a refusal belongs to. An empty folder and a missing file still give
    // a result of their own and do not vanish from the list.
    const QStringList expected = {
        zip + "/1-faktura.xml: F-123/2026",
        zip + "/2-primalac.xml: 2026-0042",
        zip + "/3-evri.XML: Faktura je u valuti EUR; nalozi se prave samo za fakture u "
              "dinarima (RSD).",
        folder + "/a.XML: F-123/2026",
        folder + "/b.xml: 2026-0042",
        Fixture("knjizno-odobrenje.xml") + ": Knjižno odobrenje se ne plaća.",
        empty + ": Folder ne sadrži nijednu XML datoteku.",
        notZip + ": Arhiva nije ispravna ZIP datoteka.",
        large + ": Datoteka je veća od 50 MB; elektronska faktura nije tolika.",
        missing + ": Datoteka ne postoji.",
    };
    EXPECT_EQ(outcomes, expected);
    // The size has to be sure before the second result is taken by its index below.
    ASSERT_EQ(results.size(), 10u);
    // A member reads exactly like the file it was made of.
    QFile file(Fixture("primalac-placanja.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The second result is the archive's 2-primalac.xml. DumpResult showed only its number, so
    // here all fields are compared with those of the file read directly.
    EXPECT_EQ(Dump(*results[1].invoice), Dump(EInvoiceReader::Read(file)));
}

} // namespace
