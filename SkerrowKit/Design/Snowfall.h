#pragma once

#include <array>
#include <cstdint>

namespace skerrow {

/// The snow of the christmas look: every flake is worked out from its index and the time, with no state.
namespace Snowfall {

inline constexpr int openCount = 34;
inline constexpr int closedCount = 8;
/// Flake diameters in points before scaling, smallest first.
inline constexpr std::array<double, 3> sizes = {1.2, 2.0, 3.2};

struct Position {
    double x = 0;  ///< fraction of the layer's width, in [0, 1)
    double y = 0;  ///< fraction of the layer's height, in [0, 1)
    bool operator==(const Position&) const = default;
};

/// Layer heights per second.
inline constexpr double fallRate(double size) { return 0.025 + 0.018 * size; }
inline constexpr double opacity(double size)
{
    const double value = 0.22 + 0.11 * size;
    return value < 0.6 ? value : 0.6;
}
/// One of `sizes`, fixed for the index.
double size(std::int64_t index);
/// Where the flake is at `time` (seconds since 2001-01-01 UTC).
Position position(std::int64_t index, double time, double size);

}  // namespace Snowfall
}  // namespace skerrow
