/*
 * Evaluates spring motion in closed form and serves a fixed table of named animations. A caller
 * looks an entry up by name, or walks the whole table, and asks it for its run time, which a
 * spring derives from its response and damping while a timed curve just reads its stored duration.
 * Nothing here changes after compile time, so lookups share no mutable state.
 */
#include "SkerrowKit/Design/Motion.h"

#include <array>
#include <cmath>
#include <numbers>

namespace skerrow {
namespace {

constexpr double settledWithin = 0.001;

}  // namespace

double Spring::value(double time) const
{
    if (time <= 0) return 0;
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = dampingFraction;
    if (zeta >= 1) {
        // Critically damped and above: use the critical form, which never overshoots.
        return 1 - std::exp(-omega * time) * (1 + omega * time);
    }
    // Damping is below 1 here, so the root is above zero and the division by `damped` below is
    // defined.
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 -
           std::exp(-zeta * omega * time) * (std::cos(damped * time) + zeta * omega / damped * std::sin(damped * time));
}

double Spring::settlingDuration() const
{
    const double omega = 2 * std::numbers::pi / response;
    if (dampingFraction >= 1) {
        // Solve e^(-u)(1 + u) = settledWithin for u = omega × t by Newton's method.
        double u = 10;
        // Starting at 10 keeps the slope away from zero, which it reaches at u = 0. The first step
        // goes from 10 to about 8.9, and the loop settles near 9.23. For a response of 0.32 s,
        // omega is about 19.6 and the result about 0.47 s.
        for (int i = 0; i < 50; ++i) {
            const double f = std::exp(-u) * (1 + u) - settledWithin;
            const double slope = -u * std::exp(-u);
            u -= f / slope;
        }
        return u / omega;
    }
    // The envelope of an underdamped spring.
    return -std::log(settledWithin) / (dampingFraction * omega);
}

namespace Motion {
namespace {

constexpr Animation spring(std::string_view name, double response, double damping)
{
    return {name, Curve::spring, {response, damping}, 0, false, false};
}

constexpr std::array<Animation, 12> table = {{
    spring("settle", 0.32, 1.0),
    spring("reveal", 0.4, 1.0),
    spring("drop", 0.3, 0.8),
    {"pulse", Curve::easeInOut, {}, 0.9, true, true},
    {"fade", Curve::easeOut, {}, 0.2, false, false},
    spring("card", 0.35, 0.85),
    {"fast", Curve::easeOut, {}, 0.15, false, false},
    spring("islandOpen", 0.42, 1.0),
    spring("islandClose", 0.34, 1.0),
    spring("hover", 0.2, 1.0),
    spring("press", 0.25, 0.8),
    {"reduced", Curve::easeInOut, {}, 0.15, false, false},
}};

}  // namespace

// Spring entries store a duration of 0, so reading `duration` directly would give them no length.
double Animation::length() const { return curve == Curve::spring ? spring.settlingDuration() : duration; }

std::span<const Animation> animations() { return table; }

std::optional<Animation> animation(std::string_view name)
{
    for (const auto& entry : table) {
        if (entry.name == name) return entry;
    }
    return std::nullopt;
}

}  // namespace Motion
}  // namespace skerrow
