#pragma once

#include "core/common/MduMain.h"

#include <exception>

namespace pel {

// Runs a handler of the user's act (a click, a tool, a cell typed into); whatever it raises is
// shown in the unexpected-error box and goes no further.
template <class Action>
void reportErrors(Action action) {
    try {
        action();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

}  // namespace pel
