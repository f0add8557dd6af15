#pragma once
// Test workbooks written by an independent writer: python3-xlwt for .xls, python3-openpyxl for
// .xlsx, and raw XML parts zipped by Python for the .xlsx shapes other writers produce.
#include <QJsonArray>
#include <QMap>
#include <QString>

namespace pyworkbook {

// rows: [[rowIndex, [cell, …]], …] with a cell a string, a number or null (no cell). The first
// sheet gets the rows; a second sheet holds "drugi list" in A1. format is "xls" or "xlsx".
void Write(const QString& path, const QString& format, const QJsonArray& rows);
// A zip of the given parts (name → content), written as they are.
void WriteZip(const QString& path, const QMap<QString, QString>& parts);
// The same, with the inflated sizes that the zip states for some parts replaced by the given
// ones in both its headers, as a hostile file would state them.
void WriteZip(const QString& path, const QMap<QString, QString>& parts,
              const QMap<QString, qint64>& statedSizes);

} // namespace pyworkbook
