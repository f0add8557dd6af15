/*
 * Converts dates to Julian day numbers and reads them back from the forms a row may hold. Numbers
 * pass through StoredNumberToJulianDay, which settles which count they use, and then
 * SplitJulianDay; text goes through FromText. JulianDaySql makes the same choices inside the
 * database, so its literal numbers must stay equal to the constants here, or filters and displayed
 * dates would disagree.
 */
#include "core/data/StoredDate.h"

#include <QRegularExpression>
#include <cmath>

namespace StoredDate {

namespace {
constexpr double kDayCountOffset = 2415018.5; // Julian day of 30 December 1899, midnight
constexpr double kJulianThreshold = 1721059.5;
constexpr double kMsecsPerDay = 86400000.0;

// The calendar day and the time of day of a Julian day number.
struct DayAndTime {
    qint64 day;
    int msecs;
};

// 2460310.75 becomes 2460311.25 after the shift: day 2460311, which is 1 January 2024, and a
// quarter of a day, 06:00.
DayAndTime SplitJulianDay(double jd)
{
    const double shifted = jd + 0.5; // Julian days start at noon; QDate counts from midnight
    const double dayPart = std::floor(shifted);
    qint64 msecs = std::llround((shifted - dayPart) * kMsecsPerDay);
    qint64 day = static_cast<qint64>(dayPart);
    // Rounding can reach a full 86400000 ms, which is no valid time of day, so it becomes midnight
    // of the next day.
    if (msecs >= static_cast<qint64>(kMsecsPerDay)) {
        ++day;
        msecs = 0;
    }
    return {day, static_cast<int>(msecs)};
}

std::optional<QDateTime> FromJulianDay(double jd)
{
    const DayAndTime split = SplitJulianDay(jd);
    const QDate date = QDate::fromJulianDay(split.day);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(split.msecs));
}

// 45292 is below the threshold and becomes 2460310.5, midnight of 1 January 2024; 2460310.5 itself
// is returned unchanged.
double StoredNumberToJulianDay(double number)
{
    return number > kJulianThreshold ? number : number + kDayCountOffset;
}

std::optional<QDateTime> FromText(const QString& text)
{
    // The forms SQLite's julianday() reads: YYYY-MM-DD with an optional time, or a bare number.
    static const QRegularExpression dateTime(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?)?\s*$)"));
    const auto m = dateTime.match(text);
    if (m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // A text of the right form with an impossible day, such as 2024-02-30, ends here and is
        // not tried as a number.
        if (!date.isValid())
            return std::nullopt;
        QTime time(0, 0);
        if (!m.captured(4).isEmpty()) {
            // Seconds that were not given are an empty capture, which toInt reads as 0, so "10:30"
            // becomes 10:30:00.
            time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
            if (!time.isValid())
                return std::nullopt;
        }
        return QDateTime(date, time);
    }
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    // A number held as text is taken as a Julian day as it stands, without the day count offset,
    // just as julianday() does in JulianDaySql.
    if (ok)
        return FromJulianDay(number);
    return std::nullopt;
}
} // namespace

// Uses the date and clock time as they stand, with no time zone conversion: 1 January 2024 06:00
// gives 2460311 - 0.5 + 0.25 = 2460310.75.
double ToJulianDay(const QDateTime& value)
{
    return static_cast<double>(value.date().toJulianDay()) - 0.5 +
           value.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

double ToJulianDay(const QDate& value)
{
    return static_cast<double>(value.toJulianDay()) - 0.5;
}

std::optional<QDateTime> FromStored(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return std::nullopt;
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int: {
        return FromJulianDay(StoredNumberToJulianDay(stored.toDouble()));
    }
    default:
        return FromText(stored.toString());
    }
}

std::optional<QDate> DateFromStored(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return std::nullopt;
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int: {
        // Only the day: no date-time is built, so no time zone is consulted.
        const QDate date =
            QDate::fromJulianDay(SplitJulianDay(StoredNumberToJulianDay(stored.toDouble())).day);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    default: {
        const std::optional<QDateTime> value = FromText(stored.toString());
        return value ? std::optional<QDate>(value->date()) : std::nullopt;
    }
    }
}

// The column is pasted into the SQL as text in every place, so it must be a column name or
// expression from the code. A NULL falls to julianday(), which gives NULL, so a comparison with it
// does not select the row.
QString JulianDaySql(const QString& column)
{
    return QStringLiteral("(CASE WHEN typeof(%1) IN ('real','integer') THEN "
                          "(CASE WHEN %1 > 1721059.5 THEN %1 ELSE %1 + 2415018.5 END) "
                          "ELSE julianday(%1) END)")
        .arg(column);
}

} // namespace StoredDate
