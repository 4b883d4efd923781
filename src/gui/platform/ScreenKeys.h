#pragma once

class QKeyEvent;

namespace pel {

// The keys that move from one screen of the frame to another, the same on every platform (the
// platforms' own bindings for the next window differ: X11's knows Ctrl+Tab alone): Ctrl+Tab and
// Ctrl+F6 go to the next screen, and with Shift (Ctrl+Shift+Tab, Ctrl+Shift+F6) to the previous.
//
//     switch (screenStepOf(key)) {
//     case ScreenStep::Next: mdi->activateNextSubWindow(); break;
//     …
enum class ScreenStep { None, Next, Previous };
ScreenStep screenStepOf(const QKeyEvent* key);

}  // namespace pel
