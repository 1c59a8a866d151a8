/*
 * Prints points, sizes and rectangles as readable numbers in failed GoogleTest assertions, which
 * find PrintTo by argument-dependent lookup, so the overloads must stay in the namespace of their
 * types.
 */
#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <ostream>

namespace skerrow {

inline void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* out) { *out << s.width << " × " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

}  // namespace skerrow
