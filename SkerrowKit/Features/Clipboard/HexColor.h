#pragma once

#include <optional>
#include <string_view>

namespace skerrow {

/// A colour in sRGB, each channel 0 to 1.
struct HexColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;

    /// "#f0a", "ff00aa" or "#ff00aa80" (red, green, blue, then opacity); one "#" is dropped, three digits are
    /// doubled, and only 6 or 8 remain readable. Nothing for any other text.
    static std::optional<HexColor> parse(std::string_view text);

    bool operator==(const HexColor&) const = default;
};

}  // namespace skerrow
