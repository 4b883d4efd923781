#pragma once

#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"

#include <exception>

namespace pel {

// Runs a handler of the user's act (a click, a tool, a cell typed into); whatever it raises is
// shown by ShowUnknownError (a known cause plainly, naming its file; anything else in the
// unexpected-error box) and goes no further.
template <class Action>
void reportErrors(Action action) {
    try {
        action();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Runs a save of the user's data and reports its failure: "ﾃﾞｰﾀの書き込みに失敗しました。" when it
// answers False, ShowUnknownError's box when it raises. True when it saved.
template <class Save>
bool saveReportingFailure(Save save) {
    try {
        if (save())
            return true;
        MsgBox(QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。"), vbExclamation);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    return false;
}

}  // namespace pel
