// Importing orders from an .xlsx workbook: makes a workbook of N orders (100,000 by default) in
// the export's layout, as Excel stores it (shared strings, a styled amount column), imports it
// into a fresh database and prints the time and the peak resident memory. When LibreOffice is
// installed, prints beside it the time of its headless conversion of the same file to CSV.
// Run: bin/excel_import_bench [--orders N] [--keep FILE | --workbook FILE]
// (--keep leaves the workbook made at FILE; --workbook imports FILE instead of making one.)
#include "core/data/Database.h"
#include "core/data/DbBackup.h"
#include "core/exchange/ExcelImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <zip.h>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// Turns <, >, & and the double quote into entities that XML also defines. It is applied only when
// the shared strings are written, so the table itself compares plain text.
QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A valid account in its display form for the partija n.
QString Account(int bank, qint64 partija)
{
    // Sixteen digits, reduced by 97 one digit at a time so that the number never has to fit an
    // int. Bank 205 with partija 5000 leaves r = 24.
    const QString digits = QStringLiteral("%1%2").arg(bank).arg(partija, 13, 10, QLatin1Char('0'));
    int r = 0;
    for (QChar d : digits)
        r = (r * 10 + d.digitValue()) % 97;
    // Room for two control digits is made by the factor 100, and the control brings the whole
    // number's remainder to 1. With r = 24, 2400 % 97 is 72 and 98 - 72 gives 26, so the account
    // reads 205-0000000005000-26.
    const int control = 98 - (r * 100) % 97;
    return QStringLiteral("%1-%2-%3")
        .arg(bank)
        .arg(partija, 13, 10, QLatin1Char('0'))
        .arg(control, 2, 10, QLatin1Char('0'));
}

// Gives each distinct text one number, in order of first use. texts_ finds the text by number and
// index_ the number by text, and the two must stay in step. Entries are never removed or moved,
// because cells already written to the sheet hold these numbers.
class StringTable {
public:
    int Index(const QString& text)
    {
        const auto it = index_.constFind(text);
        if (it != index_.cend())
            return *it;
        // The size is read before the append, so it equals the position the text is about to take.
        // With the two lines swapped, the stored numbers would be one too high.
        index_.insert(text, static_cast<int>(texts_.size()));
        texts_.append(text);
        return static_cast<int>(texts_.size() - 1);
    }
    // The position in this list is the number used in the cells, so the list has to be written out
    // in exactly this order.
    const QStringList& Texts() const { return texts_; }

private:
    QHash<QString, int> index_;
    QStringList texts_;
};

// Writes a whole small part at once, in the UTF-8 that the XML declarations name. The file is
// closed on return, before the archive is put together.
void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// The parts go through files, so that making the workbook does not weigh on the import's peak.
void MakeWorkbook(const QString& path, const QString& partsFolder, int orders)
{
    // The 19 headings, the 19 column letters and the loop bound below belong together; a new
    // column has to change all three. The repeated headings "Model" and "Poziv na broj" share one
    // entry each in the string table.
    const QStringList headings = {QStringLiteral("Platilac – naziv"),
                                  QStringLiteral("Platilac-adresa"),
                                  QStringLiteral("Platilac-mesto"),
                                  QStringLiteral("Svrha – I red"),
                                  QStringLiteral("Svrha – II red"),
                                  QStringLiteral("Svrha – III red"),
                                  QStringLiteral("Primalac – naziv"),
                                  QStringLiteral("Primalac – adresa"),
                                  QStringLiteral("Primalac – mesto"),
                                  QStringLiteral("Šifra plaćanja"),
                                  QStringLiteral("Valuta"),
                                  QStringLiteral("Iznos"),
                                  QStringLiteral("Račun 1"),
                                  QStringLiteral("Model"),
                                  QStringLiteral("Poziv na broj"),
                                  QStringLiteral("Račun 2"),
                                  QStringLiteral("Model"),
                                  QStringLiteral("Poziv na broj"),
                                  QStringLiteral("Mesto prijema naloga")};
    // Indexed by column number, which works because the last column, S, still has a one-letter
    // name.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRS");
    StringTable strings;
    QFile sheet(partsFolder + QStringLiteral("/sheet1.xml"));
    if (!sheet.open(QIODevice::WriteOnly))
        qFatal("cannot write the sheet");
    QTextStream out(&sheet);
    // The range counts the heading row too: 10 orders give A1:S11.
    out << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        << R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        << "<dimension ref=\"A1:S" << orders + 1 << "\"/><sheetData>";
    // Type "s" says that the cell's value is a position in the shared strings, not the text.
    // Calling it also adds new texts to the table, so the table is complete only after the last
    // row. An empty value writes no cell.
    const auto text = [&](int col, int row, const QString& value) {
        if (!value.isEmpty())
            out << "<c r=\"" << letters[col] << row << "\" t=\"s\"><v>" << strings.Index(value)
                << "</v></c>";
    };
    // Numbers stand in the cell itself. Any nonzero style writes s="1", the second entry of
    // cellXfs in styles.xml; zero leaves the attribute out, which means the first entry.
    const auto number = [&](int col, int row, const QString& value, int style) {
        out << "<c r=\"" << letters[col] << row << "\"" << (style ? " s=\"1\"" : "") << "><v>"
            << value << "</v></c>";
    };
    out << "<row r=\"1\">";
    for (int col = 0; col < 19; ++col)
        text(col, 1, headings[col]);
    out << "</row>";
    for (int i = 0; i < orders; ++i) {
        // Sheet rows count from 1 and the first holds the headings, so order 0 goes to row 2.
        const int row = i + 2;
        const int payer = i % 200;
        // 7 and 300 have no common factor, so the payees run through all 300 values before
        // repeating, in a different order from the 200 payers. Order 43 gets 301 % 300 = 1.
        const int payee = (i * 7) % 300;
        out << "<row r=\"" << row << "\">";
        text(0, row, QStringLiteral("Platilac %1 d.o.o.").arg(payer));
        text(1, row, QStringLiteral("Ulica %1 br. %2").arg(payer).arg(payer % 40 + 1));
        text(2, row, QStringLiteral("%1 Novi Sad").arg(21000 + payer % 10));
        // This text and the reference in column 14 contain the order number, so each order adds
        // two new shared strings. The names, addresses and accounts repeat, so the table grows by
        // about 200,000 entries for 100,000 orders.
        text(3, row, QStringLiteral("Račun br. %1/2024").arg(i + 1));
        text(4, row, QStringLiteral("po ugovoru %1").arg(payer * 3));
        // Columns 5 and 17 (F and R) get no cell in the order rows, so a reader has to place cells
        // by their reference and not by counting them.
        text(6, row, QStringLiteral("Primalac %1").arg(payee));
        text(7, row, QStringLiteral("Bulevar %1").arg(payee));
        text(8, row, QStringLiteral("11000 Beograd"));
        number(9, row, QStringLiteral("289"), 0);
        text(10, row, QStringLiteral("RSD"));
        // The remainder is taken before 1000 is added, so the whole part stays between 1000 and
        // 900999. The decimals are not padded: order 5 gives 1065.5, which as a number equals
        // 1065.50.
        number(11, row, QStringLiteral("%1.%2").arg(1000 + i * 13 % 900000).arg(i % 100), 1);
        text(12, row, Account(160, 1000 + payer));
        number(13, row, QStringLiteral("97"), 0);
        // The part before the dash is a running value from 10 to 98, always two digits. It is not
        // calculated from the rest, unlike the control digits in Account.
        text(14, row, QStringLiteral("%1-%2").arg(i % 89 + 10).arg(i + 1));
        text(15, row, Account(205, 5000 + payee));
        number(16, row, QStringLiteral("0"), 0);
        text(18, row, QStringLiteral("Novi Sad"));
        out << "</row>";
    }
    out << "</sheetData></worksheet>";
    // The text has to be in the file before zip_close reads it by its path, which happens while
    // out and sheet are still in scope.
    out.flush();
    sheet.close();

    QFile shared(partsFolder + QStringLiteral("/sharedStrings.xml"));
    if (!shared.open(QIODevice::WriteOnly))
        qFatal("cannot write the shared strings");
    QTextStream sst(&shared);
    sst << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        << R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count=")"
        << strings.Texts().size() << "\" uniqueCount=\"" << strings.Texts().size() << "\">";
    // Comes after the whole sheet, since writing the cells is what fills the table.
    for (const QString& s : strings.Texts())
        sst << "<si><t>" << Escaped(s) << "</t></si>";
    sst << "</sst>";
    sst.flush();
    shared.close();

    // Ends in a slash because the templates continue it directly. One arg call replaces every %1
    // in a template, so a part may use the prefix several times.
    const QString ns = QStringLiteral("http://schemas.openxmlformats.org/");
    // Names the content type of each part. The two Default entries go by file extension and the
    // Override entries by the path inside the archive, so those paths must match the names in the
    // parts list below.
    WriteText(
        partsFolder + QStringLiteral("/types.xml"),
        QStringLiteral(
            R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="%1package/2006/content-types">)"
            R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
            R"(<Default Extension="xml" ContentType="application/xml"/>)"
            R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
            R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
            R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
            R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
            R"(</Types>)")
            .arg(ns));
    WriteText(
        partsFolder + QStringLiteral("/rels.xml"),
        QStringLiteral(
            R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%1package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="%1officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
            R"(</Relationships>)")
            .arg(ns));
    // The sheet's r:id, rId1, is looked up in the workbook's own relationships, written next,
    // where it leads to worksheets/sheet1.xml.
    WriteText(
        partsFolder + QStringLiteral("/workbook.xml"),
        QStringLiteral(
            R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%1spreadsheetml/2006/main" xmlns:r="%1officeDocument/2006/relationships">)"
            R"(<sheets><sheet name="Upit" sheetId="1" r:id="rId1"/></sheets></workbook>)")
            .arg(ns));
    // The targets are relative to the xl folder of the workbook, unlike the one in the package
    // relationships above, which starts from the root of the archive.
    WriteText(
        partsFolder + QStringLiteral("/workbook.rels"),
        QStringLiteral(
            R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%1package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="%1officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
            R"(<Relationship Id="rId2" Type="%1officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
            R"(<Relationship Id="rId3" Type="%1officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
            R"(</Relationships>)")
            .arg(ns));
    // The order of the entries in cellXfs matters: cells refer to them by position. The second one
    // has number format 4, the built-in format with a thousands separator and two decimals, and is
    // the one the amount cells use.
    WriteText(
        partsFolder + QStringLiteral("/styles.xml"),
        QStringLiteral(
            R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="%1spreadsheetml/2006/main">)"
            R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
            R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills>)"
            R"(<borders count="1"><border/></borders>)"
            R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
            R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
            R"(<xf numFmtId="4" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>)"
            R"(</styleSheet>)")
            .arg(ns));

    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        qFatal("cannot create %s", qPrintable(path));
    // Pairs each name inside the archive with its file in the parts folder. The files lie flat
    // there, so no subfolders have to be made.
    const std::pair<const char*, const char*> parts[] = {
        {"[Content_Types].xml", "types.xml"},      {"_rels/.rels", "rels.xml"},
        {"xl/workbook.xml", "workbook.xml"},       {"xl/_rels/workbook.xml.rels", "workbook.rels"},
        {"xl/styles.xml", "styles.xml"},           {"xl/sharedStrings.xml", "sharedStrings.xml"},
        {"xl/worksheets/sheet1.xml", "sheet1.xml"}};
    for (const auto& [name, file] : parts) {
        const QByteArray source = QFile::encodeName(partsFolder + u'/' + QLatin1String(file));
        // Start 0 and length -1 take the whole file. Its contents are read only when the archive
        // is closed, so the part files must still exist then.
        zip_source_t* src = zip_source_file(zip, source.constData(), 0, -1);
        if (!src || zip_file_add(zip, name, src, ZIP_FL_OVERWRITE) < 0)
            qFatal("cannot add %s", name);
    }
    // The archive is written here, and a missing or unreadable part would show up at this point.
    if (zip_close(zip) != 0)
        qFatal("cannot write %s", qPrintable(path));
}

long PeakResidentKb()
{
#ifdef Q_OS_UNIX
    // The value is the highest resident size of this process since it started. It never falls, so
    // a figure taken after the import includes earlier peaks, and main therefore prints the one
    // from before beside it. Child processes are not part of it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return -1;
#endif
}

// Returns the seconds taken by the timed conversion, or -1 when it does not end with exit code 0.
double LibreOfficeSeconds(const QString& soffice, const QString& workbook, const QString& folder)
{
    // A profile of its own inside the temporary folder keeps the conversion apart from the user's
    // LibreOffice settings.
    const QString profile =
        QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/lo-profile");
    const auto convert = [&](const QString& file) {
        QProcess lo;
        lo.start(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("csv"), QStringLiteral("--outdir"),
                           folder + QStringLiteral("/csv"), file});
        // Waits without a time limit, as converting a large workbook can take longer than the 30
        // seconds QProcess allows by default.
        lo.waitForFinished(-1);
        return lo.exitCode() == 0;
    };
    // A first small conversion sets the profile up, so that only the conversion is timed.
    const QString small = folder + QStringLiteral("/small.xlsx");
    // Writes its parts over those of the measured workbook in the same folder. That does no harm,
    // because the measured workbook is already a finished archive and no longer needs them.
    MakeWorkbook(small, folder, 10);
    convert(small);
    QElapsedTimer timer;
    timer.start();
    if (!convert(workbook))
        return -1;
    return timer.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int orders = 100'000;
    QString keep;
    QString given;
    const QStringList args = app.arguments();
    // Stops one short of the end, so that args[i + 1] exists; an option given last without a value
    // is ignored.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--orders"))
            orders = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
        else if (args[i] == QLatin1String("--workbook"))
            given = args[i + 1];
    }
    QTemporaryDir dir;
    QTextStream out(stdout);
    // A given workbook wins over --keep. With neither, the file goes into the temporary folder and
    // disappears with it at the end.
    const QString workbook = !given.isEmpty() ? given
                             : keep.isEmpty() ? dir.filePath(QStringLiteral("nalozi.xlsx"))
                                              : keep;
    QElapsedTimer timer;
    timer.start();
    // With --workbook nothing is made, so --orders and --keep have no effect.
    if (given.isEmpty()) {
        MakeWorkbook(workbook, dir.path(), orders);
        out << "workbook of " << orders << " orders made in " << timer.elapsed() / 1000.0 << " s ("
            << QFile(workbook).size() / 1024 << " KB)" << Qt::endl;
    }

    const QString database = dir.filePath(QStringLiteral("baza.db"));
    CreateVerifiedCopy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"), database);
    Database db;
    db.Open(database);
    // Taken after the workbook is made and the database opened, so it shows how much of the peak
    // was reached before the import began.
    const long before = PeakResidentKb();
    // Restarted here so that the time covers only the import, not the copying and opening of the
    // database.
    timer.restart();
    const int imported = ExcelImport::ImportOrdersFromExcel(db, workbook, false, true, 1);
    const double seconds = timer.elapsed() / 1000.0;
    out << "import: " << imported << " orders in " << seconds << " s, peak resident "
        << PeakResidentKb() / 1024 << " MB (" << before / 1024 << " MB before the import)"
        << Qt::endl;

    // Searches the directories in PATH. A missing program is a normal outcome and ends with code
    // 0, while a failed conversion below ends with 1.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        out << "LibreOffice is not installed: no comparison" << Qt::endl;
        return 0;
    }
    const double lo = LibreOfficeSeconds(soffice, workbook, dir.path());
    if (lo < 0) {
        out << "LibreOffice could not convert the workbook" << Qt::endl;
        return 1;
    }
    // The share is import time divided by conversion time: 3 s against 10 s prints 0.30. The goal
    // is only printed; missing it does not change the exit code.
    out << "LibreOffice headless conversion to CSV: " << lo << " s; the import takes "
        << QString::number(seconds / lo, 'f', 2) << " of it (goal: at most 0.50)" << Qt::endl;
    return 0;
}
