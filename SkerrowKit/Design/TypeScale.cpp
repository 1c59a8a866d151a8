/*
 * Holds the type scale as a constant table and finds its fonts by name. Callers either walk the
 * whole scale or ask for one entry and get a copy. The vice title sits outside the table because
 * it depends on the season look: it is a font of its own under vice and a renamed copy of the
 * ordinary title otherwise.
 */
#include "SkerrowKit/Design/TypeScale.h"

#include <array>

namespace skerrow::TypeScale {
namespace {

using enum Weight;
constexpr Design mono = Design::monospaced;
constexpr Design standard = Design::standard;

// The size must match the number of rows: a missing row leaves an entry with an empty name, an
// extra one does not compile.
constexpr std::array<Font, 37> scale = {{
    {"largeTitle", 22, bold, standard},
    {"title", 15, semibold, standard},
    {"headline", 13, semibold, standard},
    {"body", 13, regular, standard},
    {"subtitle", 15, regular, standard},
    {"secondary", 12, regular, standard},
    {"caption", 11, medium, standard},
    {"micro", 10, semibold, standard},
    {"mono", 12, regular, mono},
    {"iconS", 12, medium, standard},
    {"iconM", 15, medium, standard},
    {"countdown", 72, bold, Design::rounded},
    {"iconL", 22, medium, standard},
    {"bodyL", 14, regular, standard},
    {"chrome", 13, regular, standard},
    {"menuIcon", 13, regular, standard},
    {"rowTitle", 13, medium, standard},
    {"rowTitleL", 14, medium, standard},
    {"headlineL", 14, semibold, standard},
    {"labelBoldL", 14, bold, standard},
    {"monoL", 14, regular, mono},
    {"captionBold", 11, bold, standard},
    {"titleL", 20, semibold, standard},
    {"eventTitle", 28, bold, standard},
    {"iconXL", 28, light, standard},
    {"iconDrop", 26, regular, standard},
    {"badge", 9, bold, standard},
    {"stat", 30, regular, standard},
    {"ringValue", 24, semibold, standard},
    {"ringUnit", 13, medium, standard},
    {"clockThin", 46, thin, standard},
    {"timerRunning", 38, light, standard},
    {"timerWing", 12, semibold, standard},
    {"prompter", 26, semibold, standard},
    {"prompterLarge", 34, semibold, standard},
    {"wingLabel", 11, medium, standard},
    {"wingCount", 12, semibold, mono},
}};

}  // namespace

std::span<const Font> fonts() { return scale; }

// Names are compared exactly, including case, and an unknown name gives no value, not a default
// font.
std::optional<Font> font(std::string_view name)
{
    for (const auto& entry : scale) {
        if (entry.name == name) return entry;
    }
    return std::nullopt;
}

Font viceTitle(std::optional<SeasonLook> season)
{
    if (season == SeasonLook::vice) return {"viceTitle", 15, black, standard, true};
    // The optional is dereferenced without a check, so the table has to keep an entry called
    // "title". Here that gives 15 points, semibold.
    auto title = *font("title");
    // `title` is a copy, so renaming it leaves the shared scale unchanged, and the result has the
    // same name under every look.
    title.name = "viceTitle";
    return title;
}

}  // namespace skerrow::TypeScale
