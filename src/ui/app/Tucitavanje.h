#pragma once
// The wait window shown around long operations: "MOLIMO PRIČEKAJTE..." with the hourglass
// cursor for the whole screen while it is shown.
#include <QWidget>

class Tucitavanje : public QWidget {
    Q_OBJECT
public:
    explicit Tucitavanje(QWidget* mainWindow);

    // Shows the window centred over the main window and paints it at once.
    void Begin();
    void End();

    // Shows the window for the lifetime of the scope.
    class Scope {
    public:
        explicit Scope(Tucitavanje& window) : window_(window) { window_.Begin(); }
        ~Scope() { window_.End(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Tucitavanje& window_;
    };

private:
    QWidget* mainWindow_;
    int depth_ = 0;
};
