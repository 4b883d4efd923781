#pragma once

#include "gui/platform/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

namespace pel::test {

// Once a modal window of type Window comes up, hands it to `act`, which must close it. Called
// before the call that shows the window and waits in it. A window that does not come up within
// about a second is not waited for: `act` is then never called, which the caller can tell.
template <class Window>
void actOnNextModal(std::function<void(Window&)> act) {
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act = std::move(act), tries, poll] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window) {
            if (++*tries < 100)
                QTimer::singleShot(10, *poll);
            return;
        }
        act(*window);
        *poll = nullptr;  // breaks the cycle between the lambda and its holder
    };
    QTimer::singleShot(0, *poll);
}

// Shows the box through the program's own Qt prompter and, once it is up, hands it to `act`,
// which must close it; answers what the prompter answered.
inline MsgResult actOnShownBox(const MessageBoxRequest& request, std::function<void(QMessageBox&)> act) {
    actOnNextModal<QMessageBox>(std::move(act));
    QtPrompter prompter;
    return prompter.messageBox(request);
}

}  // namespace pel::test
