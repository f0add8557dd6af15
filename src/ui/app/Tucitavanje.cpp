/*
 * Shows a small wait box over the main window while a long operation holds the interface thread.
 * Begin and End nest through a depth counter: the first Begin shows the box and sets the wait
 * cursor, and the End that matches it takes both away. Scope pairs the two calls even when an
 * exception leaves the block.
 */
#include "ui/app/Tucitavanje.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

Tucitavanje::Tucitavanje(QWidget* mainWindow)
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
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
}

void Tucitavanje::Begin()
{
    if (depth_++ > 0)
        return;
    if (mainWindow_)
        move(mainWindow_->geometry().center() - rect().center());
    show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The operation that follows keeps the event loop from running, so the box is painted now.
    // User input stays queued, so a click cannot start something else from inside this call.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tucitavanje::End()
{
    if (depth_ == 0 || --depth_ > 0)
        return;
    hide();
    QApplication::restoreOverrideCursor();
}
