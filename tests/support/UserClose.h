#pragma once

#include <QCloseEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace pel::test {

// Asks the window to close as the user does at its close box: a close event from the window
// system, which the window's close handler can tell from a close by code. Answers whether the
// window accepted it. Only the handler runs; the window is not hidden.
inline bool closeAsTheUser(QWidget& window) {
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Delivered straight to the window: sending it through the application would mark it as
    // coming from code.
    static_cast<QObject&>(window).event(&event);
    return event.isAccepted();
}

}  // namespace pel::test
