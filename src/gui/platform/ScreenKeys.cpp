/*
 * Reads a step between screens from a key event's key and modifiers alone, keeping no state.
 */
#include "gui/platform/ScreenKeys.h"

#include <QKeyEvent>

namespace pel {

ScreenStep screenStepOf(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // Ctrl is required, and Alt or Meta beside it gives None; Shift only sets the direction.
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return ScreenStep::None;
    const bool back = mods & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_F6: return back ? ScreenStep::Previous : ScreenStep::Next;
    // Shift+Tab comes as a key of its own.
    case Qt::Key_Backtab: return ScreenStep::Previous;
    default: return ScreenStep::None;
    }
}

}  // namespace pel
