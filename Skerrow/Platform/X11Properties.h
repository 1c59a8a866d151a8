#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace skerrow::X11Properties {

/// The atom of `name`; none when the server has none and `onlyIfExists` is set, or when the request fails.
xcb_atom_t atom(xcb_connection_t* connection, const char* name, bool onlyIfExists = false);

/// The 32-bit values of a window's property of `type`, at most `count`; none when it is missing, of another type
/// or the property is no atom.
std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type, std::uint32_t count);

}  // namespace skerrow::X11Properties
