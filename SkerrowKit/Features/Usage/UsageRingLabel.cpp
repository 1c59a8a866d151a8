/*
 * Turns an optional usage percentage into a ring's figures. An absent or non-finite value stays
 * absent until the label puts the no-data text in its place.
 */
#include "SkerrowKit/Features/Usage/UsageRingLabel.h"

#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"

#include <algorithm>
#include <cmath>

namespace skerrow::UsageRingLabel {
namespace {

std::optional<long> capped(std::optional<double> used, double ceiling)
{
    // Infinity is refused here because the cap below would turn it into a real-looking ceiling.
    if (!used || !std::isfinite(*used)) return std::nullopt;
    if (*used <= 0) return 0;
    return UsageGlanceLook::rounded(std::min(*used, ceiling));
}

}  // namespace

std::optional<long> percent(std::optional<double> used) { return capped(used, 100); }
std::optional<long> shownPercent(std::optional<double> used) { return capped(used, 999); }

bool isOver(std::optional<double> used)
{
    // Judged after rounding, like the figure shown: 100.4 gives 100 and is not over, 100.5 gives
    // 101 and is.
    return used && std::isfinite(*used) && UsageGlanceLook::rounded(*used) > 100;
}

std::optional<std::string> value(std::optional<double> used)
{
    const auto figure = shownPercent(used);
    return figure ? std::optional(std::to_string(*figure) + "%") : std::nullopt;
}

std::string text(const std::string& title, std::optional<double> used, const std::optional<std::string>& renewal,
                 const std::string& noData)
{
    std::string out;
    // With no figure and an empty `noData`, the separator is left out along with the part.
    for (const std::string& part : {title, value(used).value_or(noData), renewal.value_or("")}) {
        if (part.empty()) continue;
        if (!out.empty()) out += ", ";
        out += part;
    }
    return out;
}

}  // namespace skerrow::UsageRingLabel
