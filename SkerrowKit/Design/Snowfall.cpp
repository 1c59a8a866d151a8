/*
 * Computes each flake's size and position from its index by hashing, so any frame can be drawn
 * without remembering the last. The index becomes a base value, and distinct offsets added to it
 * give separate draws for place, phase and sway.
 */
#include "SkerrowKit/Design/Snowfall.h"

#include <cmath>
#include <numbers>

namespace skerrow::Snowfall {
namespace {

constexpr std::uint64_t golden = 0x9e3779b97f4a7c15ULL;

/// The SplitMix64 mixing function.
constexpr std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The cast makes the product wrap modulo 2^64, so negative indices are defined too.
constexpr std::uint64_t base(std::int64_t index) { return static_cast<std::uint64_t>(index) * golden; }

/// A draw in [0, 1) for the flake's base and an offset.
double draw(std::uint64_t flakeBase, std::uint64_t offset)
{
    // Dropping 11 bits leaves 53, which a double holds exactly, so the result cannot round up to
    // 1.
    return static_cast<double>(mix(flakeBase + offset) >> 11) * 0x1.0p-53;
}

double fraction(double value)
{
    const double result = value - std::floor(value);
    // A tiny negative input such as -1e-20 rounds to 1.0 after the subtraction, which would break
    // the [0, 1) range.
    return result >= 1.0 ? 0.0 : result;
}

}  // namespace

double size(std::int64_t index) { return sizes[mix(base(index) + 0x2545f4914f6cdd1dULL) % sizes.size()]; }

Position position(std::int64_t index, double time, double size)
{
    const std::uint64_t flake = base(index);
    const double restingX = draw(flake, 0xf6fb3ec420ffca20ULL);
    const double startY = draw(flake, 0xc8b088f6f292b723ULL);
    const double phase = draw(flake, 0x9a65d329c425a426ULL);
    const double swayWidth = draw(flake, 0x6c1b1d5c95b89129ULL);
    const double swaySpeed = draw(flake, 0x3dd0678f674b7e2cULL);
    // The sway's angular speed is in radians per second, not turns.
    const double sway = (0.012 + 0.012 * swayWidth) *
                        std::sin(2 * std::numbers::pi * phase + time * (0.4 + 0.5 * swaySpeed));
    // The fall is measured from time zero, so a flake needs the same `size` in every frame or its
    // height jumps. A 1.2 flake covers 0.0466 layers per second, a 3.2 one 0.0826.
    return {fraction(restingX + sway), fraction(startY + time * fallRate(size))};
}

}  // namespace skerrow::Snowfall
