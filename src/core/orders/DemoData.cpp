/*
 * Invents clients and orders and inserts them through two prepared statements. FillDemoData first
 * builds a pool of parties in memory, then opens a savepoint, stores the leading parties as
 * clients and draws payer and recipient of each order from the whole pool. Every random choice
 * comes from one Generator passed along by reference, so the order of the draws is part of the
 * result: adding, dropping or moving a draw changes all the data after it.
 */
#include "core/orders/DemoData.h"

#include "core/data/Database.h"
#include "core/data/StoredDate.h"
#include "core/domain/OrderColumns.h"
#include "core/domain/OrderKindStatus.h"
#include "core/orders/ThreeLineText.h"
#include "core/registers/PaymentCodes.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <random>

namespace {

// A town and its postal code, taken together so that an address never pairs a town with another
// town's code.
struct Place {
    const char* name;
    int ptt;
};

// Used for addresses and also, by name alone, as the middle word of company names.
const Place kPlaces[] = {
    {"Beograd", 11000},  {"Novi Sad", 21000},  {"Niš", 18000},       {"Kragujevac", 34000},
    {"Subotica", 24000}, {"Čačak", 32000},     {"Šabac", 15000},     {"Zrenjanin", 23000},
    {"Pančevo", 26000},  {"Kraljevo", 36000},  {"Smederevo", 11300}, {"Valjevo", 14000},
    {"Užice", 31000},    {"Leskovac", 16000},  {"Vranje", 17500},    {"Sombor", 25000},
    {"Zaječar", 19000},  {"Požarevac", 12000}, {"Jagodina", 35000},  {"Kruševac", 37000},
};

const char* const kFirstNames[] = {"Marko",    "Jelena", "Nikola", "Milica",  "Stefan",  "Ana",
                                   "Đorđe",    "Ivana",  "Miloš",  "Dragana", "Nemanja", "Snežana",
                                   "Vladimir", "Tijana", "Dušan",  "Jovana",  "Željko",  "Branka"};
const char* const kSurnames[] = {"Petrović",   "Jovanović", "Nikolić",   "Marković", "Đorđević",
                                 "Stojanović", "Ilić",      "Stanković", "Pavlović", "Milošević",
                                 "Popović",    "Živković",  "Todorović", "Kostić",   "Savić",
                                 "Ćirić",      "Lukić",     "Šarić"};
const char* const kCompanyWords[] = {"Mlekara",       "Pekara",    "Elektro",   "Građevinar",
                                     "Agro",          "Trgovina",  "Transport", "Štamparija",
                                     "Voćar",         "Metal",     "Drvo",      "Auto centar",
                                     "Knjigovodstvo", "Izgradnja", "Čistoća"};
const char* const kCompanyForms[] = {"d.o.o.", "a.d.", "PR", "doo"};
const char* const kStreets[] = {"Bulevar oslobođenja",
                                "Kneza Miloša",
                                "Njegoševa",
                                "Cara Dušana",
                                "Vojvode Stepe",
                                "Kralja Petra I",
                                "Nemanjina",
                                "Železnička",
                                "Šumadijska",
                                "Žarka Zrenjanina",
                                "Bulevar kralja Aleksandra",
                                "Jug Bogdanova",
                                "Svetog Save",
                                "Partizanska",
                                "Čika Ljubina"};
// Bank codes of the Serbian payment system.
const int kBanks[] = {105, 115, 145, 160, 170, 190, 200, 205, 220, 250,
                      265, 275, 285, 310, 325, 330, 340, 355, 370, 380};
const char* const kPurposes[] = {
    "Plaćanje po računu", "Uplata po ugovoru",   "Avans za robu",     "Zakup poslovnog prostora",
    "Komunalne usluge",   "Usluge prevoza",      "Održavanje opreme", "Porez na imovinu",
    "Članarina",          "Isporuka materijala", "Servis vozila",     "Struja i grejanje"};

// One made-up person or company. The same party can be stored as a client and appear in orders as
// payer or recipient, with the same account each time.
struct Party {
    QString naziv;
    QString adresa;
    QString mesto;
    int ptt = 0;
    QString account; // display form
};

// Takes the remainder digit by digit, because an account of 16 digits and more does not fit an
// int. The running value stays at or below 96 * 10 + 9 = 969. The text must hold only the digits 0
// to 9; an empty text gives 0.
int Mod97(const QString& digits)
{
    int r = 0;
    for (const QChar ch : digits)
        r = (r * 10 + (ch.unicode() - '0')) % 97;
    return r;
}

class Generator {
public:
    explicit Generator(quint32 randomStart) : random_(randomStart) {}

    // Both bounds are included, and low must not exceed high.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // Draws 1 to 100, so 0 is never true and 100 is always true.
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // N is deduced from the array itself, so a table can grow without a change here; the last
    // index is N - 1 because Int includes its upper bound.
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N])
    {
        return items[Int(0, static_cast<int>(N) - 1)];
    }

    QString Digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + Int(0, 9));
        return text;
    }

    // A valid account in its display form: bank, partija of 13 digits, control digits.
    QString Account()
    {
        // The bank codes have three digits, which with 13 and 2 more makes an account of 18
        // digits.
        const QString bank = QString::number(Pick(kBanks));
        // Between 4 and 13 random digits, filled with zeros on the left to 13.
        const QString partija = QStringLiteral("%1").arg(Digits(Int(4, 13)), 13, QLatin1Char('0'));
        // Chosen so that the whole number leaves remainder 1 when divided by 97. Bank 105 with
        // partija 0000000001234 leaves 93; 9300 % 97 is 85, and 98 - 85 gives control 13. The
        // result lies between 2 and 98, hence the padding to two digits below.
        const int control = 98 - (Mod97(bank + partija) * 100) % 97;
        return bank + QLatin1Char('-') + partija + QLatin1Char('-') +
               QStringLiteral("%1").arg(control, 2, 10, QLatin1Char('0'));
    }

    // A model 97 reference: two control digits, then the reference digits, in groups.
    QString Model97Reference()
    {
        const QString body = Digits(Int(6, 14));
        // The two zeros hold the place of the control digits. For body 123456, 12345600 leaves 22
        // and the control is 98 - 22 = 76, giving 76-123456 or 76123456.
        const int control = 98 - Mod97(body + QStringLiteral("00"));
        const QString digits = QStringLiteral("%1").arg(control, 2, 10, QLatin1Char('0'));
        return Chance(50) ? digits + QLatin1Char('-') + body : digits + body;
    }

    Party MakeParty()
    {
        // The town of the address. A company name draws its own town below, so a firm named after
        // one town may have its address in another.
        const Place& place = Pick(kPlaces);
        Party party;
        // About 60 in 100 parties are companies; the others are persons, written surname first in
        // capitals.
        if (Chance(60)) {
            party.naziv = QString::fromUtf8(Pick(kCompanyWords)) + QLatin1Char(' ') +
                          QString::fromUtf8(Pick(kPlaces).name) + QLatin1Char(' ') +
                          QString::fromUtf8(Pick(kCompanyForms));
        } else {
            party.naziv = QString::fromUtf8(Pick(kSurnames)).toUpper() + QLatin1Char(' ') +
                          QString::fromUtf8(Pick(kFirstNames)).toUpper();
        }
        party.adresa =
            QString::fromUtf8(Pick(kStreets)) + QLatin1Char(' ') + QString::number(Int(1, 180));
        party.mesto = QString::fromUtf8(place.name);
        party.ptt = place.ptt;
        party.account = Account();
        return party;
    }

private:
    // The state behind every draw; each call to Int advances it.
    std::mt19937 random_;
};

QString PostalPlace(const Party& party)
{
    // The negative width aligns the code to the left and fills it with blanks to five characters;
    // the codes in kPlaces already have five digits.
    return QStringLiteral("%1 %2").arg(QString::number(party.ptt), -5).arg(party.mesto);
}

// One of three values: the first with firstPercent, the second with secondPercent.
template <typename Value>
int Weighted(Generator& gen, const std::array<Value, 3>& values, int firstPercent,
             int secondPercent)
{
    // With 70 and 20, rolls 1 to 70 give the first value, 71 to 90 the second and 91 to 100 the
    // third. The third share is whatever the two percentages leave of 100.
    const int roll = gen.Int(1, 100);
    return StoredValue(roll <= firstPercent                   ? values[0]
                       : roll <= firstPercent + secondPercent ? values[1]
                                                              : values[2]);
}

// Stores the first count parties, so count must not exceed the size of the list; FillDemoData
// ensures this by making the pool at least as large as the number of clients.
void AddClients(Database& db, const QList<Party>& parties, int count)
{
    Statement insert = db.Prepare(
        QStringLiteral("INSERT INTO komitenti (naziv, mesto, adresa, br_rn, id_rn, lista_rn, ptt) "
                       "VALUES (:naziv, :mesto, :adresa, :br_rn, 0, :lista_rn, :ptt)"));
    // One statement serves all rows, with every parameter bound anew on each pass.
    for (int i = 0; i < count; ++i) {
        const Party& party = parties[i];
        insert.Bind(":naziv", party.naziv)
            .Bind(":mesto", party.mesto)
            .Bind(":adresa", party.adresa)
            .Bind(":br_rn", party.account)
            .Bind(":lista_rn", party.account + QStringLiteral("\r\n"))
            .Bind(":ptt", party.ptt);
        insert.Execute();
    }
}

// The order's date in one of the three stored forms, or NULL.
void BindDemoDate(Statement& insert, Generator& gen, const QDate& first, int days, bool allDated)
{
    // allDated fixes the roll at 1, which leads to the Julian day branch, and draws nothing. The
    // same randomStart therefore gives other orders with allDated than without it.
    const int roll = allDated ? 1 : gen.Int(1, 100);
    // Of 100 rolls, 1 to 80 store a Julian day, 81 to 88 a shifted day number, 89 to 95 ISO text
    // and 96 to 100 NULL.
    if (roll > 95) {
        insert.BindNull(":datum");
        return;
    }
    // days reaches from 1 January to today, so no date lies in the future; on 1 January itself it
    // is 0 and every date is that day.
    const QDate date = first.addDays(gen.Int(0, days));
    const double julian = StoredDate::ToJulianDay(QDateTime(date, QTime(0, 0)));
    if (roll <= 80)
        insert.Bind(":datum", julian);
    else if (roll <= 88)
        insert.Bind(":datum", julian - 2415018.5);
    else
        insert.Bind(":datum", date.toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace

DemoDataResult FillDemoData(Database& db, const DemoDataRequest& request)
{
    // Checked before anything is generated or written.
    if (request.clients < 0 || request.orders < 0)
        throw ZornikError(QStringLiteral("Broj komitenata i naloga ne može biti negativan."));
    Generator gen(request.randomStart);
    QList<Party> parties;
    // At least 60 parties, so that orders have varied payers and recipients even when few or no
    // clients are asked for. With 10 clients, the other 50 parties appear in orders but are not
    // stored in komitenti.
    const int partyCount = std::max(request.clients, 60);
    parties.reserve(partyCount);
    for (int i = 0; i < partyCount; ++i)
        parties.append(gen.MakeParty());

    const QDate today = QDate::currentDate();
    const QDate first(today.year(), 1, 1);
    const int days = static_cast<int>(first.daysTo(today));

    Savepoint savepoint(db, QStringLiteral("DemoPodaci"));
    DemoDataResult result;
    result.paymentCodes = PaymentCodes::AddStandardCodes(db);
    AddClients(db, parties, request.clients);
    result.clients = request.clients;

    // Names and Parameters get the same roles, so columns and values line up. The three fields
    // given as literals have no parameter; the loop must bind all the others.
    Statement insert = db.Prepare(
        QStringLiteral("INSERT INTO nalozi (%1) VALUES (%2)")
            .arg(OrderColumns::Names(kOrderDataRoles),
                 OrderColumns::Parameters(kOrderDataRoles,
                                          {{OrderField::ValueDate, QStringLiteral("NULL")},
                                           {OrderField::Deleted, QStringLiteral("0")},
                                           {OrderField::Template, QStringLiteral("NULL")}})));
    for (int i = 0; i < request.orders; ++i) {
        // value_or evaluates its argument even when the request gives a kind or status, so these
        // rolls are drawn in either case.
        const qint64 kind = request.kindId.value_or(Weighted(gen, kOrderKinds, 70, 20));
        const qint64 status = request.statusId.value_or(Weighted(gen, kOrderStatuses, 60, 25));
        // Two independent draws, so now and then a party pays itself.
        const Party& payer = parties[gen.Int(0, partyCount - 1)];
        const Party& recipient = parties[gen.Int(0, partyCount - 1)];
        const bool model97 = gen.Chance(40);
        // About 40 orders in 100 carry a model 97 reference, 30 a plain one such as 125/2024, and
        // 30 none.
        const QString reference =
            model97          ? gen.Model97Reference()
            : gen.Chance(50) ? QStringLiteral("%1/%2").arg(gen.Int(1, 999)).arg(today.year())
                             : QString();
        const QString purpose = QString::fromUtf8(gen.Pick(kPurposes));
        const QString detail = QStringLiteral("br. %1/%2").arg(gen.Int(1, 4999)).arg(today.year());

        // The amount is drawn in hundredths, from 1.00 to 500,000.00. The kind is tested before
        // the EUR roll, so slips are always in RSD and use up no draw for the currency.
        insert.Bind(":id_vrste", kind)
            .Bind(":platilac", ThreeLineText::Join(payer.naziv, payer.adresa, PostalPlace(payer)))
            .Bind(":primalac",
                  ThreeLineText::Join(recipient.naziv, recipient.adresa, PostalPlace(recipient)))
            .Bind(":opis", ThreeLineText::Join(purpose, detail, QString()))
            .Bind(":valuta", kind != StoredValue(OrderKind::Slip) && gen.Chance(3)
                                 ? QStringLiteral("EUR")
                                 : QStringLiteral("RSD"))
            .Bind(":iznos", gen.Int(100, 50'000'000) / 100.0)
            .Bind(":mesto", payer.mesto)
            .Bind(":hitno", gen.Chance(5))
            .Bind(":id_statusa", status);
        BindDemoDate(insert, gen, first, days, request.allDated);
        // Both branches bind the same seven parameters, so the reused statement carries nothing
        // over from the previous order.
        if (kind == StoredValue(OrderKind::Slip)) {
            // A payment slip: the recipient's account and the credit reference in the first pair.
            insert.Bind(":sif_pl", gen.Chance(50) ? 189 : 153)
                .Bind(":mod_1", model97 ? 97 : 0)
                .Bind(":poz_1", reference)
                .Bind(":rn_pl", recipient.account)
                .BindNull(":mod_2")
                .BindNull(":poz_2")
                .BindNull(":rn_pr");
        } else {
            // 221 stands three times among nine entries, so a third of these orders get it.
            static const int transferCodes[] = {221, 221, 221, 220, 240, 253, 254, 289, 290};
            insert.Bind(":sif_pl", gen.Pick(transferCodes))
                .Bind(":mod_1", 0)
                .Bind(":poz_1", QString())
                .Bind(":rn_pl", payer.account)
                .Bind(":mod_2", model97 ? 97 : 0)
                .Bind(":poz_2", reference)
                .Bind(":rn_pr", recipient.account);
        }
        insert.Execute();
    }
    result.orders = request.orders;
    savepoint.Commit();
    return result;
}
