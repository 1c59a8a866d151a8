#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// How the machine is kept awake.
struct StayAwakeMode {
    /// `forever_`: Qt claims the plain name as a macro.
    enum class Kind { until, off, whileAgent, forever_ };

    /// The preference holding `stored()`.
    static constexpr std::string_view defaultsKey = "stayAwakeMode";
    /// How long after its last update a working agent still counts as active.
    static constexpr double workingStaleAfter = 10800;

    Kind kind = Kind::off;
    /// `until`: the end and the hours chosen (0 for thirty minutes and for a link).
    Date end = {};
    long long hours = 0;

    static StayAwakeMode off() { return {}; }
    static StayAwakeMode whileAgent() { return {.kind = Kind::whileAgent, .end = {}, .hours = 0}; }
    static StayAwakeMode forever_() { return {.kind = Kind::forever_, .end = {}, .hours = 0}; }
    static StayAwakeMode until(Date end, long long hours) { return {.kind = Kind::until, .end = end, .hours = hours}; }
    /// `until` that many hours from the start.
    static StayAwakeMode hoursFrom(long long hours, Date start) { return until(start + hours * 3600.0, hours); }

    /// The stored text read back; anything unreadable or already over is off.
    static StayAwakeMode fromStored(std::optional<std::string_view> text, Date now);
    /// "off", "agent", "forever" or "until:<whole seconds since 1970>:<hours>".
    std::string stored() const;
    /// A passed `until` is off.
    StayAwakeMode normalized(Date now) const;
    /// Whether the inhibitor is to be held now.
    bool shouldHold(Date now, bool agentActive) const;

    bool operator==(const StayAwakeMode& other) const
    {
        if (kind != other.kind) return false;
        return kind != Kind::until || (end == other.end && hours == other.hours);
    }
};

}  // namespace skerrow
