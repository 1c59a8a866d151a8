#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Raw bytes as the pairing protocol moves them: keys, nonces, frames.
using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
/// Lower-case hexadecimal, two digits a byte.
std::string hexOf(const Bytes& bytes);
/// `a` followed by `b`.
Bytes joined(const Bytes& a, const Bytes& b);

}  // namespace skerrow
