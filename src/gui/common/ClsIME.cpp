#include "gui/common/ClsIME.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace pel {

ClsIME::~ClsIME() {
    ReleaseContext();
}

bool ClsIME::SetContext(QWidget* hWnd) {
    if (!hWnd)
        return false;
    m_window = hWnd;
    m_hasContext = true;
    m_released = false;
    return true;
}

bool ClsIME::SetIMEMode(bool bOpen) {
    if (m_released || !m_hasContext || !m_window)
        return false;
    QWidget* target = m_window->focusWidget();
    if (!target || (target != m_window && !m_window->isAncestorOf(target)))
        target = m_window;
    target->setAttribute(Qt::WA_InputMethodEnabled, bOpen);
    // The platform asks the focused widget again only when told to.
    if (target->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    return true;
}

bool ClsIME::ReleaseContext() {
    if (m_hasContext) {
        m_hasContext = false;
        m_window = nullptr;
    }
    m_released = true;
    return true;
}

}  // namespace pel
