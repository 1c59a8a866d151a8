/*
 * Recognises a libinput touchpad on X11 by reading driver properties of an input device from the X
 * server. The tapping property marks a touchpad by being there, whatever its value; a second
 * property then gives the scrolling direction. Each lookup waits for the server's replies.
 */
#include "Skerrow/Platform/TouchpadScroll.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

namespace skerrow {
namespace {

/// The first byte of a device property; nothing when the device lacks it (or no client ever named it).
std::optional<std::uint8_t> deviceByte(xcb_connection_t* connection, xcb_input_device_id_t device, const char* name)
{
    // The 1 asks for an existing atom only, so a lookup never creates the name on the server.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
    const xcb_atom_t property = atom ? atom->atom : XCB_ATOM_NONE;
    std::free(atom);
    if (property == XCB_ATOM_NONE) return std::nullopt;
    xcb_input_xi_get_property_reply_t* reply = xcb_input_xi_get_property_reply(
        connection, xcb_input_xi_get_property(connection, device, 0, property, XCB_ATOM_ANY, 0, 1), nullptr);
    std::optional<std::uint8_t> value;
    if (reply && reply->type != XCB_ATOM_NONE && reply->format == 8 && reply->num_items >= 1) {
        value = *static_cast<const std::uint8_t*>(xcb_input_xi_get_property_items(reply));
    }
    std::free(reply);
    return value;
}

}  // namespace

std::optional<TouchpadScroll> TouchpadScroll::ofDevice(qint64 deviceId)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // Device ids are 16 bits wide here, and a larger value would wrap in the cast: 65538 would
    // become device 2.
    if (!connection || deviceId <= 0 || deviceId > 0xffff) return std::nullopt;
    const auto device = xcb_input_device_id_t(deviceId);
    // The driver gives tapping only to touchpads.
    if (!deviceByte(connection, device, "libinput Tapping Enabled")) return std::nullopt;
    // A missing direction property is unequal to 1, so it reads as not natural.
    return TouchpadScroll{.natural = deviceByte(connection, device, "libinput Natural Scrolling Enabled") == 1};
}

}  // namespace skerrow
