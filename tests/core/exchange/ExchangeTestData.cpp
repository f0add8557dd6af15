/*
 * Stores test orders directly in the database and reads finished workbooks back through outside
 * programs, so that what the tests compare does not come from the application's own reader. Each
 * reader starts a process, waits for it, records a non-zero exit code as a test failure and still
 * parses what the process left. The Python scripts answer on standard output; the two converters
 * leave a CSV file in a temporary folder, which has to be loaded before the function returns and
 * the folder goes.
 */
#include "ExchangeTestData.h"

#include "support/StoredOrders.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace exchangetest {

qint64 InsertOrder(Database& db, const QVariantMap& columns)
{
    QVariantMap values{{"id_vrste", 1},  {"id_statusa", 1}, {"obrisan", 0}, {"hitno", 0},
                       {"platilac", ""}, {"primalac", ""},  {"opis", ""},   {"valuta", "RSD"},
                       {"iznos", 0.0},   {"poz_1", ""},     {"rn_pl", ""},  {"poz_2", ""},
                       {"rn_pr", ""},    {"mesto", ""}};
    // The caller's value replaces a default of the same name, and a name not listed above is added
    // as a further column: iznos alone keeps 14 entries, a date beside it makes 15.
    for (auto it = columns.begin(); it != columns.end(); ++it)
        values[it.key()] = it.value();
    return test::InsertStoredOrder(db, values);
}

QJsonObject ReadWithXlrd(const QString& path)
{
    // xlrd fills xf_list, from which the alignment comes, only with formatting_info=True. A cell
    // of type 0 skips the lookup and gets 0.
    static const char* const kScript = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
rows = []
for r in range(sheet.nrows):
    row = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        align = book.xf_list[cell.xf_index].alignment.hor_align if cell.ctype else 0
        row.append([cell.ctype, cell.value, align])
    rows.append(row)
sys.stdout.write(json.dumps({"sheets": book.sheet_names(), "rows": rows}))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    // EXPECT lets the function go on, as ASSERT cannot be used where a value is returned. Output
    // that is not JSON parses to a null document, whose object() is empty.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).object();
}

QList<QStringList> ReadTextsWithXlrd(const QString& path)
{
    // Tabs and line feeds separate the cells and rows, so the texts themselves must hold neither.
    // repr gives a number cell of 289 as 289.0, and writing bytes keeps the output UTF-8 under any
    // locale.
    static const char* const kScript = R"(
import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
out = []
for r in range(sheet.nrows):
    texts = []
    for value in sheet.row_values(r):
        texts.append(repr(value) if isinstance(value, float) else value)
    out.append('\t'.join(texts))
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    python.waitForFinished(120000);
    const QByteArray out = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<QStringList> rows;
    // split keeps empty parts, so an empty cell keeps its column: a, tab, tab, b gives three
    // fields.
    for (const QString& line : QString::fromUtf8(out).split(QLatin1Char('\n')))
        rows << line.split(QLatin1Char('\t'));
    return rows;
}

namespace {

// Fields in double quotes may hold commas, line breaks and doubled quotes.
QList<QStringList> ParseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: "a""b" gives a"b. The second of the
            // pair is skipped, or it would be taken for the closing quote.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            // Only a line feed outside quotes ends a row, so the text has to end with one for its
            // last row to be returned.
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

QList<QStringList> ReadCsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseCsv(QString::fromUtf8(file.readAll()));
}

} // namespace

QList<QStringList> ConvertWithSsconvert(const QString& path)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("list.csv"));
    QProcess ssconvert;
    ssconvert.start(QStringLiteral("ssconvert"),
                    {QStringLiteral("--export-type=Gnumeric_stf:stf_csv"), path, csv});
    ssconvert.waitForFinished(120000);
    EXPECT_EQ(ssconvert.exitCode(), 0) << ssconvert.readAllStandardError().toStdString();
    return ReadCsv(csv);
}

std::optional<QList<QStringList>> ConvertWithLibreOffice(const QString& path)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return std::nullopt;
    // A profile of its own, so that a LibreOffice the user has open is not disturbed.
    QTemporaryDir dir;
    QProcess office;
    // 44 and 34 are the character codes of the comma and the double quote, the two signs ParseCsv
    // looks for.
    office.start(soffice,
                 {QStringLiteral("-env:UserInstallation=") +
                      QUrl::fromLocalFile(dir.filePath(QStringLiteral("profil"))).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                  QStringLiteral("--outdir"), dir.path(), path});
    office.waitForFinished(300000);
    EXPECT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    // soffice names its output after the input: for a.b.xls it is a.b.csv, hence completeBaseName,
    // which cuts only the last suffix.
    return ReadCsv(dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
}

QMap<QString, QString> ReadStreamsWithOlefile(const QString& path)
{
    // A stream inside a storage is keyed by its whole path joined with slashes, so equal names in
    // different storages stay apart.
    static const char* const kScript = R"(
import hashlib, json, sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
streams = {}
for entry in ole.listdir(streams=True, storages=False):
    streams['/'.join(entry)] = hashlib.md5(ole.openstream(entry).read()).hexdigest()
sys.stdout.write(json.dumps(streams))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QMap<QString, QString> streams;
    const QJsonObject object = QJsonDocument::fromJson(out).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        streams.insert(it.key(), it.value().toString());
    return streams;
}

} // namespace exchangetest
