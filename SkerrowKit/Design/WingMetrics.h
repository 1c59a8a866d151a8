#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace skerrow {

/// The width rule of the closed island's wing texts: glyph advances summed without shaping or kerning.
namespace WingMetrics {

/// The advance of a character in the measuring font; nothing when the font cannot draw it.
using AdvanceLookup = std::function<std::optional<double>(char32_t character)>;

/// The whole points a text needs: a character without a glyph counts 1.3 × the point size, once for a pair of
/// surrogates.
double width(std::u16string_view text, double pointSize, const AdvanceLookup& advance);

}  // namespace WingMetrics
}  // namespace skerrow
