/*
 * Answers Qt's requests for the texts of its own widgets from a fixed table of English and Serbian
 * pairs. Install hangs one translator on the application; from then on Qt's lookups reach
 * translate, which searches the table by the English text alone. For a text outside the table it
 * returns a null string, and Qt goes on to its other translators and in the end shows the English.
 * Month and day names take another path: they come from a locale, set on a calendar by the last
 * function.
 */
#include "ui/app/SerbianQtTexts.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHash>

namespace {

// Qt's English source text → the Serbian text, whatever the class asking.
const QHash<QString, QString>& Texts()
{
    // The lambda fills the table on the first call, once even if two threads arrive together. The
    // table then lives until the program ends, so the returned reference stays valid.
    static const QHash<QString, QString> texts = [] {
        // A key must equal Qt's source text to the last character, ampersands, dots, line breaks
        // and closing spaces included: "Cancel" and "&Cancel" are two entries, and "Show " keeps
        // its space. The ampersand marks the shortcut letter and may move, as from "Cu&t" to
        // "Ise&ci". A %1 must stay in the Serbian text, because Qt fills it in after the lookup.
        const std::pair<const char*, const char*> pairs[] = {
            // Dialog buttons (the platform themes, QDialogButtonBox, QMessageBox).
            {"OK", "U redu"},
            {"&OK", "&U redu"},
            {"Cancel", "Odustani"},
            {"&Cancel", "&Odustani"},
            {"Yes", "Da"},
            {"&Yes", "&Da"},
            {"No", "Ne"},
            {"&No", "&Ne"},
            {"Yes to &All", "Da za &sve"},
            {"Yes to All", "Da za sve"},
            {"N&o to All", "N&e za sve"},
            {"No to All", "Ne za sve"},
            {"Save", "Sačuvaj"},
            {"&Save", "&Sačuvaj"},
            {"Save All", "Sačuvaj sve"},
            {"Open", "Otvori"},
            {"&Open", "&Otvori"},
            {"Close", "Zatvori"},
            {"&Close", "&Zatvori"},
            {"Close without Saving", "Zatvori bez čuvanja"},
            {"Don't Save", "Ne čuvaj"},
            {"Discard", "Odbaci"},
            {"Abort", "Prekini"},
            {"Retry", "Pokušaj ponovo"},
            {"Ignore", "Zanemari"},
            {"Help", "Pomoć"},
            {"Apply", "Primeni"},
            {"Reset", "Vrati"},
            {"Restore Defaults", "Vrati podrazumevano"},
            {"Show Details...", "Prikaži detalje..."},
            {"Hide Details...", "Sakrij detalje..."},
            // The context menus of text and number fields.
            {"&Undo", "&Opozovi"},
            {"&Redo", "&Ponovi"},
            {"Cu&t", "Ise&ci"},
            {"&Copy", "&Kopiraj"},
            {"&Paste", "&Nalepi"},
            {"Delete", "Izbriši"},
            {"Select All", "Izaberi sve"},
            {"&Select All", "&Izaberi sve"},
            {"Copy &Link Location", "Kopiraj adresu &veze"},
            {"&Step up", "&Povećaj"},
            {"Step &down", "&Smanji"},
            {"Insert Unicode control character", "Umetni kontrolni znak"},
            {"LRM Left-to-right mark", "LRM oznaka sleva nadesno"},
            {"RLM Right-to-left mark", "RLM oznaka zdesna nalevo"},
            {"ZWJ Zero width joiner", "ZWJ spajač nulte širine"},
            {"ZWNJ Zero width non-joiner", "ZWNJ razdvajač nulte širine"},
            {"ZWSP Zero width space", "ZWSP razmak nulte širine"},
            {"LRE Start of left-to-right embedding", "LRE početak umetka sleva nadesno"},
            {"RLE Start of right-to-left embedding", "RLE početak umetka zdesna nalevo"},
            {"LRO Start of left-to-right override", "LRO početak smera sleva nadesno"},
            {"RLO Start of right-to-left override", "RLO početak smera zdesna nalevo"},
            {"PDF Pop directional formatting", "PDF kraj smera pisanja"},
            {"LRI Left-to-right isolate", "LRI izdvojeno sleva nadesno"},
            {"RLI Right-to-left isolate", "RLI izdvojeno zdesna nalevo"},
            {"FSI First strong isolate", "FSI izdvojeno po prvom slovu"},
            {"PDI Pop directional isolate", "PDI kraj izdvojenog"},
            // The file dialog Qt draws itself, and its file list.
            {"Look in:", "Traži u:"},
            {"Back", "Nazad"},
            {"Forward", "Napred"},
            {"Parent Directory", "Nadređena fascikla"},
            {"Create New Folder", "Nova fascikla"},
            {"List View", "Lista"},
            {"Detail View", "Detalji"},
            {"Files of type:", "Vrsta datoteka:"},
            {"File &name:", "&Naziv datoteke:"},
            {"Directory:", "Fascikla:"},
            {"Find Directory", "Izbor fascikle"},
            {"Save As", "Sačuvaj kao"},
            {"&Choose", "&Izaberi"},
            {"&Rename", "&Preimenuj"},
            {"&Delete", "&Izbriši"},
            {"Show &hidden files", "Prikaži &skrivene datoteke"},
            {"&New Folder", "&Nova fascikla"},
            {"New Folder", "Nova fascikla"},
            {"Recent Places", "Nedavna mesta"},
            {"Remove", "Ukloni"},
            {"Show ", "Prikaži "},
            {"All Files (*)", "Sve datoteke (*)"},
            {"All files (*)", "Sve datoteke (*)"},
            {"Directories", "Fascikle"},
            {"%1 already exists.\nDo you want to replace it?",
             "%1 već postoji.\nDa li želite da je zamenite?"},
            {"'%1' is write protected.\nDo you want to delete it anyway?",
             "'%1' je zaštićena od upisa.\nDa li ipak želite da je izbrišete?"},
            {"Are you sure you want to delete '%1'?", "Sigurno želite izbrisati '%1'?"},
            {"Could not delete directory.", "Fascikla nije izbrisana."},
            {"%1\nDirectory not found.\nPlease verify the correct directory name was given.",
             "%1\nFascikla nije pronađena.\nProverite naziv fascikle."},
            {"%1\nFile not found.\nPlease verify the correct file name was given.",
             "%1\nDatoteka nije pronađena.\nProverite naziv datoteke."},
            {"Name", "Naziv"},
            {"Size", "Veličina"},
            {"Type", "Vrsta"},
            {"Kind", "Vrsta"},
            {"Date Modified", "Izmenjeno"},
            {"My Computer", "Računar"},
            {"Computer", "Računar"},
            {"Drive", "Disk"},
            {"File Folder", "Fascikla"},
            {"Folder", "Fascikla"},
            {"Alias", "Prečica"},
            {"Shortcut", "Prečica"},
            {"Unknown", "Nepoznato"},
            {"File", "Datoteka"},
            {"%1 File", "Datoteka %1"},
            {"Invalid filename", "Neispravan naziv datoteke"},
            {"<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer "
             "characters or no punctuation marks.",
             "<b>Naziv \"%1\" ne može da se koristi.</b><p>Pokušajte sa drugim nazivom, kraćim "
             "ili bez znakova interpunkcije."},
        };
        QHash<QString, QString> map;
        // Both sides are read as UTF-8, which letters such as č and š depend on. Of two pairs with
        // the same English text, the later would replace the earlier.
        for (const auto& [english, serbian] : pairs)
            map.insert(QString::fromUtf8(english), QString::fromUtf8(serbian));
        return map;
    }();
    return texts;
}

} // namespace

SerbianQtTexts::SerbianQtTexts(QObject* parent) : QTranslator(parent) {}

// Context, disambiguation and number are ignored, so "Delete" becomes "Izbriši" for whichever
// class asks. Giving two classes different words for the same English would take the context into
// the key.
QString SerbianQtTexts::translate(const char*, const char* sourceText, const char*, int) const
{
    if (!sourceText)
        return {};
    // A missing key gives a null string, which Qt takes as "not translated here". An empty string
    // that is not null would count as a translation and leave a blank label.
    return Texts().value(QString::fromUtf8(sourceText));
}

void SerbianQtTexts::Install(QCoreApplication& app)
{
    // The translator is a direct child of the application, so finding one there means an earlier
    // call has installed it.
    if (app.findChild<SerbianQtTexts*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // Installing does not pass ownership; the parent given here is what deletes the translator. Qt
    // asks the last installed translator first, so one added later would be asked before this one.
    QCoreApplication::installTranslator(new SerbianQtTexts(&app));
}

QLocale SerbianLatin()
{
    // The script must be named, since QLocale takes Serbian in Serbia without it as Cyrillic. The
    // default locale is left alone.
    return QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
}

void UseSerbianLatinNames(QCalendarWidget* calendar)
{
    calendar->setLocale(SerbianLatin());
}
