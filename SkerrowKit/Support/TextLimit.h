#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace skerrow::TextLimit {

/// The text unchanged when it has at most `limit` characters; else cut at its last space (when that keeps at
/// least half the limit) or inside a word, with spaces and ",;:.-" at its ends dropped and "…" after it.
std::string cut(std::string_view text, std::size_t limit);

}  // namespace skerrow::TextLimit
