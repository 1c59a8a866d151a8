#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// The last component of a path the way the agents' home platform reads it: trailing slashes are ignored,
/// a path of only slashes gives "/", and the empty path gives "".
std::string lastPathComponent(std::string_view path);

/// The path the way the agents' home platform standardises it: a leading "~" or "~/" becomes `home`, empty and
/// "." components go, and in an absolute path ".." takes the component before it away (never above "/"); no
/// trailing "/" is left except for "/" itself. The file system is not asked, so links stay as written.
std::string standardizedPath(std::string_view path, std::string_view home);

/// Whether two paths name one place once made plain ("." and ".." resolved, repeated "/" merged); the file system
/// is not asked, so links are not followed.
bool samePath(std::string_view a, std::string_view b);

}  // namespace skerrow
