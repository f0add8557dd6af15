#pragma once
// A date field that can hold no date: "__ . __ . ____" when empty. The key N clears it; the
// calendar button at its end picks a date from a calendar in Serbian Latin.
#include <QDate>
#include <QLineEdit>
#include <optional>

class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // No value when the field is empty or the typed date is incomplete or not a real date.
    std::optional<QDate> Date() const;
    // True when the field is empty or holds a whole, real date.
    bool IsValidOrEmpty() const;
    void SetDate(const std::optional<QDate>& date);
    // Shows the calendar under the field, on the field's date or today.
    void ShowCalendar();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsBlank() const;
};
