/*
 * Computes the rocking angle as a sine of the time; `flip` adds half a turn, which reverses its
 * sign.
 */
#include "SkerrowKit/Features/Home/HomeWiggle.h"

#include <cmath>
#include <numbers>

namespace skerrow::HomeWiggle {

double angle(double seconds, bool flip)
{
    return amplitude * std::sin(2 * std::numbers::pi * seconds / period + (flip ? std::numbers::pi : 0));
}

}  // namespace skerrow::HomeWiggle
