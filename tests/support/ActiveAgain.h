#pragma once

#include "support/WindowManagerActive.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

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

}  // namespace pel::test
