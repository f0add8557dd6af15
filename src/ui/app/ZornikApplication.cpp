#include "ui/app/ZornikApplication.h"

#include "core/ZornikError.h"
#include "ui/app/SerbianQtTexts.h"
#include "ui/app/WidgetHelpers.h"

#include <QIcon>
#include <QMessageBox>

ZornikApplication::ZornikApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The application name is also the title of plain message boxes. No display name is set:
    // Qt would append it to every window caption.
    setApplicationName(QStringLiteral("ZORNIK APP"));
    setOrganizationName(QStringLiteral("Qelvo"));
    setApplicationVersion(QStringLiteral(ZORNIK_VERSION));
    // The icon of every window, and the menu entry the desktop matches the windows to.
    setWindowIcon(ProgramIcon("rs.qelvo.zornik"));
    setDesktopFileName(QStringLiteral("rs.qelvo.zornik"));
    SerbianQtTexts::Install(*this);
}

bool ZornikApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ZornikError& error) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(), error.message());
    } catch (const std::exception& error) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(),
                              QString::fromUtf8(error.what()));
    }
    return false;
}
