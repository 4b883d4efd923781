#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace pel {

// Switches the Japanese input method of a form on and off, so that grids of numbers receive plain
// keystrokes while text fields receive Japanese input. A screen takes the context of its form when
// it loads, closes the input method when a grid gets the focus, opens it again for its text fields
// and releases the context when it unloads.
//
// The open or closed state belongs to the whole form, as an input context shared by its controls
// would: this platform can only switch the input method per widget, so the mode set last is applied
// to the control that has the focus and then to every control of the form that gains the focus
// later (a grid's cell editor, a second pane), until the mode is set again or the context is
// released. Controls that hide what is typed (password fields) are never opened.
class ClsIME {
public:
    ClsIME() = default;
    // Releases the context as ReleaseContext does.
    ~ClsIME();
    ClsIME(const ClsIME&) = delete;
    ClsIME& operator=(const ClsIME&) = delete;

    // Remembers the window and takes its context; clears the released flag and forgets a mode set
    // for a former context. False without a window.
    bool SetContext(QWidget* hWnd);
    // Opens (true) or closes (false) the input method of the form. False after ReleaseContext,
    // without a context, or when the window is gone; changes nothing then.
    bool SetIMEMode(bool bOpen);
    // Gives the context back once (later calls do nothing), stops applying the mode to controls
    // that gain the focus, and sets the released flag. True, also when it was released already.
    bool ReleaseContext();

private:
    void followFocus(QWidget* now);
    void stopFollowing();

    QPointer<QWidget> m_window;
    bool m_hasContext = false;
    bool m_released = false;
    bool m_open = true;
    QMetaObject::Connection m_focusHook;
};

}  // namespace pel
