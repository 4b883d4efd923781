#include "gui/common/ClsIME.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>

namespace pel {

namespace {

bool isInside(const QWidget* window, const QWidget* w) {
    return w && (w == window || window->isAncestorOf(w));
}

void applyMode(QWidget* w, bool bOpen) {
    // Typing into a control that hides its text must never show a reading in the clear.
    const bool open = bOpen && !w->inputMethodHints().testFlag(Qt::ImhHiddenText);
    w->setAttribute(Qt::WA_InputMethodEnabled, open);
    // The platform asks the focused widget again only when told to.
    if (w->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

}  // namespace

ClsIME::~ClsIME() {
    ReleaseContext();
}

bool ClsIME::SetContext(QWidget* hWnd) {
    if (!hWnd)
        return false;
    stopFollowing();
    m_window = hWnd;
    m_hasContext = true;
    m_released = false;
    return true;
}

bool ClsIME::SetIMEMode(bool bOpen) {
    if (m_released || !m_hasContext || !m_window)
        return false;
    m_open = bOpen;
    // Screens switch the mode from a control's focus-in; whether that runs before or after the
    // hook below, the hook applies the mode remembered last, so the control ends as asked.
    if (!m_focusHook) {
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            m_focusHook = QObject::connect(app, &QApplication::focusChanged,
                                           [this](QWidget*, QWidget* now) { followFocus(now); });
    }
    QWidget* target = m_window->focusWidget();
    if (!isInside(m_window, target))
        target = m_window;
    applyMode(target, bOpen);
    return true;
}

bool ClsIME::ReleaseContext() {
    stopFollowing();
    if (m_hasContext) {
        m_hasContext = false;
        m_window = nullptr;
    }
    m_released = true;
    return true;
}

void ClsIME::followFocus(QWidget* now) {
    if (m_window && isInside(m_window, now))
        applyMode(now, m_open);
}

void ClsIME::stopFollowing() {
    if (m_focusHook)
        QObject::disconnect(m_focusHook);
    m_focusHook = {};
}

}  // namespace pel
