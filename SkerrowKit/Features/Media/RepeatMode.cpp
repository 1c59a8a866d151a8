/*
 * Maps repeat states to and from their words and picks the state that follows a press of the
 * repeat button, which depends on the player.
 */
#include "SkerrowKit/Features/Media/RepeatMode.h"

namespace skerrow::RepeatModes {

std::string_view rawValue(RepeatMode mode)
{
    switch (mode) {
    case RepeatMode::off: return "off";
    case RepeatMode::one: return "one";
    case RepeatMode::all: return "all";
    }
    return "off";
}

std::optional<RepeatMode> fromRawValue(std::string_view raw)
{
    // Searching through `rawValue` keeps both directions in step; the match is exact, so "All"
    // gives nothing.
    for (const auto mode : {RepeatMode::off, RepeatMode::one, RepeatMode::all}) {
        if (rawValue(mode) == raw) return mode;
    }
    return std::nullopt;
}

RepeatMode next(RepeatMode mode, MediaSource source)
{
    switch (mode) {
    case RepeatMode::off: return RepeatMode::all;
    case RepeatMode::one: return RepeatMode::off;
    case RepeatMode::all: return source == MediaSource::music ? RepeatMode::one : RepeatMode::off;
    }
    return RepeatMode::off;
}

}  // namespace skerrow::RepeatModes
