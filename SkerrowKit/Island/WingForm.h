#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Agents/AgentMood.h"

#include <optional>
#include <string>

namespace skerrow {

/// How the closed island's right wing draws one activity: its form, the room it gets, and its tooltip and spoken
/// label.
enum class WingForm {
    attention,
    generic,
    volume,
    code,
    alert,
    usageAlert,
    screenshot,
    notification,
    privacy,
    appBadge,
    timer,
    agents,
    battery,
    weather,
    nothing,
};

namespace WingForms {

WingForm form(ActivityKind kind);

/// Points of the cup beside the right wing, with its spacing.
inline constexpr double cupRoom = 26;
/// The room of one side's contents: the wing less its padding and the space beside the notch.
double sideRoom(double wing);
/// The right item's room: less the cup while it shows, halved beside a face item.
double rightRoom(double sideRoom, bool cup, bool face);

struct Texts {
    /// The platform's tooltip; empty for none.
    std::string tooltip;
    /// The spoken label; nothing where the texts are read as they stand.
    std::optional<std::string> label;
    bool operator==(const Texts&) const = default;
};
/// Joined from the parts that are present, with each form's own separator.
Texts texts(const ActivityItem& item);

/// The mood an agents activity's tone stands for; idle for tones the indicator does not use.
AgentMood mood(ActivityTone tone);

struct AgentsFit {
    bool badge = false;
    bool count = false;
    bool operator==(const AgentsFit&) const = default;
};
/// What of badge, glyph and count fits the room: with a badge, all when there is room, else the badge goes, then
/// the count too. The glyph always stays. A count width of 0 means no count.
AgentsFit agentsFit(double room, double countWidth, std::optional<double> badgeWidth);
inline constexpr double glyphWidth = 18;
inline constexpr double agentsSpacing = 5;

}  // namespace WingForms
}  // namespace skerrow
