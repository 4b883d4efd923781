#pragma once

#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduMainGui.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <string>

namespace pel::bench {

// What a benchmark of a screen installs: every box and dialog goes to a scripted prompter, so that
// a question the measured path was not meant to ask is seen (and answered) rather than raised and
// swallowed by the close that met it.
struct ScreenPrompts {
    test::ScriptedPrompter prompter;
    PrompterScope scope{&prompter};

    // Whether no box was shown since the last call; otherwise the benchmark fails, naming the
    // first box's text.
    bool noneShown(benchmark::State& state) {
        if (prompter.boxes().isEmpty())
            return true;
        const std::string text = "a box was shown: " + prompter.boxes().first().text.toStdString();
        state.SkipWithError(text.c_str());
        prompter.clear();
        return false;
    }
};

// Closes a screen as the user does (UnloadFormEx), the screen and what it holds destroyed. False
// when the screen stayed open: the close asked, failed or was refused.
inline bool closedAsTheUserCloses(QWidget* screen) {
    const QPointer<QWidget> alive(screen);
    UnloadFormEx(screen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return alive.isNull();
}

}  // namespace pel::bench
