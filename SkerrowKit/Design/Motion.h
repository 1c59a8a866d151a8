#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace skerrow {

/// A spring given by its response (seconds) and damping fraction: a unit mass on a spring of stiffness
/// (2π / response)² with damping 4π × damping / response, moving from 0 to 1 at rest.
struct Spring {
    double response = 0.5;
    double dampingFraction = 1;

    /// The position at `time` seconds after the start.
    double value(double time) const;
    /// Seconds until the motion stays within 0.1 % of its end.
    double settlingDuration() const;

    bool operator==(const Spring&) const = default;
};

/// The named animations views take by name.
namespace Motion {

enum class Curve { spring, easeInOut, easeOut };

struct Animation {
    std::string_view name;
    Curve curve = Curve::spring;
    Spring spring;
    /// Seconds, for the timed curves.
    double duration = 0;
    bool repeatsForever = false;
    bool autoreverses = false;

    /// Seconds it runs once: the spring's settling time or the curve's duration.
    double length() const;

    bool operator==(const Animation&) const = default;
};

/// Every named animation; `reduced` replaces the others under Reduce Motion.
std::span<const Animation> animations();
std::optional<Animation> animation(std::string_view name);

}  // namespace Motion
}  // namespace skerrow
