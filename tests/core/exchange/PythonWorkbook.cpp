#include "PythonWorkbook.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const char kWriter[] = R"(
import sys, json
fmt, path = sys.argv[1], sys.argv[2]
data = json.load(sys.stdin)
if fmt == 'zip':
    import zipfile
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, text in data.items():
            z.writestr(name, text.encode('utf-8'))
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

void Run(const QString& format, const QString& path, const QByteArray& json)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kWriter), format, path});
    python.write(json);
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
    QJsonObject object;
    for (auto it = parts.begin(); it != parts.end(); ++it)
        object.insert(it.key(), it.value());
    Run(QStringLiteral("zip"), path, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace pyworkbook
