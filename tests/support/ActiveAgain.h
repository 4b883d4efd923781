#pragma once

#include <QTest>
#include <QWidget>

namespace pel::test {

// Waits, as a user does before acting on a window, until the widget's window is the active one: on
// a desktop the window system gives the activation back a moment after a message box has gone (the
// program's code after the box runs before it); offscreen a window is active at once. False when it
// is not within five seconds. Whatever the user does next (a key, a click, a look at the focus)
// comes after it.
inline bool activeAgain(const QWidget* widget) {
    QWidget* window = widget->window();
    return window->isActiveWindow() || QTest::qWaitForWindowActive(window);
}

}  // namespace pel::test
