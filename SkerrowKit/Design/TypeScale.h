#pragma once

#include "SkerrowKit/Design/SeasonLook.h"

#include <optional>
#include <span>
#include <string_view>

namespace skerrow {

/// The named fonts views take by name: the system font at a size in points, a weight and a design.
namespace TypeScale {

enum class Weight { thin, light, regular, medium, semibold, bold, black };
enum class Design { standard, monospaced, rounded };

struct Font {
    std::string_view name;
    double size = 13;
    Weight weight = Weight::regular;
    Design design = Design::standard;
    bool italic = false;
    bool operator==(const Font&) const = default;
};

/// Every named font, in the type scale's order.
std::span<const Font> fonts();
/// The font of that name; nothing for a name not in the scale.
std::optional<Font> font(std::string_view name);
/// Session titles: black italic 15 in the vice look, else `title`.
Font viceTitle(std::optional<SeasonLook> season);

}  // namespace TypeScale
}  // namespace skerrow
