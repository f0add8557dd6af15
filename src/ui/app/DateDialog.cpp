#include "ui/app/DateDialog.h"

#include "ui/app/SerbianQtTexts.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

DateDialog::DateDialog(const QString& caption, const QDate& initial, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("Kalendar"));
    UseSerbianLatinNames(calendar_);
    calendar_->setSelectedDate(initial.isValid() ? initial : QDate::currentDate());
    layout->addWidget(calendar_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Odustani"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(calendar_, &QCalendarWidget::currentPageChanged, this, &DateDialog::FollowShownPage);
    // The year editor is the calendar's own spin box; it passes Enter on to the dialog, whose
    // default button would then accept the date the editor has not yet shown.
    yearEditor_ = calendar_->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    if (yearEditor_) {
        yearEditor_->installEventFilter(this);
        // Back to the days once the year is taken, so that the next Enter takes the date.
        auto* days = calendar_->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
        if (days)
            connect(yearEditor_, &QSpinBox::editingFinished, days,
                    [days] { days->setFocus(Qt::OtherFocusReason); });
    }
}

QDate DateDialog::SelectedDate() const
{
    return calendar_->selectedDate();
}

void DateDialog::FollowShownPage(int year, int month)
{
    const QDate chosen = calendar_->selectedDate();
    if (chosen.year() == year && chosen.month() == month)
        return;
    const QDate first(year, month, 1);
    calendar_->setSelectedDate(QDate(year, month, std::min(chosen.day(), first.daysInMonth())));
}

bool DateDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == yearEditor_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && yearEditor_->isVisible()) {
            yearEditorEnded_ = true;
            // Only this key press: the mark goes once it has been delivered.
            QTimer::singleShot(0, this, [this] { yearEditorEnded_ = false; });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DateDialog::keyPressEvent(QKeyEvent* event)
{
    // The Enter that ended the year editor reaches the dialog after the editor has handled it.
    if (yearEditorEnded_) {
        yearEditorEnded_ = false;
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
