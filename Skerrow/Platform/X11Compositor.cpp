/*
 * Asks the X server whether anyone owns the compositing manager's selection for screen 0, and
 * wants shaped windows when nobody does. The answer is worked out afresh at each call, over Qt's
 * own connection.
 */
#include "Skerrow/Platform/X11Compositor.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace skerrow {

bool needsWindowShape()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* connection = x11->connection();
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    const std::string name = "_NET_WM_CM_S0";
    auto atomCookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str());
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
    // A failed request counts as no compositing manager, so the windows get shaped.
    if (!atom) return true;
    auto ownerCookie = xcb_get_selection_owner(connection, atom->atom);
    free(atom);
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(connection, ownerCookie, nullptr);
    if (!owner) return true;
    const bool composited = owner->owner != XCB_NONE;
    free(owner);
    return !composited;
}

}  // namespace skerrow
