// zornik: the ZORNIK APP desktop program.
#include "core/ZornikError.h"
#include "platform/SingleInstance.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/ZornikApplication.h"

int main(int argc, char** argv)
{
    ZornikApplication app(argc, argv);

    // A later start hands its command line to the running instance and ends before it touches
    // any file of the user. The running one ignores what it receives.
    SingleInstance instance(QStringLiteral("Zornik"));
    if (!instance.Claim(app.arguments().mid(1)))
        return 0;

    QtUserDialogs dialogs;
    MainWindow window(AppData(QCoreApplication::applicationDirPath()), dialogs);
    dialogs.SetParent(&window);
    try {
        if (!window.FormCreate())
            return 0;
    } catch (const ZornikError& error) {
        dialogs.Message(UserDialogs::Icon::Error, QApplication::applicationDisplayName(),
                        error.message());
        return 1;
    }
    window.show();
    return app.exec();
}
