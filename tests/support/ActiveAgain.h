#pragma once

#include "support/WindowManagerActive.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace pel::test {

// Waits, as a user does before acting on a window, until the widget's window is the active one: on
// a desktop the window system gives the activation back a moment after a message box has gone (the
// program's code after the box runs before it), and a window just shown is active for the program
// before the window manager has done with it (until then it may still hold the pointer, and a menu
// opened by a click or a key closes at once); offscreen a window is active at once. A window the
// window manager never activates (a popup menu) is waited for in the program alone. False when it
// is not within five seconds. Whatever the user does next (a key, a click, a look at the focus)
// comes after it.
inline bool activeAgain(const QWidget* widget) {
    QWidget* window = widget->window();
    if (!window->isActiveWindow() && !QTest::qWaitForWindowActive(window))
        return false;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return true;
    QEventLoop settled;
    const WindowManagerActivations activations([&] {
        if (activeForTheWindowManager(*window))
            settled.quit();
    });
    if (activeForTheWindowManager(*window))
        return true;
    QTimer::singleShot(5000, &settled, &QEventLoop::quit);
    settled.exec();
    return activeForTheWindowManager(*window);
}

// Waits, as a user does, until the focus is where `has` looks for it: on a desktop a window given
// back its activation (a menu closed, another window left) has the focus put back into its input
// as the window system's events for it are handled, a moment after the window is active; a key
// the user types then comes after those events. False when it is not there within five seconds.
inline bool focusSettles(const std::function<bool()>& has) {
    if (has())
        return true;
    QEventLoop settled;
    const QMetaObject::Connection changed =
        QObject::connect(qApp, &QApplication::focusChanged, &settled, [&] {
            if (has())
                settled.quit();
        });
    QTimer::singleShot(5000, &settled, &QEventLoop::quit);
    settled.exec();
    QObject::disconnect(changed);
    return has();
}

}  // namespace pel::test
