#pragma once

#include <algorithm>
#include <cmath>

namespace skerrow {

/// Card heights of the sessions strip in the vice look: the selected card taller than the others.
namespace AgentWheel {

inline constexpr double cardHeight = 160;
inline constexpr double selectedHeight = 190;
inline constexpr double minHeight = 100;
inline constexpr double minSelectedHeight = 120;

struct Heights {
    double card = 0;
    double selected = 0;
    bool operator==(const Heights&) const = default;
};

inline Heights heights(double available)
{
    const double selected = std::clamp(available, minSelectedHeight, selectedHeight);
    const double card = std::clamp(std::round(selected * cardHeight / selectedHeight), minHeight, cardHeight);
    return {card, selected};
}

}  // namespace AgentWheel
}  // namespace skerrow
