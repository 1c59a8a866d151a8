#include "Skerrow/Platform/X11WindowHints.h"

#include "Skerrow/Platform/X11Properties.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace skerrow {
namespace {

void applyPanelHints(QWindow& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());

    const xcb_atom_t netWmState = X11Properties::atom(connection, "_NET_WM_STATE");
    const xcb_atom_t netWmDesktop = X11Properties::atom(connection, "_NET_WM_DESKTOP");
    const std::vector<xcb_atom_t> states = {
        X11Properties::atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
        X11Properties::atom(connection, "_NET_WM_STATE_SKIP_PAGER"),
        X11Properties::atom(connection, "_NET_WM_STATE_STICKY"),
        X11Properties::atom(connection, "_NET_WM_STATE_ABOVE"),
    };
    const uint32_t everyDesktop = 0xFFFFFFFF;
    if (!window.isVisible()) {
        // The window manager reads these properties when the window is mapped; Qt merges its own states in.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, netWmState, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(states.size()), states.data());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmDesktop, XCB_ATOM_CARDINAL, 32, 1,
                            &everyDesktop);
        xcb_flush(connection);
        return;
    }

    // A mapped window changes state only through client messages to the root window.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto send = [&](xcb_atom_t type, uint32_t a, uint32_t b, uint32_t c) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = type;
        event.data.data32[0] = a;
        event.data.data32[1] = b;
        event.data.data32[2] = c;
        event.data.data32[3] = 1;  // source: application
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    };
    constexpr uint32_t add = 1;
    send(netWmState, add, states[0], states[1]);
    send(netWmState, add, states[2], states[3]);
    send(netWmDesktop, everyDesktop, 1, 0);
    xcb_flush(connection);
}

/// The name the X window manager gives itself on its check window (EWMH); empty without one.
std::string windowManagerName(xcb_connection_t* connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto check = X11Properties::cardinals(
        connection, root, X11Properties::atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    if (check.empty()) return {};
    return X11Properties::text(connection, check.front(), X11Properties::atom(connection, "_NET_WM_NAME"),
                               X11Properties::atom(connection, "UTF8_STRING"), 64);
}

/// Sway's Xwayland window manager (wlroots') puts every floating window in the middle of the screen and keeps
/// no window above a Wayland one; a window it does not manage (override-redirect) stays where it asks to be,
/// above every window, and takes no keyboard as it maps (a utility window).
bool windowManagerMovesPanels()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    return windowManagerName(x11->connection()) == "wlroots wm";
}

}  // namespace

void presentPanel(QWindow& window)
{
    if (window.isVisible()) {
        window.raise();
        return;
    }
    if (!window.handle() && windowManagerMovesPanels()) window.setFlag(Qt::X11BypassWindowManagerHint);
    // A window that maps comes up in front; the hints go on before and again after.
    window.create();
    applyPanelHints(window);
    window.show();
    applyPanelHints(window);
}

bool compositorRunning()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* connection = x11->connection();
    // A compositing manager owns the selection of its screen.
    const xcb_atom_t selection = X11Properties::atom(connection, "_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!reply) return false;
    const bool owned = reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
}

}  // namespace skerrow
