#include "ui/app/ZornikApplication.h"

#include "core/ZornikError.h"

#include <QMessageBox>

ZornikApplication::ZornikApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("ZORNIK APP"));
    setApplicationDisplayName(QStringLiteral("ZORNIK APP"));
    setOrganizationName(QStringLiteral("Qelvo"));
    setApplicationVersion(QStringLiteral(ZORNIK_VERSION));
}

bool ZornikApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ZornikError& error) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(), error.message());
    } catch (const std::exception& error) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(), QString::fromUtf8(error.what()));
    }
    return false;
}
