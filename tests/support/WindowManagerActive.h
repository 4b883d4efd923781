#pragma once

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace pel::test {

// Whether the desktop's window manager holds the window as the active one. On X11, Qt takes a
// window as active as soon as the X server gives it the focus, and the window manager learns of it
// from the same event, in its own time: until it has done (it names the window in the root window's
// _NET_ACTIVE_WINDOW), a window closed leaves it with no window to give the activation back to, and
// the window under it is never activated again. Where no window manager activates windows
// (offscreen), the window's being active in the program is all there is: true then.
inline bool activeForTheWindowManager(const QWidget& window);

// For its lifetime, calls back each time the window manager names another active window (on X11;
// never elsewhere).
class WindowManagerActivations final : public QAbstractNativeEventFilter {
public:
    explicit WindowManagerActivations(std::function<void()> changed);
    ~WindowManagerActivations() override;
    WindowManagerActivations(const WindowManagerActivations&) = delete;
    WindowManagerActivations& operator=(const WindowManagerActivations&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> m_changed;
    bool m_onX11 = false;
};

namespace window_manager_detail {

inline xcb_connection_t* x11Connection() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t rootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

inline xcb_atom_t activeWindowAtom(xcb_connection_t* connection) {
    static const char kName[] = "_NET_ACTIVE_WINDOW";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr),
        &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

}  // namespace window_manager_detail

inline bool activeForTheWindowManager(const QWidget& window) {
    using namespace window_manager_detail;
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return true;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, rootOf(connection), activeWindowAtom(connection),
                                                XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < int(sizeof(xcb_window_t)))
        return false;
    const auto active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    return active == xcb_window_t(window.window()->winId());
}

inline WindowManagerActivations::WindowManagerActivations(std::function<void()> changed)
    : m_changed(std::move(changed)) {
    using namespace window_manager_detail;
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    m_onX11 = true;
    // The root window's changes of property come to this client as well as to whom else they go.
    const xcb_window_t root = rootOf(connection);
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr), &std::free);
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

inline WindowManagerActivations::~WindowManagerActivations() {
    if (m_onX11)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

inline bool WindowManagerActivations::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    using namespace window_manager_detail;
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* changed = static_cast<const xcb_property_notify_event_t*>(message);
    static const xcb_atom_t active = activeWindowAtom(x11Connection());
    if (changed->atom == active)
        m_changed();
    return false;
}

}  // namespace pel::test
