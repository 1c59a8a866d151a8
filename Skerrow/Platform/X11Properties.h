#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace skerrow::X11Properties {

/// The atom of `name`; none when the server has none and `onlyIfExists` is set, or when the request fails.
xcb_atom_t atom(xcb_connection_t* connection, const char* name, bool onlyIfExists = false);

/// The 32-bit values of a window's property of `type`, at most `count`; none when it is missing, of another type
/// or the property is no atom.
std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type, std::uint32_t count);

/// A window's 8-bit property of `type` as text, at most `length` bytes; empty when it is missing or of another type.
std::string text(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                 std::uint32_t length);

}  // namespace skerrow::X11Properties
