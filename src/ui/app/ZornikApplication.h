#pragma once
// The application object. An error that no handler caught is shown in an error box and the
// program goes on, instead of ending it.
#include <QApplication>

class ZornikApplication : public QApplication {
public:
    ZornikApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
