#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// The last component of a path the way the agents' home platform reads it: trailing slashes are ignored,
/// a path of only slashes gives "/", and the empty path gives "".
std::string lastPathComponent(std::string_view path);

}  // namespace skerrow
