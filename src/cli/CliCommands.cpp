// The command table of zornik-cli: what each command does, its options and an example. The help,
// the man page and the bash completion are all made from it.
#include "cli/Cli.h"
#include "cli/OrdersFilterArgs.h"
#include "core/export/ExportFormats.h"

namespace {

// Turns a UTF-8 literal into a QString, which keeps the Serbian letters of the help texts intact.
// Each call makes a new string; for the table that happens once, since CliCommands builds it a
// single time.
QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The --out option, with the description left to each command because the kind of file differs.
// The placeholder has to stay exactly "DATOTEKA": IsFileValue compares it, and that is how the
// completion knows to offer files while the choices are empty. The synopsis texts spell --out by
// hand, so another name here means changing them as well.
CliOption Out(const char* description)
{
    return {{QStringLiteral("out")}, QStringLiteral("DATOTEKA"), T(description), {}};
}

// The number of a single order, for commands that work on one order at a time. The table only says
// that a value follows: CliArgs keeps it as text and accepts a command line without --id, so the
// command itself must check that it was given and is a valid number.
CliOption Id()
{
    return {{QStringLiteral("id")}, QStringLiteral("BROJ"), T("Broj naloga."), {}};
}

// Shared by both Excel imports, so that they describe the sheet in the same words. "LIST" is not a
// file placeholder and there are no choices, so the entry gives the completion nothing to offer;
// the sheet names are known only once the workbook is read.
CliOption SheetOption()
{
    return {{QStringLiteral("sheet")},
            QStringLiteral("LIST"),
            T("Radni list koji se čita: njegov naziv ili redni broj među vidljivim listovima "
              "(od 1)."),
            {}};
}

// The empty value name makes this a flag. In "--skip-hidden nalozi.xlsx" the parser therefore
// leaves the file name as the positional argument; with a value name it would swallow the file as
// the option's value, and the import would be refused for want of a file. Has answers for a flag,
// while Value returns nothing.
CliOption SkipHiddenOption()
{
    return {{QStringLiteral("skip-hidden")},
            {},
            T("Izostavlja skrivene redove (sakrivene ručno ili filterom)."),
            {}};
}

// Used by the lists of clients and payment codes, whose synopsis texts both write it as [--search
// TEKST]. Any text is accepted at this level, an empty one included.
CliOption ListSearch()
{
    return {{QStringLiteral("search")},
            QStringLiteral("TEKST"),
            T("Samo redovi koji sadrže tekst, kao polje za pretragu liste."),
            {}};
}

// The default in the description is words only: the table has no field for it. Without --limit,
// CliArgs::Value returns nothing and the command has to apply the default itself. "--limit -1"
// needs no special care, because Qt's parser takes the argument after a long option with a value
// as that value, even when it starts with a dash.
CliOption ListLimit()
{
    return {{QStringLiteral("limit")},
            QStringLiteral("N"),
            T("Najviše N redova; -1 bez ograničenja (podrazumevano)."),
            {}};
}

// Builds the option from the list of bank formats, so a format added there appears in the help and
// in the completion without a change here. The description and the choices come from one loop and
// cannot drift apart.
CliOption Format()
{
    QStringList choices;
    QString names;
    for (const Export::BankFormatInfo& info : Export::kBankFormats) {
        choices << info.name.toString();
        // The separator goes before each entry except the first, which is recognised by names
        // still being empty. Two formats numbered 1 and 2 and named a and b give "1 a" after the
        // first pass and "1 a, 2 b" after the second; the full stop is added below.
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) +
                 QString::number(info.Number()) + QLatin1Char(' ') + info.name.toString();
    }
    // The description shows both number and name, but the choices hold the names alone, so that is
    // what the completion offers. CliArgs does not compare a value with the choices: an unknown
    // format passes Parse and is left to the command.
    return {{QStringLiteral("format")},
            QStringLiteral("FORMAT"),
            T("Format banke, brojem ili imenom: ") + names + QLatin1Char('.'),
            choices};
}

// Builds the whole table; the order of the entries is the order in which the help lists the
// commands. The synopsis is written by hand next to the options, and nothing compares the two, so
// a new or renamed option has to be changed in both, and in the function that asks for it by name.
// Parse enforces the known options and the number of arguments; alternatives such as --status or
// --deleted appear only in the synopsis, and the command has to check them.
QList<CliCommand> MakeCommands()
{
    // The fields are filled by position, in the order of CliCommand: name, summary, synopsis,
    // details, options, arguments, example, function, free text. An empty field in the middle
    // therefore needs its {}, as the details of "clients" do; left out, the following values would
    // move one place. The last field is given for "account" and "amount" alone, whose texts may
    // start with a dash. In an argument, the first bool means optional and the second repeated:
    // "backup" sets the first, so it runs without a target, and "einvoice-read" the second, so it
    // takes one file or more.
    return {
        {QStringLiteral("init"),
         T("Pravi novu praznu bazu od šablona baza-template.db."),
         QStringLiteral("init DATOTEKA"),
         T("Baza se pravi kao proverena kopija šablona koji se isporučuje sa programom."),
         {},
         {{QStringLiteral("DATOTEKA"), T("Nova baza.")}},
         QStringLiteral("zornik-cli init nova.db"),
         CmdInit},
        {QStringLiteral("verify"),
         T("Proverava ispravnost i strukturu datoteke baze."),
         QStringLiteral("verify DATOTEKA"),
         T("Ispisuje \"ok\" kada je baza ispravna, inače razlog i izlazi sa kodom 1."),
         {},
         {{QStringLiteral("DATOTEKA"), T("Baza koja se proverava.")}},
         QStringLiteral("zornik-cli verify baza.db"),
         CmdVerify},
        {QStringLiteral("copy"),
         T("Pravi proverenu kopiju baze."),
         QStringLiteral("copy IZVOR CILJ"),
         T("Kopija se proverava pre nego što zameni cilj; izvor i cilj moraju biti različite "
           "datoteke."),
         {},
         {{QStringLiteral("IZVOR"), T("Baza koja se kopira.")},
          {QStringLiteral("CILJ"), T("Nova kopija.")}},
         QStringLiteral("zornik-cli copy baza.db kopija.db"),
         CmdCopy},
        {QStringLiteral("backup"),
         T("Pravi proverenu rezervnu kopiju baze, kao dugme u programu."),
         QStringLiteral("backup [CILJ]"),
         T("Bez cilja kopija ide u folder rezervnih kopija pod predloženim imenom. Kopija se "
           "beleži kao poslednja rezervna kopija."),
         {},
         {{QStringLiteral("CILJ"), T("Datoteka kopije."), true}},
         QStringLiteral("zornik-cli backup\nzornik-cli --db baza.db backup kopija.db"),
         CmdBackup},
        {QStringLiteral("account"),
         T("Proverava i dopunjuje broj računa."),
         QStringLiteral("account TEKST"),
         T("Ispisuje račun sa 18 cifara i njegov prikaz sa crticama, ili razlog odbijanja."),
         {},
         {{QStringLiteral("TEKST"), T("Broj računa kako se kuca (160-12345-95).")}},
         QStringLiteral("zornik-cli account 160-12345-95"),
         CmdAccount,
         true},
        {QStringLiteral("amount"),
         T("Čita iznos kao program i ispisuje ga u obliku za izvoz."),
         QStringLiteral("amount TEKST"),
         T("Ispisuje iznos sa dve decimale i tačkom, ili razlog odbijanja."),
         {},
         {{QStringLiteral("TEKST"), T("Iznos kako se kuca (1.234,56).")}},
         QStringLiteral("zornik-cli amount 1.234,56"),
         CmdAmount,
         true},
        {QStringLiteral("list"),
         T("Ispisuje listu naloga kao kartica Nalozi, sa zbirom."),
         QStringLiteral("list --kind K (--status S | --deleted) [--no-date | --all-dates | --from "
                        "GGGG-MM-DD --to GGGG-MM-DD] [--search TEKST] [--limit N]"),
         T("Jedan red po nalogu, kolone odvojene tabulatorom, na kraju zbir po valutama."),
         OrdersFilterOptions() +
             QList<CliOption>{{{QStringLiteral("deleted")},
                               {},
                               T("Obrisani nalozi izabrane vrste, bez obzira na status (umesto "
                                 "--status)."),
                               {}}},
         {},
         QStringLiteral("zornik-cli list --kind 1 --status 1 --from 2026-01-01 --to 2026-01-31\n"
                        "zornik-cli list --kind 1 --deleted --no-date"),
         CmdList},
        {QStringLiteral("clients"),
         T("Ispisuje listu komitenata."),
         QStringLiteral("clients [--search TEKST] [--limit N]"),
         {},
         {ListSearch(), ListLimit()},
         {},
         QStringLiteral("zornik-cli clients --search beograd"),
         CmdClients},
        {QStringLiteral("codes"),
         T("Ispisuje listu šifara plaćanja."),
         QStringLiteral("codes [--search TEKST] [--limit N]"),
         {},
         {ListSearch(), ListLimit()},
         {},
         QStringLiteral("zornik-cli codes --search promet"),
         CmdCodes},
        {QStringLiteral("export"),
         T("Izvozi naloge u datoteku za e-banking program banke."),
         QStringLiteral("export --format FORMAT ") + OrderSelectionSynopsis() +
             QStringLiteral(" --out DATOTEKA | export --list-formats"),
         T("Svaki nalog se proverava pre nego što se upiše ijedan bajt; datoteka se piše "
           "cela ili nikako. --list-formats ispisuje broj, ime, vrstu datoteke i naziv iz "
           "menija svakog formata."),
         QList<CliOption>{Format()} + OrderSelectionOptions() +
             QList<CliOption>{
                 Out("Datoteka za banku."),
                 {{QStringLiteral("list-formats")}, {}, T("Ispisuje formate banaka."), {}}},
         {},
         QStringLiteral("zornik-cli export --format halcom --ids 1,2,3 --out nalozi.txt\n"
                        "zornik-cli export --list-formats"),
         CmdExport},
        {QStringLiteral("export-xls"),
         T("Snima listu naloga kao Excel 97-2003 radnu svesku."),
         QStringLiteral("export-xls ") + OrdersFilterSynopsis() + QStringLiteral(" --out DATOTEKA"),
         {},
         OrdersFilterOptions() + QList<CliOption>{Out("Radna sveska (.xls).")},
         {},
         QStringLiteral("zornik-cli export-xls --kind 1 --status 1 --all-dates --out nalozi.xls"),
         CmdExportXls},
        {QStringLiteral("envelopes"),
         T("Piše datoteku podataka za štampu koverata (Bralik app)."),
         QStringLiteral("envelopes ") + OrderSelectionSynopsis() +
             QStringLiteral(" --out DATOTEKA [--party platilac|primalac]"),
         T("Bez --party odlučuje podešavanje programa."),
         OrderSelectionOptions() +
             QList<CliOption>{Out("Datoteka podataka (.dat)."),
                              {{QStringLiteral("party")},
                               QStringLiteral("STRANA"),
                               T("Čija adresa ide na kovertu: platilac ili primalac."),
                               {QStringLiteral("platilac"), QStringLiteral("primalac")}}},
         {},
         QStringLiteral("zornik-cli envelopes --ids 1,2 --party primalac --out koverte.dat"),
         CmdEnvelopes},
        {QStringLiteral("import-orders"),
         T("Uvozi naloge iz Excel radne sveske, posle rezervne kopije."),
         QStringLiteral("import-orders --kind 1|2|3 [--sheet LIST] [--skip-hidden] DATOTEKA"),
         T("Uvoz je sve ili ništa; kada rezervna kopija ne uspe, ništa se ne uvozi. Bez --sheet "
           "čita se prvi vidljivi radni list sa podacima; ispisuje se koji je list pročitan i "
           "koliko je bilo skrivenih redova."),
         {{{QStringLiteral("kind")},
           QStringLiteral("K"),
           T("Vrsta uvezenih naloga: 1 nalog za prenos, 2 nalog za uplatu, 3 nalog za naplatu."),
           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
          SheetOption(),
          SkipHiddenOption()},
         {{QStringLiteral("DATOTEKA"), T("Radna sveska (.xls ili .xlsx).")}},
         QStringLiteral("zornik-cli import-orders --kind 1 nalozi.xlsx\n"
                        "zornik-cli import-orders --kind 1 --sheet Nalozi --skip-hidden "
                        "nalozi.xlsx"),
         CmdImportOrders},
        {QStringLiteral("import-clients"),
         T("Uvozi komitente iz Excel radne sveske, posle rezervne kopije."),
         QStringLiteral("import-clients [--sheet LIST] [--skip-hidden] DATOTEKA"),
         T("Uvoz je sve ili ništa; kada rezervna kopija ne uspe, ništa se ne uvozi. Bez --sheet "
           "čita se prvi vidljivi radni list sa podacima."),
         {SheetOption(), SkipHiddenOption()},
         {{QStringLiteral("DATOTEKA"), T("Radna sveska (.xls ili .xlsx).")}},
         QStringLiteral("zornik-cli import-clients komitenti.xls"),
         CmdImportClients},
        {QStringLiteral("qr"),
         T("Ispisuje NBS IPS QR sadržaj naloga i po želji snima QR sliku."),
         QStringLiteral("qr --id BROJ [--png DATOTEKA]"),
         T("Samo za dinarski nalog za prenos i nalog za uplatu."),
         {Id(), {{QStringLiteral("png")}, QStringLiteral("DATOTEKA"), T("QR slika (PNG)."), {}}},
         {},
         QStringLiteral("zornik-cli qr --id 12 --png qr.png"),
         CmdQr},
        {QStringLiteral("qr-read"),
         T("Čita NBS IPS QR kod sa slike ili iz PDF-a i ispisuje ga ili upisuje kao nalog."),
         QStringLiteral("qr-read DATOTEKA [--kind 1|2|3]"),
         T("Slika je PNG ili JPEG; PDF se čita strana po strana (najviše 50 strana i 30 s). "
           "Bez --kind ispisuje polja svakog pronađenog koda, jedno polje u redu, a svaku "
           "nepročitanu stranu i svaki odbijeni kod sa razlogom na izlazu za greške. Sa --kind "
           "upisuje svaki kod kao nalog te vrste u pripremi, sa platiocem iz podešavanja "
           "\"Moja firma\" (ili prvim komitentom), i ispisuje brojeve novih naloga; kada bilo "
           "koja strana ili kod nije pročitan, ne upisuje ništa i navodi ih."),
         {{{QStringLiteral("kind")},
           QStringLiteral("VRSTA"),
           T("Vrsta naloga: 1 nalog za prenos, 2 nalog za uplatu, 3 treća vrsta."),
           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}}},
         {{QStringLiteral("DATOTEKA"), T("Slika (PNG, JPEG) ili PDF sa QR kodom."), false}},
         QStringLiteral("zornik-cli qr-read racun.pdf\nzornik-cli qr-read uplatnica.png --kind 2"),
         CmdQrRead},
        {QStringLiteral("einvoice-read"),
         T("Čita primljene e-fakture i ispisuje ih kao predloge naloga za prenos ili ih upisuje."),
         QStringLiteral("einvoice-read DATOTEKA... [--kind 1 [--allow-duplicates]]"),
         T("Čita XML e-fakture, svaku .xml datoteku foldera i svaku .xml datoteku ZIP arhive. "
           "Platilac je komitent čiji PIB faktura navodi kao kupca (inače \"Moja firma\" ili prvi "
           "komitent), "
           "šifra plaćanja je ona iz podešavanja za e-fakture. Bez --kind ispisuje predlog "
           "svake fakture, jedno polje u redu, sa praznim redom između faktura; stanje je "
           "spremno, upozorenje ili odbijeno, a napomene kažu zašto. Kada je bilo koja datoteka "
           "odbijena, razlog ide i na izlaz za greške i izlazni kod je 1. Sa --kind 1 upisuje "
           "sve naloge u pripremi odjednom i ispisuje njihove brojeve, a napomene na izlaz za "
           "greške; odbijena datoteka ili faktura koja je možda već plaćena (već na nalogu, "
           "mogući dupli nalog, dva puta u spisku) zaustavlja upis svih."),
         {{{QStringLiteral("kind")},
           QStringLiteral("VRSTA"),
           T("Upisuje naloge ove vrste; samo 1, nalog za prenos."),
           {QStringLiteral("1")}},
          {{QStringLiteral("allow-duplicates")},
           {},
           T("Upisuje i fakture koje su možda već plaćene."),
           {}}},
         {{QStringLiteral("DATOTEKA..."),
           T("E-faktura (.xml), folder ili ZIP arhiva sa e-fakturama."), false, true}},
         QStringLiteral("zornik-cli einvoice-read fakture.zip\n"
                        "zornik-cli einvoice-read faktura-12.xml faktura-13.xml --kind 1"),
         CmdEInvoiceRead},
        {QStringLiteral("print-matrix"),
         T("Snima bajtove koje bi matrični štampač dobio za jedan nalog."),
         QStringLiteral("print-matrix --id BROJ [--copies 1-999] [--cyrillic] "
                        "(--out DATOTEKA | --printer ŠTAMPAČ)"),
         {},
         {Id(),
          {{QStringLiteral("copies")},
           QStringLiteral("N"),
           T("Broj primeraka, od 1 do 999 (podrazumevano 1)."),
           {}},
          {{QStringLiteral("cyrillic")}, {}, T("Slova ćirilicom (kodna strana 855)."), {}},
          Out("Datoteka sa bajtovima za štampač."),
          {{QStringLiteral("printer")},
           QStringLiteral("ŠTAMPAČ"),
           T("Umesto datoteke, bajtovi idu kao jedan posao na štampač tog imena."),
           {}}},
         {},
         QStringLiteral("zornik-cli print-matrix --id 12 --copies 2 --out nalog.prn\n"
                        "zornik-cli print-matrix --id 12 --printer \"Epson LX-350\""),
         CmdPrintMatrix},
        {QStringLiteral("print-pdf"),
         T("Snima laserske naloge ili stranu za kalibraciju kao PDF."),
         QStringLiteral("print-pdf (") + OrderSelectionSynopsis() +
             QStringLiteral(" [--qr] | --calibration [--kind 1|2]) --out DATOTEKA"),
         T("Papir, pomeraji i QR kod se uzimaju iz podešavanja programa. Upozorenja pregleda "
           "(nalog van papira, odsečen tekst) idu na standardni izlaz za greške."),
         OrderSelectionOptions() +
             QList<CliOption>{
                 {{QStringLiteral("qr")}, {}, T("Svaki nalog sa NBS IPS QR kodom."), {}},
                 {{QStringLiteral("calibration")},
                  {},
                  T("Strana za kalibraciju umesto naloga; --kind bira obrazac (1 ili 2)."),
                  {}},
                 Out("PDF datoteka.")},
         {},
         QStringLiteral("zornik-cli print-pdf --ids 1,2 --qr --out nalozi.pdf\n"
                        "zornik-cli print-pdf --calibration --kind 2 --out kalibracija.pdf"),
         CmdPrintPdf},
        {QStringLiteral("status"),
         T("Menja status izabranih naloga."),
         QStringLiteral("status (--ids LISTA | --ids-file DATOTEKA) --to STATUS"),
         T("Sve ili ništa: kada jedan nalog ne može da se izmeni, nijedan se ne menja."),
         IdListOptions() +
             QList<CliOption>{{{QStringLiteral("to")},
                               QStringLiteral("STATUS"),
                               T("Novi status: 1 u pripremi, 2 u banci, 3 realizovano."),
                               {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}}},
         {},
         QStringLiteral("zornik-cli status --ids 1,2 --to 2"),
         CmdStatus},
        {QStringLiteral("restore"),
         T("Vraća obrisane naloge u status koji su imali pre brisanja."),
         QStringLiteral("restore --ids LISTA"),
         T("Nalozi obrisani pre nego što je program pamtio status vraćaju se u pripremu. Nalozi "
           "koji nisu obrisani ostaju kakvi jesu."),
         {{{QStringLiteral("ids")},
           QStringLiteral("LISTA"),
           T("Brojevi naloga odvojeni zarezom (1,5,7)."),
           {}}},
         {},
         QStringLiteral("zornik-cli restore --ids 4,9"),
         CmdRestore},
        {QStringLiteral("duplicates"),
         T("Ispisuje grupe mogućih duplih naloga."),
         QStringLiteral("duplicates"),
         T("Nalozi koji nisu obrisani, sa istim računom primaoca, iznosom i pozivom na broj "
           "odobrenja i datumima u razmaku do 60 dana (nalog bez datuma računa se kao današnji); "
           "jedna grupa u redu."),
         {},
         {},
         QStringLiteral("zornik-cli duplicates"),
         CmdDuplicates},
        {QStringLiteral("demo-data"),
         T("Upisuje primere komitenata i naloga u bazu."),
         QStringLiteral("demo-data --clients N --orders M [--template NAZIV]"),
         T("Nalozi su svih vrsta i statusa; prazan registar šifara plaćanja se popunjava."),
         {{{QStringLiteral("clients")}, QStringLiteral("N"), T("Broj komitenata."), {}},
          {{QStringLiteral("orders")}, QStringLiteral("M"), T("Broj naloga."), {}},
          {{QStringLiteral("template")},
           QStringLiteral("NAZIV"),
           T("Prvih pet naloga za prenos u pripremi sa datumom snima i kao šablon ovog naziva."),
           {}}},
         {},
         QStringLiteral("zornik-cli --db demo.db demo-data --clients 20 --orders 200 "
                        "--template Plate"),
         CmdDemoData},
        {QStringLiteral("help"),
         T("Prikazuje pomoć za sve komande ili za jednu komandu."),
         QStringLiteral("help [KOMANDA] [--man | --bash-completion]"),
         {},
         {{{QStringLiteral("man")}, {}, T("Ispisuje stranu uputstva (man) za zornik-cli."), {}},
          {{QStringLiteral("bash-completion")},
           {},
           T("Ispisuje dopunjavanje komandi za bash."),
           {}}},
         {{QStringLiteral("KOMANDA"), T("Komanda čija se pomoć prikazuje."), true}},
         QStringLiteral("zornik-cli help export"),
         CmdHelp},
    };
}

} // namespace

// The table is built at the first call and then lives until the program ends. References to it and
// pointers to its entries therefore stay valid, which Cli::command and the result of
// FindCliCommand depend on.
const QList<CliCommand>& CliCommands()
{
    // Being const, the list cannot be changed after it is built, so no entry ever moves in memory.
    // C++ also guarantees that a local static is initialised once, even when several threads call
    // at the same time.
    static const QList<CliCommand> commands = MakeCommands();
    return commands;
}

// The whole name must match, upper and lower case included: "export" is found, "Export" and "exp"
// are not. Callers must be ready for nullptr, since the name may be whatever the user typed.
const CliCommand* FindCliCommand(const QString& name)
{
    // The loop variable has to remain a reference: its address is returned, and the address of a
    // copy would be invalid as soon as the loop ended. If two entries had the same name, the first
    // would win and the second could never be run.
    for (const CliCommand& command : CliCommands())
        if (command.name == name)
            return &command;
    return nullptr;
}

// CliArgs::Parse adds this to the parser of each command that is not free text, so it must not be
// repeated among a command's own options: Qt refuses a second option with a name already taken.
CliOption HelpOption()
{
    // Parse asks for the first name, "h", and Qt answers for both spellings because they belong to
    // one option. Free-text commands do not use this entry: Parse compares their single argument
    // with -h and --help directly, so a new spelling has to be added there too.
    return {{QStringLiteral("h"), QStringLiteral("help")}, {}, T("Prikazuje ovu pomoć."), {}};
}

// The comparison is exact: "DATOTEKA" is a file, while "LISTA", "datoteka" and the empty value
// name of a flag are not. A new option that takes a file must use this very placeholder, as --out
// and --png do; with a more telling word it would still parse, but the completion would stop
// offering files for it.
bool IsFileValue(const QString& valueName)
{
    return valueName == u"DATOTEKA";
}
