#include "SkerrowKit/Features/Home/PercentLabel.h"

#include <cmath>

namespace skerrow {

std::optional<std::string> PercentLabel::text(std::optional<double> value)
{
    if (!value || !std::isfinite(*value)) return std::nullopt;
    const double rounded = std::round(*value);
    // Beyond what a whole number holds the label says nothing.
    if (std::fabs(rounded) >= 9.2e18) return std::nullopt;
    return std::to_string(static_cast<long long>(rounded)) + "%";
}

}  // namespace skerrow
