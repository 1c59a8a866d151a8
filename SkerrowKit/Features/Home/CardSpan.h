#pragma once

namespace skerrow {

/// A Home card's size in grid cells.
struct CardSpan {
    int w = 0;
    int h = 0;

    constexpr int area() const { return w * h; }

    bool operator==(const CardSpan&) const = default;
};

}  // namespace skerrow
