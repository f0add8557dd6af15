#pragma once
// Orders with every column chosen by the test, and the independent readers that check the
// workbooks we write: python3-xlrd, gnumeric's ssconvert and python3-olefile.
#include "core/data/Database.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace exchangetest {

// Inserts an order into nalozi: the given columns over a default order in preparation (kind 1,
// status 1, no date, empty texts, NULL numbers). Returns its id.
qint64 InsertOrder(Database& db, const QVariantMap& columns);

// The first sheet as xlrd reads it: {"sheets": [names], "rows": [[cell, …], …]} where a cell is
// [type, value, horizontal alignment] with xlrd's type numbers (0 empty, 1 text, 2 number);
// empty cells have alignment 0.
// Fails the test and returns an empty object when xlrd refuses the file.
QJsonObject ReadWithXlrd(const QString& path);
// Every cell of the first sheet as xlrd reads it, as rows of texts: a text as it is, a number
// in Python's shortest form, an empty cell empty.
QList<QStringList> ReadTextsWithXlrd(const QString& path);
// The first sheet as gnumeric's ssconvert writes it to CSV (UTF-8), split into rows of fields.
QList<QStringList> ConvertWithSsconvert(const QString& path);
// The same through LibreOffice headless; nullopt when LibreOffice is not installed.
std::optional<QList<QStringList>> ConvertWithLibreOffice(const QString& path);
// The top-level streams of a compound file as python3-olefile reads them, name → MD5 of the
// bytes in hex. olefile is told to refuse any fault of the format; a refused file fails the test
// and gives an empty map.
QMap<QString, QString> ReadStreamsWithOlefile(const QString& path);

} // namespace exchangetest
