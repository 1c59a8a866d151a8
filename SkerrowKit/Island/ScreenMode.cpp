/*
 * Maps screen modes to stored text and localized titles through one table, and picks the mode to
 * start from out of saved settings.
 */
#include "SkerrowKit/Island/ScreenMode.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/RawValues.h"

namespace skerrow::ScreenModes {
namespace {

constexpr std::array<RawCase<ScreenMode>, 3> table = {{
    {ScreenMode::all, "all", "Todas"},
    {ScreenMode::main, "main", "Principal"},
    {ScreenMode::choose, "choose", "Escolher…"},
}};

}  // namespace

std::string_view rawValue(ScreenMode mode) { return rowOf(table, mode).raw; }
std::optional<ScreenMode> fromRawValue(std::string_view raw) { return caseNamed(table, raw); }
std::string title(ScreenMode mode) { return L(rowOf(table, mode).title); }

ScreenMode resolve(std::optional<std::string_view> stored, std::optional<std::string_view> chosenName)
{
    if (stored) {
        if (auto mode = fromRawValue(*stored)) return *mode;
    }
    // Also reached when the stored text names no mode. An empty screen name counts as none, so it
    // gives `all`.
    return chosenName && !chosenName->empty() ? ScreenMode::choose : ScreenMode::all;
}

}  // namespace skerrow::ScreenModes
