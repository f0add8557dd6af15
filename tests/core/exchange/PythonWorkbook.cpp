/*
 * Writes workbooks for the tests by running a Python script that is embedded as a string. The
 * public functions turn their arguments into JSON, and Run passes it to the script on standard
 * input, with the format and the path as arguments. The format picks the branch of the script:
 * zip, xls, or openpyxl for anything else.
 */
#include "PythonWorkbook.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Row and column indexes in the data start at 0; xlwt takes them as they are, openpyxl counts from
// 1. For a zip with stated sizes, the finished file is read again and just the size fields are
// overwritten, while the packed data stays. A size is packed into four bytes, so a larger or
// negative one makes the script fail.
const char kWriter[] = R"(
import sys, json
fmt, path = sys.argv[1], sys.argv[2]
data = json.load(sys.stdin)
if fmt == 'zip':
    import zipfile, struct
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, text in data['parts'].items():
            z.writestr(name, text.encode('utf-8'))
    sizes = data['sizes']
    if sizes:
        raw = bytearray(open(path, 'rb').read())
        # local headers: name at 30, its length at 26, size at 22; central: 46, 28, 24
        for sig, name_at, length_at, size_at in ((b'PK\x03\x04', 30, 26, 22),
                                                 (b'PK\x01\x02', 46, 28, 24)):
            at = raw.find(sig)
            while at >= 0:
                length = struct.unpack_from('<H', raw, at + length_at)[0]
                name = raw[at + name_at:at + name_at + length].decode('utf-8', 'replace')
                if name in sizes:
                    struct.pack_into('<I', raw, at + size_at, sizes[name])
                at = raw.find(sig, at + 4)
        open(path, 'wb').write(raw)
elif fmt == 'xls':
    import xlwt
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Prvi')
    wb.add_sheet('Drugi').write(0, 0, 'drugi list')
    for r, cells in data:
        for c, v in enumerate(cells):
            if v is not None:
                ws.write(r, c, v)
    wb.save(path)
else:
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = 'Prvi'
    wb.create_sheet('Drugi')['A1'] = 'drugi list'
    for r, cells in data:
        for c, v in enumerate(cells):
            if v is not None:
                ws.cell(row=r + 1, column=c + 1, value=v)
    wb.save(path)
)";

// A failed assertion ends Run but not its caller: the test is marked as failed and goes on,
// possibly without the file.
void Run(const QString& format, const QString& path, const QByteArray& json)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kWriter), format, path});
    python.write(json);
    // The script reads its input to the end, so it would wait until the timeout if the channel
    // stayed open.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

} // namespace

namespace pyworkbook {

void Write(const QString& path, const QString& format, const QJsonArray& rows)
{
    Run(format, path, QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

void WriteZip(const QString& path, const QMap<QString, QString>& parts)
{
    // With no sizes given, the script leaves the zip as zipfile wrote it.
    WriteZip(path, parts, {});
}

void WriteZip(const QString& path, const QMap<QString, QString>& parts,
              const QMap<QString, qint64>& statedSizes)
{
    QJsonObject partsObject;
    for (auto it = parts.begin(); it != parts.end(); ++it)
        partsObject.insert(it.key(), it.value());
    QJsonObject sizes;
    for (auto it = statedSizes.begin(); it != statedSizes.end(); ++it)
        sizes.insert(it.key(), it.value());
    Run(QStringLiteral("zip"), path,
        QJsonDocument(
            QJsonObject{{QStringLiteral("parts"), partsObject}, {QStringLiteral("sizes"), sizes}})
            .toJson(QJsonDocument::Compact));
}

} // namespace pyworkbook
