#pragma once

#include "support/ActiveAgain.h"

#include <QApplication>
#include <QCursor>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <cstdlib>

namespace pel::test {

// How the mouse comes down on a spot.
enum class Click {
    Quick,   // press and release back to back, nothing handled between them (a touchpad tap)
    Double,  // the two clicks of a double-click
};

// Clicks the spot of the widget (its centre when none is given) as the window system delivers it:
// to the widget's window first, which hands it to the widget under the mouse, so that the focus
// moves, and a double-click is made, as they do for the user. Like every act below, it waits for
// the window to be active first, as the user does (activeAgain).
inline void clickAsTheWindowSystem(QWidget* widget, Click how = Click::Quick, QPoint spot = QPoint()) {
    activeAgain(widget);
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, spot.isNull() ? widget->rect().center() : spot);
    if (how == Click::Double)
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// Turns the mouse wheel over the spot of the widget (its centre when none is given), a notch at a
// time, down for notches above 0 and up below, as the window system delivers it: to the widget's
// window first, which hands it to the widget under the pointer and, while none takes it, to its
// parents, moving the focus as Qt does for the wheel.
// With modifiers, they are held as it turns (Alt held over it).
inline void wheelAsTheWindowSystem(QWidget* widget, int notches, QPoint spot = QPoint(),
                                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    activeAgain(widget);
    QWidget* top = widget->window();
    const QPointF at = widget->mapTo(top, spot.isNull() ? widget->rect().center() : spot);
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent turn(at, top->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton,
                         modifiers, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&turn);
        qApp->notify(top->windowHandle(), &turn);
    }
}

// A key with its modifiers pressed and released in the widget's window, as the window system
// delivers it: the window's shortcuts first, then the widget with the focus.
inline void keyAsTheWindowSystem(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The keys let go: the next event the window system delivers (the mouse, still) tells the program
// that no modifier is held any more, which the release of a modifier does not (it carries the
// state before it).
inline void modifiersLetGo(QWindow* window) {
    QTest::mouseMove(window, window->mapFromGlobal(QCursor::pos()));
}

inline void keyAsTheWindowSystem(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    activeAgain(widget);
    QWindow* window = widget->window()->windowHandle();
    QTest::keyClick(window, key, modifiers);
    if (modifiers != Qt::NoModifier)
        modifiersLetGo(window);
}

// Alt pressed, and released, in the widget's window as the window system delivers them: each with
// the state of the keys before it (Alt then reads as held as it is pressed, and held as it is
// released).
inline void pressAltAsTheWindowSystem(QWidget* widget) {
    activeAgain(widget);
    QTest::simulateEvent(widget->window()->windowHandle(), true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
}
inline void releaseAltAsTheWindowSystem(QWidget* widget) {
    QWindow* window = widget->window()->windowHandle();
    QTest::simulateEvent(window, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
    modifiersLetGo(window);
}

// Alt pressed and released alone in the widget's window, nothing between: the two are handed over
// back to back, as a quick tap reaches the program, with no other event of the window system taken
// between them (on a busy desktop a crossing or a move the server sent earlier would otherwise land
// between them, and Qt's menu bar rightly takes anything between for no tap).
inline void tapAltAsTheWindowSystem(QWidget* widget) {
    activeAgain(widget);
    QWindow* window = widget->window()->windowHandle();
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::processEvents();
    modifiersLetGo(window);
}

// Escape in the menu open over the widget's window, as the user closes a menu: the menu goes and
// its menu bar keeps the keys, as it does after a menu opened from it. On a desktop the window is
// given back its activation, and the bar the focus, a moment after the menu has gone; the user
// waits to see the bar has the keys before going on. True when it has them within five seconds.
inline bool escapeFromTheMenu(QWidget* widget, QMenuBar* bar) {
    if (QWidget* popup = QApplication::activePopupWidget())
        keyAsTheWindowSystem(popup, Qt::Key_Escape);
    return activeAgain(widget) && focusSettles([bar] { return bar->hasFocus(); });
}

// The centre of the close box on the sub-window's title bar.
inline QPoint closeBoxOf(QMdiSubWindow* sub) {
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = sub->windowState();
    option.text = sub->windowTitle();
    const int border = sub->isMaximized() ? 0 : 4;
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    option.rect = QRect(border, border, sub->width() - 2 * border, height - border);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, sub).center();
}

}  // namespace pel::test
