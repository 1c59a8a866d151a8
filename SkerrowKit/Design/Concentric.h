#pragma once

#include <algorithm>

namespace skerrow {

/// Corner radii of nested rounded shapes that share their corner centres.
namespace Concentric {

/// The radius of a shape around one of radius `inner`, `inset` points outside it.
inline constexpr double outer(double inner, double inset) { return std::max(inner, 0.0) + std::max(inset, 0.0); }
/// The radius of a shape `inset` points inside one of radius `outer`.
inline constexpr double inner(double outer, double inset) { return std::max(outer - std::max(inset, 0.0), 0.0); }

}  // namespace Concentric
}  // namespace skerrow
