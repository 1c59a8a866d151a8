#pragma once

#include <string_view>

namespace skerrow {

/// How a change of the island's drawn state is animated; the views map each, by its name, to its curve.
enum class IslandAnimation {
    /// At once.
    none,
    /// Spring, response 0.42 s, critically damped.
    openSpring,
    /// Spring, response 0.34 s, critically damped.
    closeSpring,
    /// Ease-in-out over 0.15 s, in place of every spring while the user asks for reduced motion.
    fade,
    /// Ease-out over 0.32 s: the open pages coming in.
    contentIn,
    /// Spring, response 0.32 s, at 1.6 times its speed: the open pages going.
    contentOut,
};

namespace IslandAnimations {

/// The case name, as the views key their curves.
constexpr std::string_view rawValue(IslandAnimation animation)
{
    switch (animation) {
    case IslandAnimation::none: return "none";
    case IslandAnimation::openSpring: return "openSpring";
    case IslandAnimation::closeSpring: return "closeSpring";
    case IslandAnimation::fade: return "fade";
    case IslandAnimation::contentIn: return "contentIn";
    case IslandAnimation::contentOut: return "contentOut";
    }
    return "none";
}

/// The animation of an island change that opens, grows or shows something.
constexpr IslandAnimation open(bool reduceMotion)
{
    return reduceMotion ? IslandAnimation::fade : IslandAnimation::openSpring;
}

}  // namespace IslandAnimations
}  // namespace skerrow
