#pragma once
// The wait window shown around long operations: "MOLIMO PRIČEKAJTE..." with the hourglass
// cursor for the whole screen while it is shown. Work run off the interface thread gets a
// "Prekini" button that asks it to stop.
#include <QWidget>
#include <functional>
#include <stop_token>

class QPushButton;

class WaitWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* mainWindow);

    // Shows the window centred over the main window and paints it at once.
    void Begin();
    void End();

    // Runs work on a thread of its own while the window is shown, modal, with "Prekini", which
    // requests the token's stop; the interface keeps painting meanwhile. An exception of the
    // work is thrown here, on the interface thread. The work uses no QRegularExpression: Qt keeps
    // a per-thread stack for its compiled patterns, and under MinGW the cleanup of one left by a
    // finished thread hangs the program's exit.
    void RunCancellable(const std::function<void(std::stop_token)>& work);

    // Shows the window for the lifetime of the scope.
    class Scope {
    public:
        explicit Scope(WaitWindow& window) : window_(window) { window_.Begin(); }
        ~Scope() { window_.End(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WaitWindow& window_;
    };

private:
    QWidget* mainWindow_;
    QPushButton* cancelButton_;
    int depth_ = 0;
};
