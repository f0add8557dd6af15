/*
 * Gives windows their shared control behaviour: hints, icons gathered from the embedded resources,
 * and Enter moving the focus as Tab does. The Enter handling is an event filter placed on each
 * field, so it sees a key before the field does.
 */
#include "ui/app/WidgetHelpers.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {
class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* field = static_cast<QWidget*>(watched);
                QWidget* next = field->nextInFocusChain();
                // Skips controls that Tab would not reach or that are disabled or hidden. The
                // chain is a ring, so with no other candidate the search ends back at the field.
                while (next != field && !((next->focusPolicy() & Qt::TabFocus) &&
                                          next->isEnabled() && next->isVisible()))
                    next = next->nextInFocusChain();
                next->setFocus(Qt::TabFocusReason);
                // Returning true keeps Enter from the field and from the dialog's default button.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void SetHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QIcon ProgramIcon(const char* name)
{
    // Every size drawn at build time; the icon picks the nearest for its use.
    QIcon icon;
    const QDir pictures(QStringLiteral(":/icons"));
    // For "new" this matches files such as "new-16.png"; a name without files gives an empty icon.
    for (const QString& file :
         pictures.entryList({QLatin1String(name) + QStringLiteral("-*.png")}, QDir::Files))
        icon.addFile(pictures.filePath(file));
    return icon;
}

QPushButton* HintButton(const char* name, const char* icon, const QString& hint)
{
    auto* button = Named(new QPushButton(ProgramIcon(icon), QString()), name);
    SetHint(button, hint);
    return button;
}

void EnterMovesFocus(std::initializer_list<QWidget*> fields)
{
    // Each filter is a child of its field and is deleted with it.
    for (QWidget* field : fields)
        field->installEventFilter(new EnterFilter(field));
}
