#include "core/einvoice/EInvoiceReader.h"

#include "core/ZornikError.h"
#include "core/exchange/XmlParser.h"
#include "core/exchange/ZipArchive.h"
#include "core/rules/AccountRules.h"
#include "core/rules/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <string>

namespace {
using TextRules::IsAsciiDigits;
using TextRules::Quotable;

// Elements are matched by namespace; each known namespace gets a fixed short prefix here,
// whatever prefix the sender chose.
struct KnownNamespace {
    std::string_view uri;
    std::string_view prefix;
};
constexpr KnownNamespace kNamespaces[] = {
    {"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2", "cbc:"},
    {"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2", "cac:"},
    {"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2", "inv:"},
    {"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2", "cn:"},
    {"urn:eFaktura:MinFinrs:envelop:schema", "env:"},
};

// What one accumulated text may hold: no field of an invoice comes near it.
constexpr size_t kMaxFieldBytes = 4096;
// Longer than any element path below the invoice that is read.
constexpr size_t kMaxReadPath = 128;

[[noreturn]] void Refuse(const QString& message)
{
    throw ZornikError(message);
}

[[noreturn]] void Refuse(const char* message)
{
    throw ZornikError(QString::fromUtf8(message));
}

const char* const kNotInvoice = "Datoteka nije elektronska faktura.";
const char* const kCreditNote = "Knjižno odobrenje se ne plaća.";

// "cbc:ID" for an element of a known namespace; elements of any other namespace (extensions,
// signatures) get a name no path below asks for.
std::string ShortName(std::string_view qualified)
{
    const size_t bar = qualified.rfind('|');
    if (bar == std::string_view::npos)
        return "-:" + std::string(qualified);
    const std::string_view uri = qualified.substr(0, bar);
    const std::string_view local = qualified.substr(bar + 1);
    for (const KnownNamespace& known : kNamespaces)
        if (known.uri == uri)
            return std::string(known.prefix) + std::string(local);
    return "?:" + std::string(local);
}

// "Name" of "cbc:Name", for a message.
std::string LocalName(const std::string& shortName)
{
    return shortName.substr(shortName.find(':') + 1);
}

QString Trimmed(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).trimmed();
}

// One element's text as the document has it.
struct Field {
    std::string text;
    bool seen = false;
};

struct RawParty {
    Field name;
    Field registrationName;
    Field street;
    Field postalCode;
    Field city;
    Field endpointPib; // EndpointID of scheme 9948, the tax number
    Field taxCompanyId;
    Field legalCompanyId;
};

struct RawPaymentMeans {
    Field code;
    Field account;
    Field paymentId;
    Field dueDate;
};

class InvoiceHandler : public XmlParser::Handler {
public:
    void StartElement(std::string_view qualified, const char** attributes) override
    {
        const std::string name = ShortName(qualified);
        const size_t depth = path_.size();
        // A value is text alone: "12<x/>3" must not read as 123.
        if (capture_)
            Refuse(QString::fromUtf8("Podatak „%1“ u fakturi nije ispravan.")
                       .arg(QString::fromStdString(LocalName(path_.back().name))));
        if (depth == 0) {
            if (name == "env:DocumentEnvelope")
                envelope_ = true;
            else
                StartInvoice(name, depth);
        } else if (invoiceDepth_ < 0) {
            // The envelope carries the document in its body, beside the header and its PDF.
            if (envelope_ && depth == 2 && path_[1].name == "env:DocumentBody")
                StartInvoice(name, depth);
        } else {
            StartInInvoice(name, attributes);
        }
        const size_t pathSize = relativePath_.size();
        if (invoiceDepth_ >= 0 && static_cast<int>(depth) > invoiceDepth_) {
            if (static_cast<int>(depth) > invoiceDepth_ + 1)
                relativePath_ += '/';
            relativePath_ += name;
        }
        path_.push_back({name, pathSize});
    }

    void EndElement(std::string_view) override
    {
        if (capture_ && path_.size() == captureDepth_)
            capture_ = nullptr;
        const size_t depth = path_.size() - 1;
        if (invoiceDepth_ >= 0 && relativePath_ == "cac:PaymentMeans")
            EndPaymentMeans();
        relativePath_.resize(path_.back().relativeSize);
        path_.pop_back();
        if (static_cast<int>(depth) == invoiceDepth_) {
            invoiceDepth_ = -1;
            invoiceRead = true;
        }
    }

    void Text(std::string_view text) override
    {
        if (!capture_ || path_.size() != captureDepth_)
            return;
        if (capture_->text.size() + text.size() > kMaxFieldBytes)
            Refuse(QString::fromUtf8("Podatak „%1“ u fakturi je predugačak.")
                       .arg(QString::fromStdString(LocalName(path_.back().name))));
        capture_->text.append(text);
    }

    bool invoiceRead = false;
    Field number;
    Field issueDate;
    Field dueDate;
    Field typeCode;
    Field documentCurrency;
    Field payable;
    QString payableCurrency;
    bool payeePresent = false;
    RawParty supplier;
    RawParty buyer;
    RawParty payee;
    // The credit transfer's means of payment, else the first one that names an account.
    std::optional<RawPaymentMeans> creditTransfer;
    std::optional<RawPaymentMeans> firstWithAccount;

private:
    struct OpenElement {
        std::string name;
        size_t relativeSize; // relativePath_'s size before the element
    };

    void StartInvoice(const std::string& name, size_t depth)
    {
        if (name == "cn:CreditNote")
            Refuse(kCreditNote);
        if (name != "inv:Invoice")
            Refuse(kNotInvoice);
        if (invoiceRead)
            Refuse("Koverta sadrži više od jedne fakture.");
        invoiceDepth_ = static_cast<int>(depth);
    }

    // Starts reading the element's text into the field. A field of which the invoice may hold
    // only one is refused when it comes again; of the others the first counts.
    void Capture(Field& field, bool single = false)
    {
        if (field.seen) {
            if (single)
                Refuse(QString::fromUtf8("Faktura navodi podatak „%1“ više puta.")
                           .arg(QString::fromStdString(LocalName(currentName_))));
            return;
        }
        field.seen = true;
        capture_ = &field;
        captureDepth_ = path_.size() + 1;
    }

    void StartInInvoice(const std::string& name, const char** attributes)
    {
        // The path from the invoice element down to this one, e.g. "cac:PaymentMeans/cbc:ID".
        // No path read below is longer; deep or long-named elements are not copied around.
        if (relativePath_.size() + name.size() > kMaxReadPath)
            return;
        currentName_ = name;
        std::string path = relativePath_;
        if (!path.empty())
            path += '/';
        path += name;

        if (path == "cbc:ID")
            Capture(number, true);
        else if (path == "cbc:IssueDate")
            Capture(issueDate, true);
        else if (path == "cbc:DueDate")
            Capture(dueDate, true);
        else if (path == "cbc:InvoiceTypeCode")
            Capture(typeCode, true);
        else if (path == "cbc:DocumentCurrencyCode")
            Capture(documentCurrency, true);
        else if (path == "cac:LegalMonetaryTotal/cbc:PayableAmount") {
            Capture(payable, true);
            payableCurrency = QString::fromUtf8(XmlParser::Attribute(attributes, "currencyID"));
        } else if (path == "cac:PaymentMeans")
            means_ = RawPaymentMeans();
        else if (path == "cac:PaymentMeans/cbc:PaymentMeansCode")
            Capture(means_.code);
        else if (path == "cac:PaymentMeans/cbc:PaymentID")
            Capture(means_.paymentId);
        else if (path == "cac:PaymentMeans/cbc:PaymentDueDate")
            Capture(means_.dueDate);
        else if (path == "cac:PaymentMeans/cac:PayeeFinancialAccount/cbc:ID")
            Capture(means_.account);
        else if (path == "cac:PayeeParty")
            payeePresent = true;
        else if (!StartPartyField(path, "cac:AccountingSupplierParty/cac:Party/", supplier,
                                  attributes) &&
                 !StartPartyField(path, "cac:AccountingCustomerParty/cac:Party/", buyer,
                                  attributes))
            StartPartyField(path, "cac:PayeeParty/", payee, attributes);
    }

    bool StartPartyField(std::string_view path, std::string_view partyPath, RawParty& party,
                         const char** attributes)
    {
        if (!path.starts_with(partyPath))
            return false;
        const std::string_view field = path.substr(partyPath.size());
        if (field == "cac:PartyName/cbc:Name")
            Capture(party.name);
        else if (field == "cac:PartyLegalEntity/cbc:RegistrationName")
            Capture(party.registrationName);
        else if (field == "cac:PartyLegalEntity/cbc:CompanyID")
            Capture(party.legalCompanyId);
        else if (field == "cac:PostalAddress/cbc:StreetName")
            Capture(party.street);
        else if (field == "cac:PostalAddress/cbc:PostalZone")
            Capture(party.postalCode);
        else if (field == "cac:PostalAddress/cbc:CityName")
            Capture(party.city);
        else if (field == "cac:PartyTaxScheme/cbc:CompanyID")
            Capture(party.taxCompanyId);
        else if (field == "cbc:EndpointID") {
            const char* scheme = XmlParser::Attribute(attributes, "schemeID");
            if (scheme && std::strcmp(scheme, "9948") == 0)
                Capture(party.endpointPib);
        }
        return true;
    }

    void EndPaymentMeans()
    {
        if (Trimmed(means_.account.text).isEmpty())
            return;
        if (!creditTransfer && Trimmed(means_.code.text) == QLatin1String("30"))
            creditTransfer = means_;
        if (!firstWithAccount)
            firstWithAccount = means_;
    }

    std::vector<OpenElement> path_;
    bool envelope_ = false;
    int invoiceDepth_ = -1; // the invoice element's depth while it is open
    std::string relativePath_;
    RawPaymentMeans means_;
    std::string currentName_; // the element StartInInvoice reads
    Field* capture_ = nullptr;
    size_t captureDepth_ = 0; // path_'s size while the captured element is the innermost
};

// An xsd:date "2026-01-15", also with a time zone ("2026-01-15Z", "2026-01-15+01:00"), which
// changes nothing for a payment. Empty when the text is no such date.
QDate ParseDate(const QString& text)
{
    const QStringView view(text);
    if (view.size() < 10 || view[4] != u'-' || view[7] != u'-' || !IsAsciiDigits(view.left(4)) ||
        !IsAsciiDigits(view.mid(5, 2)) || !IsAsciiDigits(view.mid(8, 2)))
        return QDate();
    const QStringView zone = view.mid(10);
    const bool zoneValid =
        zone.isEmpty() || zone == u"Z" ||
        (zone.size() == 6 && (zone[0] == u'+' || zone[0] == u'-') &&
         IsAsciiDigits(zone.mid(1, 2)) && zone[3] == u':' && IsAsciiDigits(zone.mid(4, 2)));
    if (!zoneValid)
        return QDate();
    return QDate(view.left(4).toInt(), view.mid(5, 2).toInt(), view.mid(8, 2).toInt());
}

QDate RequiredDate(const Field& field, const char* missing, const char* invalid)
{
    const QString text = Trimmed(field.text);
    if (text.isEmpty())
        Refuse(missing);
    const QDate date = ParseDate(text);
    if (!date.isValid())
        Refuse(QString::fromUtf8(invalid).arg(Quotable(text, 40)));
    return date;
}

// The amount exactly as written: digits, optionally "." and decimals, of which only the first
// two may be other than zero. None for anything else (sign, exponent, comma, too large).
std::optional<Money> ExactAmount(const QString& text)
{
    const qsizetype point = text.indexOf(u'.');
    QStringView integer = QStringView(text).left(point < 0 ? text.size() : point);
    const QStringView fraction = point < 0 ? QStringView() : QStringView(text).mid(point + 1);
    if (integer.isEmpty() || !IsAsciiDigits(integer) || !IsAsciiDigits(fraction) ||
        (point >= 0 && fraction.isEmpty()))
        return std::nullopt;
    for (qsizetype i = 2; i < fraction.size(); ++i)
        if (fraction[i] != u'0')
            return std::nullopt;
    while (integer.size() > 1 && integer.front() == u'0')
        integer = integer.mid(1);
    // Twelve whole digits and two decimals are exactly the range of an order's amount.
    if (integer.size() > 12)
        return std::nullopt;
    qint64 cents = integer.toLongLong() * 100;
    if (!fraction.isEmpty())
        cents += (fraction[0].unicode() - u'0') * 10;
    if (fraction.size() > 1)
        cents += fraction[1].unicode() - u'0';
    const Money amount = Money::FromRaw(cents * 100);
    if (amount > kMaxOrderAmount)
        return std::nullopt;
    return amount;
}

void CheckCurrency(const QString& currency)
{
    if (currency != QLatin1String("RSD"))
        Refuse(QString::fromUtf8(
                   "Faktura je u valuti %1; nalozi se prave samo za fakture u dinarima (RSD).")
                   .arg(Quotable(currency, 10)));
}

// An account as the invoice writes it: the 18 digits, dashed, or as an RS IBAN.
QString PayeeAccount(const QString& written)
{
    const auto failure = [](const QString& message) {
        Refuse(QString::fromUtf8("Račun primaoca: ") + message);
    };
    QString national = written;
    QString compact = written;
    compact.remove(u' ');
    compact = compact.toUpper();
    const auto isLatinLetter = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    // Two letters and two digits open an IBAN; anything else is read as a national account.
    if (compact.size() >= 4 && isLatinLetter(compact[0]) && isLatinLetter(compact[1]) &&
        IsAsciiDigits(QStringView(compact).mid(2, 2))) {
        const QString shown = Quotable(written, 40);
        if (!compact.startsWith(QLatin1String("RS")))
            failure(QString::fromUtf8("„%1“ nije račun u Srbiji.").arg(shown));
        if (compact.size() != 22 || !IsAsciiDigits(QStringView(compact).mid(2)))
            failure(QString::fromUtf8(
                        "IBAN „%1“ mora imati oznaku RS, 2 kontrolne cifre i 18 cifara računa.")
                        .arg(shown));
        // The IBAN's check is the model 97 check of its control digits followed by the account
        // and the country's letters as numbers (R = 27, S = 28).
        if (!IsValidModel97(compact.mid(2, 2) + compact.mid(4) + QStringLiteral("2728")))
            failure(QString::fromUtf8("IBAN „%1“ nema ispravne kontrolne cifre.").arg(shown));
        national = compact.mid(4);
    }
    const AccountResult account = FormatAccount(national);
    if (!account.ok)
        failure(account.message);
    return account.account;
}

// "(mod97) 38-2026000123", "mod 97 38-2026000123", "(97) …": a model written as one. A bare
// "97 …" or "00 …" counts too; any other bare number may as well be the reference itself.
void ReadPaymentId(const QString& text, EInvoice& invoice)
{
    if (text.isEmpty())
        return;
    static const QRegularExpression form(
        QStringLiteral(R"(^(\()?\s*(mod)?\s*(\d\d)(?!\d)\s*(\))?\s*(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(text);
    bool isModel = match.hasMatch();
    if (isModel) {
        const bool open = match.capturedLength(1) > 0;
        const bool close = match.capturedLength(4) > 0;
        const bool marked = match.capturedLength(2) > 0;
        const QString model = match.captured(3);
        if (open != close)
            isModel = false;
        else if (!open && !marked)
            // A bare model needs a blank after it: "97382026000123" is a number, not a model.
            isModel = (model == QLatin1String("97") || model == QLatin1String("00")) &&
                      match.capturedStart(5) > match.capturedEnd(3);
    }
    if (!isModel) {
        invoice.paymentText = text;
        return;
    }
    const QString model = match.captured(3);
    const QString reference = match.captured(5).trimmed();
    const QString message = ExportModelReferenceMessage(model, reference, ReferenceSide::Recipient);
    if (!message.isEmpty())
        Refuse(message);
    invoice.model = model.toLongLong();
    invoice.reference = reference;
}

// ISO 7064 MOD 11,10 over the first eight digits gives the ninth.
bool IsValidPib(const QString& pib)
{
    if (pib.size() != 9 || !IsAsciiDigits(pib))
        return false;
    int product = 10;
    for (int i = 0; i < 8; ++i) {
        int sum = (pib[i].unicode() - u'0' + product) % 10;
        if (sum == 0)
            sum = 10;
        product = sum * 2 % 11;
    }
    return (11 - product) % 10 == pib[8].unicode() - u'0';
}

// A tax number or registry number the party does not state correctly is left out: the order
// does not need it, and a wrong one must not find another client.
EInvoiceParty MakeParty(const RawParty& raw)
{
    EInvoiceParty party;
    party.name = Trimmed(raw.name.text).simplified();
    if (party.name.isEmpty())
        party.name = Trimmed(raw.registrationName.text).simplified();
    party.street = Trimmed(raw.street.text).simplified();
    party.postalCode = Trimmed(raw.postalCode.text).simplified();
    party.city = Trimmed(raw.city.text).simplified();
    const QString endpointPib = Trimmed(raw.endpointPib.text);
    QString taxPib = Trimmed(raw.taxCompanyId.text);
    if (taxPib.startsWith(QLatin1String("RS")))
        taxPib = taxPib.mid(2);
    if (IsValidPib(endpointPib))
        party.pib = endpointPib;
    else if (IsValidPib(taxPib))
        party.pib = taxPib;
    const QString registry = Trimmed(raw.legalCompanyId.text);
    if (registry.size() == 8 && IsAsciiDigits(registry))
        party.registryNumber = registry;
    return party;
}

EInvoice MakeInvoice(const InvoiceHandler& read)
{
    if (Trimmed(read.typeCode.text) == QLatin1String("381"))
        Refuse(kCreditNote);
    EInvoice invoice;
    invoice.number = Trimmed(read.number.text);
    if (invoice.number.isEmpty())
        Refuse("Faktura nema broj.");
    invoice.issueDate = RequiredDate(read.issueDate, "Faktura nema datum izdavanja.",
                                     "Datum izdavanja fakture „%1“ nije ispravan datum.");

    const QString documentCurrency = Trimmed(read.documentCurrency.text);
    if (!documentCurrency.isEmpty())
        CheckCurrency(documentCurrency);
    const QString amountText = Trimmed(read.payable.text);
    if (!read.payable.seen)
        Refuse("Faktura nema iznos za plaćanje.");
    const QString amountCurrency = read.payableCurrency.trimmed();
    if (amountCurrency.isEmpty() && documentCurrency.isEmpty())
        Refuse("Faktura ne navodi valutu iznosa za plaćanje.");
    if (!amountCurrency.isEmpty())
        CheckCurrency(amountCurrency);
    const std::optional<Money> amount = ExactAmount(amountText);
    if (!amount)
        Refuse(QString::fromUtf8("Iznos za plaćanje „%1“ nije ispravan iznos.")
                   .arg(Quotable(amountText, 40)));
    if (*amount == Money())
        Refuse("Po fakturi nema ništa za plaćanje (iznos za plaćanje je 0,00).");
    invoice.payable = *amount;

    const std::optional<RawPaymentMeans>& means =
        read.creditTransfer ? read.creditTransfer : read.firstWithAccount;
    if (!means)
        Refuse("Faktura ne sadrži račun primaoca plaćanja.");
    invoice.recipientAccount = PayeeAccount(Trimmed(means->account.text));
    ReadPaymentId(Trimmed(means->paymentId.text), invoice);

    const Field& due = read.dueDate.seen ? read.dueDate : means->dueDate;
    if (!Trimmed(due.text).isEmpty())
        invoice.dueDate = RequiredDate(due, "", "Datum dospeća fakture „%1“ nije ispravan datum.");

    invoice.supplier = MakeParty(read.supplier);
    invoice.buyer = MakeParty(read.buyer);
    invoice.payee = read.payeePresent ? MakeParty(read.payee) : invoice.supplier;
    return invoice;
}

EInvoiceResult Refused(const QString& source, const QString& message)
{
    return EInvoiceResult{source, std::nullopt, message};
}

EInvoiceResult ReadSource(const QString& source, QIODevice& device)
{
    try {
        return EInvoiceResult{source, EInvoiceReader::Read(device), QString()};
    } catch (const ZornikError& error) {
        return Refused(source, error.message());
    }
}

QString TooLarge()
{
    return QString::fromUtf8("Datoteka je veća od %1 MB; elektronska faktura nije tolika.")
        .arg(EInvoiceReader::kMaxFileSize / (1024 * 1024));
}

bool IsXmlName(const QString& name)
{
    return name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

void ReadFile(const QString& path, std::vector<EInvoiceResult>& results)
{
    const QFileInfo info(path);
    if (info.size() > EInvoiceReader::kMaxFileSize) {
        results.push_back(Refused(path, TooLarge()));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        results.push_back(Refused(path, QString::fromUtf8("Datoteka se ne može otvoriti.")));
        return;
    }
    results.push_back(ReadSource(path, file));
}

void ReadFolder(const QString& path, std::vector<EInvoiceResult>& results)
{
    const QFileInfoList files =
        QDir(path).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        results.push_back(
            Refused(path, QString::fromUtf8("Folder ne sadrži nijednu XML datoteku.")));
    for (const QFileInfo& file : files)
        ReadFile(file.filePath(), results);
}

// The .xml members in name order; anything else an archive holds (a PDF copy, a note) is
// passed over without a word.
void ReadArchive(const QString& path, std::vector<EInvoiceResult>& results)
{
    try {
        const ZipArchive archive(path, QStringLiteral("Arhiva nije ispravna ZIP datoteka."));
        std::vector<ZipArchive::Member> members = archive.Members();
        std::erase_if(members, [](const ZipArchive::Member& m) { return !IsXmlName(m.name); });
        std::sort(members.begin(), members.end(),
                  [](const ZipArchive::Member& a, const ZipArchive::Member& b) {
                      return a.name < b.name;
                  });
        if (members.empty())
            results.push_back(
                Refused(path, QString::fromUtf8("Arhiva ne sadrži nijednu XML datoteku.")));
        for (const ZipArchive::Member& member : members) {
            // The archive's path as given, like a file's, and the member's path inside it.
            const QString source = path + u'/' + member.name;
            if (member.size > EInvoiceReader::kMaxFileSize) {
                results.push_back(Refused(source, TooLarge()));
                continue;
            }
            try {
                const std::unique_ptr<QIODevice> device = archive.Open(member.name);
                if (!device)
                    archive.Fail();
                results.push_back(ReadSource(source, *device));
            } catch (const ZornikError& error) {
                results.push_back(Refused(source, error.message()));
            }
        }
    } catch (const ZornikError& error) {
        results.push_back(Refused(path, error.message()));
    }
}

} // namespace

EInvoice EInvoiceReader::Read(QIODevice& device)
{
    if (!device.isSequential() && device.size() > kMaxFileSize)
        Refuse(TooLarge());
    InvoiceHandler handler;
    if (!XmlParser::Parse(device, handler, XmlParser::ElementNames::Qualified))
        Refuse("Datoteka nije ispravan XML (oštećena je, nepotpuna ili sadrži DTD).");
    if (!handler.invoiceRead)
        Refuse(kNotInvoice);
    return MakeInvoice(handler);
}

std::vector<EInvoiceResult> EInvoiceReader::ReadAll(const QStringList& paths)
{
    std::vector<EInvoiceResult> results;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            results.push_back(Refused(path, QStringLiteral("Datoteka ne postoji.")));
        else if (info.isDir())
            ReadFolder(path, results);
        else if (path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
            ReadArchive(path, results);
        else
            ReadFile(path, results);
    }
    return results;
}
