#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace skerrow {

/// A Home card's size in grid cells.
struct CardSpan {
    /// Stored counts and positions are clamped to this magnitude when read, so that a position plus a span and
    /// an area never overflow; it lies far beyond every grid, so a clamped card is still outside.
    static constexpr int storedLimit = 1 << 15;

    int w = 0;
    int h = 0;

    constexpr int area() const { return w * h; }

    /// {"h": …, "w": …}
    nlohmann::json json() const;
    /// Both keys are required and hold whole numbers; nothing otherwise.
    static std::optional<CardSpan> fromJSON(const nlohmann::json& value);
    /// A stored count or position: a whole number within 64 bits, clamped to `storedLimit`; nothing for any
    /// other value.
    static std::optional<int> storedCount(const nlohmann::json& value);

    bool operator==(const CardSpan&) const = default;
};

}  // namespace skerrow
