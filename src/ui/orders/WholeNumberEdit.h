#pragma once
// A whole-number field that may hold no value. 0 shows as an empty field but is still held as 0
// until the user edits the field; a field the user empties holds no value.
#include <QLineEdit>
#include <optional>

class WholeNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit WholeNumberEdit(QWidget* parent = nullptr);

    std::optional<qint64> Value() const { return value_; }
    void SetValue(std::optional<qint64> value);
    // True when the field holds no value or 0.
    bool IsEmptyOrZero() const { return !value_ || *value_ == 0; }

private:
    std::optional<qint64> value_;
};
