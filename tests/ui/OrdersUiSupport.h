#pragma once
// Helpers of the order window tests: a fresh database from the built template, widgets by name,
// typing any text, and acting on the next modal dialog from inside its event loop.
#include "core/data/Database.h"
#include "core/data/DbBackup.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace ui_test {

inline void UseSerbianLocale()
{
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
}

inline QString NewDatabase(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("baza.db"));
    CreateVerifiedCopy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"), path);
    return path;
}

template <typename T> T* Find(QObject& parent, const QString& name)
{
    T* child = parent.findChild<T*>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}

// Shows a window and makes it the active one, so that focus moves as for a user.
inline bool ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Types the text as key clicks; letters outside ASCII are sent as text events.
inline void Type(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 32 && ch.unicode() < 127)
            QTest::keyClick(widget, static_cast<char>(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Runs action on the next modal dialog once it is shown; records its caption in *caption.
// When no dialog appears within a few event loop rounds, nothing runs.
inline void OnNextModal(std::function<void(QDialog*)> action, QString* caption = nullptr,
                        int attempts = 50)
{
    QTimer::singleShot(0, [action, caption, attempts] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (attempts > 0)
                OnNextModal(action, caption, attempts - 1);
            return;
        }
        if (caption)
            *caption = dialog->windowTitle();
        action(dialog);
    });
}

// A program folder holding the template database (and, when asked, the report templates) as the
// program ships them, and an empty LOCALAPPDATA, so that a main window starts as on a new machine.
inline void Install(const QTemporaryDir& program, const QTemporaryDir& local,
                    bool withReportTemplates = false)
{
    QStringList names = {QStringLiteral("baza-template.db")};
    if (withReportTemplates)
        names << QStringLiteral("nalog_prenos.lrf") << QStringLiteral("nalog_uplata.lrf");
    for (const QString& name : names)
        QFile::copy(QStringLiteral(ZORNIK_BIN_DIR "/") + name, program.filePath(name));
    qputenv("LOCALAPPDATA", local.path().toUtf8());
}

} // namespace ui_test
