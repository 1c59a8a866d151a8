/*
 * Converts the touch setting to and from its stored text and combines it with the screen's
 * ability. An explicit on or off beats touchCapable, and the result then decides whether target
 * enlarges a size.
 */
#include "SkerrowKit/Island/TouchMode.h"

#include "SkerrowKit/Support/RawValues.h"

namespace skerrow {

namespace TouchOverrides {

std::string_view rawValue(TouchOverride value)
{
    switch (value) {
    case TouchOverride::automatic: return "automatic";
    case TouchOverride::on: return "on";
    case TouchOverride::off: return "off";
    }
    // Reached only by a value outside the enumerators, which reads as automatic.
    return "automatic";
}

std::optional<TouchOverride> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto value) { return rawValue(value); });
}

TouchOverride resolve(const std::optional<std::string>& stored)
{
    // An empty optional equals no string, so a missing preference needs no test of its own.
    if (stored == "on") return TouchOverride::on;
    if (stored == "off") return TouchOverride::off;
    return TouchOverride::automatic;
}

}  // namespace TouchOverrides

namespace TouchMode {

bool isOn(bool touchCapable, TouchOverride userOverride)
{
    switch (userOverride) {
    case TouchOverride::automatic: return touchCapable;
    case TouchOverride::on: return true;
    case TouchOverride::off: return false;
    }
    return touchCapable;
}

// Larger sizes pass unchanged: 30 becomes 44, 60 stays 60.
double target(double size, bool on) { return on && size <= minimumTarget ? minimumTarget : size; }

}  // namespace TouchMode

}  // namespace skerrow
