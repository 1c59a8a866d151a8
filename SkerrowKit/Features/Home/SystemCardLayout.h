#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// What the system card shows at a size: every threshold is strict as written.
struct SystemCardLayout {
    /// Below 90 points high: no header, tighter rows, centred vertically.
    bool compact = false;
    /// Below 150 points wide the memory row is titled "RAM" and no row has its bar.
    bool bars = false;
    bool accessories = false;
    bool graph = false;
    double spacing = 8;
    double padding = 16;

    static constexpr int accessoryLimit = 3;
    /// Below this width the padding is 8 points.
    static constexpr double narrowWidth = 100;

    static SystemCardLayout of(double width, double height, bool hasAccessories);
    /// A row's value: "43%", or an en dash for none.
    static std::string valueText(std::optional<double> percent);
    /// The graph's corners for a `width` by `height` area: the newest value at the right edge, 0 % at the bottom,
    /// a short history over the right part only.
    static std::vector<Point> graphPoints(const std::vector<double>& values, double width, double height);

    bool operator==(const SystemCardLayout&) const = default;
};

}  // namespace skerrow
