#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace skerrow
