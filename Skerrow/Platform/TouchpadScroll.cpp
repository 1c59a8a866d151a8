#include "Skerrow/Platform/TouchpadScroll.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

namespace skerrow {

bool touchpadScrollsInWheelAngles(qint64 deviceId)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || deviceId <= 0 || deviceId > 0xffff) return false;
    // The driver gives tapping only to touchpads.
    static constexpr char name[] = "libinput Tapping Enabled";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
    const xcb_atom_t property = atom ? atom->atom : XCB_ATOM_NONE;
    std::free(atom);
    if (property == XCB_ATOM_NONE) return false;
    xcb_input_xi_get_property_reply_t* reply = xcb_input_xi_get_property_reply(
        connection,
        xcb_input_xi_get_property(connection, xcb_input_device_id_t(deviceId), 0, property, XCB_ATOM_ANY, 0, 1),
        nullptr);
    const bool present = reply && reply->type != XCB_ATOM_NONE;
    std::free(reply);
    return present;
}

}  // namespace skerrow
