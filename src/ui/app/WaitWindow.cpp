/*
 * Shows a wait box in two ways. Begin and End, counted so that they nest, bracket work that holds
 * the interface thread; the cancel button stays hidden then, as nothing could react to it.
 * RunCancellable moves the work to another thread and runs a local event loop, so the box repaints
 * and its button can request a stop. It returns after the thread has ended.
 */
#include "ui/app/WaitWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <exception>

WaitWindow::WaitWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowDoesNotAcceptFocus),
      mainWindow_(mainWindow)
{
    // A list reloaded while a date is typed into the filter must leave the focus in the field.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("ucitavanje"));
    setFixedSize(320, 62);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* label = new QLabel(QStringLiteral("MOLIMO PRIČEKAJTE..."), this);
    label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(20);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: red;"));
    cancelButton_ = new QPushButton(QStringLiteral("Prekini"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->hide();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(cancelButton_);
}

void WaitWindow::Begin()
{
    if (depth_++ > 0)
        return;
    if (mainWindow_)
        move(mainWindow_->geometry().center() - rect().center());
    show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    repaint();
    // Lets the system draw the window while clicks and keys stay queued, so they cannot start a
    // second operation inside the first.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitWindow::End()
{
    if (depth_ == 0 || --depth_ > 0)
        return;
    hide();
    QApplication::restoreOverrideCursor();
}

void WaitWindow::RunCancellable(const std::function<void(std::stop_token)>& work)
{
    std::stop_source stop;
    std::exception_ptr failure;
    // The thread refers to work and failure in this call's frame, which holds because the call
    // waits for the thread before returning.
    QThread* thread = QThread::create([&work, &failure, token = stop.get_token()] {
        try {
            work(token);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is carried
            // over and thrown again at the end.
            failure = std::current_exception();
        }
    });
    QEventLoop loop;
    // finished comes from the other thread, so quit is queued to this one. Even if the work ends
    // before exec starts, the loop still receives it.
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    const QMetaObject::Connection cancel =
        connect(cancelButton_, &QPushButton::clicked, this, [this, &stop] {
            // This is a request: the work stops when it next looks at its token.
            stop.request_stop();
            cancelButton_->setEnabled(false);
        });
    // The rest of the program takes no input until the work is over.
    const bool wasVisible = isVisible();
    // A change of modality takes effect when a window is next shown, so the box is hidden first.
    hide();
    setWindowModality(Qt::ApplicationModal);
    setFixedWidth(440);
    cancelButton_->setEnabled(true);
    cancelButton_->show();
    if (mainWindow_)
        move(mainWindow_->geometry().center() - rect().center());
    show();
    // Busy, yet the button can be pressed.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    // The handler refers to the local stop source and must not outlive it.
    disconnect(cancel);
    cancelButton_->hide();
    setFixedWidth(320);
    hide();
    setWindowModality(Qt::NonModal);
    QApplication::restoreOverrideCursor();
    // Inside a Begin the box was already up, and the outer operation still needs it.
    if (wasVisible)
        show();
    if (failure)
        std::rethrow_exception(failure);
}
