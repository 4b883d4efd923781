#pragma once

#include <QPointer>
#include <QWidget>

namespace pel {

// Switches the Japanese input method of a form on and off, so that grids of numbers receive plain
// keystrokes while text fields receive Japanese input. A screen takes the context of its form when
// it loads, closes the input method when a grid gets the focus, opens it again for its text fields
// and releases the context when it unloads.
//
// On this platform the input method is switched per widget: opening or closing it applies to the
// control that has the focus within the remembered window (the window itself when none has).
class ClsIME {
public:
    ClsIME() = default;
    // Releases the context as ReleaseContext does.
    ~ClsIME();
    ClsIME(const ClsIME&) = delete;
    ClsIME& operator=(const ClsIME&) = delete;

    // Remembers the window and takes its context; clears the released flag. False without a window.
    bool SetContext(QWidget* hWnd);
    // Opens (true) or closes (false) the input method. False after ReleaseContext, without a
    // context, or when the window is gone; changes nothing then.
    bool SetIMEMode(bool bOpen);
    // Gives the context back once (later calls do nothing) and sets the released flag. True, also
    // when it was released already.
    bool ReleaseContext();

private:
    QPointer<QWidget> m_window;
    bool m_hasContext = false;
    bool m_released = false;
};

}  // namespace pel
