#include "SkerrowKit/Features/Home/UsageLabel.h"

#include <algorithm>
#include <cmath>

namespace skerrow::UsageLabel {

std::string text(std::string_view name, std::string_view window, double percent, double width)
{
    // Rounding is undefined beyond the integers, so an absurd percentage is cut first.
    const long long whole = std::isfinite(percent) && percent > 0 ? std::llround(std::min(percent, 1e15)) : 0;
    std::string out(name);
    if (width >= compactWidth) {
        out += " \u00B7 ";
        out += window;
    }
    out += ' ';
    out += std::to_string(whole);
    out += '%';
    return out;
}

}  // namespace skerrow::UsageLabel
