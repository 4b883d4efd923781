#pragma once

#include "core/platform/prompt/Prompter.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowManagerActive.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace pel::test {

// Answers a message box as a user does once it is in front of him: once it is on the screen (its
// window exposed) and the active window, for the program and for the desktop's window manager
// alike (answered before the manager has done activating it, it leaves the manager nothing to give
// the activation back to: see WindowManagerActive.h); or after five seconds without, so that a box
// never activated fails the test that waits on the window under it rather than hangs it.
class AnsweredOnceInFront final : public QObject {
public:
    explicit AnsweredOnceInFront(QMessageBox& box) : m_box(box), m_activations([this] { answerIfInFront(); }) {
        box.winId();  // its window, watched from before it is shown
        box.installEventFilter(this);
        box.windowHandle()->installEventFilter(this);
        m_late.setSingleShot(true);
        m_late.callOnTimeout(this, [this] { answer(); });
        m_late.start(5000);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose || event->type() == QEvent::WindowActivate)
            answerIfInFront();
        return false;
    }

private:
    void answerIfInFront() {
        if (m_box.isActiveWindow() && m_box.windowHandle()->isExposed() && activeForTheWindowManager(m_box))
            answer();
    }
    void answer() {
        if (m_answered)
            return;
        m_answered = true;
        m_late.stop();
        // Once the event that brought it in front has been handled everywhere.
        QMetaObject::invokeMethod(&m_box, [box = &m_box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
    }

    QMessageBox& m_box;
    WindowManagerActivations m_activations;
    QTimer m_late;
    bool m_answered = false;
};

// A message box shown as the program shows one (QtPrompter): a modal window of its own over the
// active window, run in an event loop of its own, which takes the activation from the window being
// worked in while the question stands, and is answered once in front of the user (above). The
// window it took the activation from gets it back only after the box has gone, and after the code
// that asked has gone on: on a desktop the window manager gives it back; offscreen, where no
// window system does, it is given back here once the code that asked has gone on.
inline void showAsOnTheDesktop(const MessageBoxRequest& request) {
    QPointer<QWidget> from = QApplication::activeWindow();
    QMessageBox box(from);
    box.setWindowTitle(request.title);
    box.setText(request.text);
    box.setStandardButtons(QMessageBox::Ok);
    AnsweredOnceInFront answered(box);
    box.exec();
    if (from && QGuiApplication::platformName() == QLatin1String("offscreen"))
        QTimer::singleShot(0, from, [from] { from->activateWindow(); });
}

// For its lifetime every message box the tests answer is shown as on the desktop (above), on any
// platform: the GUI tests on a desktop show them so throughout.
class BoxesAsOnTheDesktop {
public:
    BoxesAsOnTheDesktop() { ScriptedPrompter::showBoxesBy(showAsOnTheDesktop); }
    ~BoxesAsOnTheDesktop() { ScriptedPrompter::showBoxesBy(s_always ? showAsOnTheDesktop : nullptr); }
    BoxesAsOnTheDesktop(const BoxesAsOnTheDesktop&) = delete;
    BoxesAsOnTheDesktop& operator=(const BoxesAsOnTheDesktop&) = delete;

    // Every box, for the whole run (the GUI tests' main, on a desktop).
    static void always() {
        s_always = true;
        ScriptedPrompter::showBoxesBy(showAsOnTheDesktop);
    }

private:
    static inline bool s_always = false;
};

}  // namespace pel::test
