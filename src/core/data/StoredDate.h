#pragma once
// The one converter between the program's dates and their stored forms. Dates are written as
// real Julian day numbers; rows may also hold a day count from 30 December 1899 or a date text.
#include <QDateTime>
#include <QVariant>
#include <optional>

namespace StoredDate {

// Julian day number of a date-time (midnight of 1 Jan 4713 BC is 0; the fraction is the time).
double ToJulianDay(const QDateTime& value);
double ToJulianDay(const QDate& value);

// Reads any stored form: a number above 1721059.5 is a Julian day, any other number a day
// count from 30 December 1899, text a date text. NULL or unreadable text gives no date.
std::optional<QDateTime> FromStored(const QVariant& stored);
// The day of FromStored, read without building a date-time (the stored dates are days).
std::optional<QDate> DateFromStored(const QVariant& stored);

// The SQL expression that turns a stored date column into a Julian day number, for filters.
QString JulianDaySql(const QString& column);

} // namespace StoredDate
