/*
 * Blocking reads of atoms and window properties, each one a round trip to the server. A failed
 * request, a missing property and a wrong type all come back as an empty result, so callers need
 * no error path, and the atom none can be passed straight on as a property.
 */
#include "Skerrow/Platform/X11Properties.h"

#include <cstdlib>
#include <cstring>

namespace skerrow::X11Properties {

xcb_atom_t atom(xcb_connection_t* connection, const char* name, bool onlyIfExists)
{
    const auto cookie = xcb_intern_atom(connection, static_cast<std::uint8_t>(onlyIfExists),
                                        static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t value = reply->atom;
    std::free(reply);
    return value;
}

std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type, std::uint32_t count)
{
    std::vector<std::uint32_t> values;
    if (property == XCB_ATOM_NONE) return values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr);
    if (!reply) return values;
    // When the type differs the server names the real one and sends no value. The format check
    // keeps 8-bit or 16-bit data from being read as 32-bit values.
    if (reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 12 bytes make three values.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

std::string text(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                 std::uint32_t length)
{
    std::string value;
    // As a type, zero would ask the server for any type.
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return value;
    // Properties are read in units of four bytes, rounded up: a length of 10 asks for three units.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, (length + 3) / 4), nullptr);
    if (!reply) return value;
    if (reply->type == type && reply->format == 8) {
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
    return value;
}

}  // namespace skerrow::X11Properties
