#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// The last component of a slash-separated path: trailing slashes are ignored, "/" (or only slashes) gives
/// "/", and "" gives "". "/bin/rm" is "rm", "/tmp/" is "tmp".
std::string lastPathComponent(std::string_view path);

}  // namespace skerrow
