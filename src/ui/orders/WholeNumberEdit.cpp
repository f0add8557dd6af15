/*
 * Holds the number apart from the shown text; typing and SetValue are its two writers.
 */
#include "ui/orders/WholeNumberEdit.h"

#include <QRegularExpressionValidator>

WholeNumberEdit::WholeNumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
    // textEdited stays silent on setText, so SetValue(0) can blank the text and still hold 0.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        value_ = text.isEmpty() ? std::nullopt : std::optional<qint64>(text.toLongLong());
    });
}

void WholeNumberEdit::SetValue(std::optional<qint64> value)
{
    value_ = value;
    setText(value && *value != 0 ? QString::number(*value) : QString());
}
