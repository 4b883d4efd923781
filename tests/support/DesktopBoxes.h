#pragma once

#include "core/platform/prompt/Prompter.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace pel::test {

// A message box shown as the program shows one (QtPrompter): a modal window of its own over the
// active window, run in an event loop of its own, which takes the activation from the window being
// worked in while the question stands. It is answered once it has been the active window for a
// moment, as a user reads it first (answered at once, it leaves X11's window manager and Qt
// disagreeing now and then about which window has the focus), or after five seconds without. The
// window it took the activation from gets it back only after the box has gone, and after the code
// that asked has gone on: on a desktop the window manager gives it back; offscreen, where no
// window system does, it is given back here a moment later.
inline void showAsOnTheDesktop(const MessageBoxRequest& request) {
    QPointer<QWidget> from = QApplication::activeWindow();
    QMessageBox box(from);
    box.setWindowTitle(request.title);
    box.setText(request.text);
    box.setStandardButtons(QMessageBox::Ok);
    QTimer answer;
    QElapsedTimer shown;
    QElapsedTimer read;
    QObject::connect(&answer, &QTimer::timeout, &box, [&] {
        if (box.isActiveWindow() && !read.isValid())
            read.start();
        if ((read.isValid() && read.elapsed() >= 50) || shown.elapsed() > 5000)
            box.done(QMessageBox::Ok);
    });
    shown.start();
    answer.start(5);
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
