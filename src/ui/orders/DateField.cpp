/*
 * Keeps a date as masked text in a line edit and turns it into a QDate only when asked. The digits
 * sit at fixed places, so IsBlank and Date pick them out of the displayed text by position, and
 * SetDate writes the same layout back. Typing, the N key and the calendar popup all end in that
 * one text, so no second copy of the date can disagree with it.
 */
#include "ui/orders/DateField.h"

#include "ui/app/SerbianQtTexts.h"
#include "ui/app/WidgetHelpers.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>

namespace {
// Positions of the digits in "dd . mm . yyyy".
constexpr int kDay = 0;
constexpr int kMonth = 5;
constexpr int kYear = 10;
} // namespace

DateField::DateField(QWidget* parent) : QLineEdit(parent)
{
    // Each 0 takes an optional digit and "_" fills an empty place, which keeps the displayed text
    // at 14 characters whatever has been typed.
    setInputMask(QStringLiteral("00 . 00 . 0000;_"));
    const QString hint = QStringLiteral("Pritisnite taster \"N\" u koliko želite izbrisati datum");
    setToolTip(hint);
    setStatusTip(hint);
    QAction* calendar = addAction(ProgramIcon("calendar"), QLineEdit::TrailingPosition);
    calendar->setObjectName(QStringLiteral("Kalendar"));
    calendar->setToolTip(QStringLiteral("Izbor datuma"));
    connect(calendar, &QAction::triggered, this, &DateField::ShowCalendar);
}

void DateField::ShowCalendar()
{
    auto* calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("KalendarPolja"));
    calendar->setWindowFlags(Qt::Popup);
    // The popup deletes itself on closing, so each call builds a new one.
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    UseSerbianLatinNames(calendar);
    calendar->setSelectedDate(Date().value_or(QDate::currentDate()));
    const auto choose = [this, calendar](const QDate& date) {
        SetDate(date);
        calendar->close();
        setFocus(Qt::PopupFocusReason);
    };
    connect(calendar, &QCalendarWidget::clicked, this, choose);
    connect(calendar, &QCalendarWidget::activated, this, choose);
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

bool DateField::IsBlank() const
{
    // text() would drop the blanks of the mask and shift the digits; displayText() keeps "_" in
    // their places.
    const QString shown = displayText();
    for (int i : {kDay, kDay + 1, kMonth, kMonth + 1, kYear, kYear + 1, kYear + 2, kYear + 3})
        if (i < shown.size() && shown.at(i).isDigit())
            return false;
    return true;
}

std::optional<QDate> DateField::Date() const
{
    const QString shown = displayText();
    if (shown.size() < kYear + 4)
        return std::nullopt;
    // An unfilled place makes toInt fail, as in "3_"; 31 . 02 . 2025 passes all three conversions
    // and is refused by isValid.
    bool dayOk = false, monthOk = false, yearOk = false;
    const int day = shown.mid(kDay, 2).toInt(&dayOk);
    const int month = shown.mid(kMonth, 2).toInt(&monthOk);
    const int year = shown.mid(kYear, 4).toInt(&yearOk);
    const QDate date(year, month, day);
    if (!dayOk || !monthOk || !yearOk || !date.isValid())
        return std::nullopt;
    return date;
}

bool DateField::IsValidOrEmpty() const
{
    return IsBlank() || Date().has_value();
}

void DateField::SetDate(const std::optional<QDate>& date)
{
    if (date && date->isValid())
        setText(date->toString(QStringLiteral("dd . MM . yyyy")));
    else
        clear();
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    // N cannot be part of a date, so it serves as a command; with Ctrl or Alt held it goes on to
    // the line edit.
    if (event->key() == Qt::Key_N &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        clear();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
