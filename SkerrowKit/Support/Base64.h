#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow::Base64 {

std::string encode(const std::vector<std::uint8_t>& bytes);
/// Standard alphabet with padding; nothing for text that is not base64.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace skerrow::Base64
