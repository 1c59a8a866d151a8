#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// The text as one single-quoted word of a POSIX shell: each single quote inside written as '\''.
std::string singleQuoted(std::string_view text);

}  // namespace skerrow
