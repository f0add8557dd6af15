#pragma once
// Small helpers every window uses: object names (by which tests and later code find a control),
// hints (shown as tool tip and in the status bar), and Enter moving on to the next field.
#include <QIcon>
#include <QString>

class QPushButton;
class QWidget;

template <typename W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void SetHint(QWidget* widget, const QString& hint);

// One of the program's own pictures (resources/icons), by its name: "new", "edit", "delete",
// "template", "print", "refresh", "search", "help", "ok", "close", "save".
QIcon ProgramIcon(const char* name);

// A button with a picture and a hint, no caption.
QPushButton* HintButton(const char* name, const char* icon, const QString& hint);

// Enter in any of these fields moves the focus to the next control and is consumed.
void EnterMovesFocus(std::initializer_list<QWidget*> fields);
