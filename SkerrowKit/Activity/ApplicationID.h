#pragma once

#include <string_view>

namespace skerrow {

/// The identifier of the application behind a notification or a badge, as the desktop names its entry
/// ("org.gnome.Nautilus"). It comes from outside, so it names a file only when it is one plain name.
namespace ApplicationID {

/// Letters, digits, '.', '_' and '-', starting with a letter or digit, without "..", at most 255 characters.
bool isPlain(std::string_view id);

}  // namespace ApplicationID
}  // namespace skerrow
