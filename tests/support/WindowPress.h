#pragma once

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace pel::test {

// How the mouse comes down on a spot.
enum class Click {
    Quick,   // press and release back to back, nothing handled between them (a touchpad tap)
    Double,  // the two clicks of a double-click
};

// Clicks the spot of the widget (its centre when none is given) as the window system delivers it:
// to the widget's window first, which hands it to the widget under the mouse, so that the focus
// moves, and a double-click is made, as they do for the user.
inline void clickAsTheWindowSystem(QWidget* widget, Click how = Click::Quick, QPoint spot = QPoint()) {
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, spot.isNull() ? widget->rect().center() : spot);
    if (how == Click::Double)
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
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
