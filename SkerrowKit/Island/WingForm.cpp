/*
 * Decides how an activity appears in the right wing. The kind picks a form, and texts switches on
 * that form to build the tooltip and the spoken label; the tone matters only for agents, where
 * mood turns it into a badge and a label. The room functions and agentsFit are plain arithmetic on
 * widths the caller has measured.
 */
#include "SkerrowKit/Island/WingForm.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <initializer_list>

namespace skerrow::WingForms {
namespace {

/// The parts that are present and not empty, joined with `separator`.
std::string join(std::initializer_list<std::optional<std::string>> parts, const std::string& separator)
{
    std::string out;
    for (const auto& part : parts) {
        if (!part || part->empty()) continue;
        if (!out.empty()) out += separator;
        out += *part;
    }
    return out;
}

}  // namespace

WingForm form(ActivityKind kind)
{
    switch (kind) {
    case ActivityKind::permission: return WingForm::attention;
    case ActivityKind::hud: return WingForm::volume;
    case ActivityKind::otp: return WingForm::code;
    case ActivityKind::agentAlert: return WingForm::alert;
    case ActivityKind::usageAlert: return WingForm::usageAlert;
    case ActivityKind::screenshot: return WingForm::screenshot;
    case ActivityKind::notification: return WingForm::notification;
    case ActivityKind::privacy: return WingForm::privacy;
    case ActivityKind::appBadge: return WingForm::appBadge;
    case ActivityKind::timerRunning: return WingForm::timer;
    case ActivityKind::agents: return WingForm::agents;
    case ActivityKind::batteryLevel: return WingForm::battery;
    case ActivityKind::weather: return WingForm::weather;
    case ActivityKind::presence: return WingForm::nothing;
    case ActivityKind::timerDone:
    case ActivityKind::meeting:
    case ActivityKind::batteryLow:
    case ActivityKind::watch:
    case ActivityKind::device:
    case ActivityKind::media:
    case ActivityKind::usage: return WingForm::generic;
    }
    // Reached only by a value outside the cases above. The switch has no default, so compilers can
    // warn when a new kind is not handled.
    return WingForm::generic;
}

// The 14 and 8 equal WingFits::outerPadding and WingFits::notchGap, so a change to either has to
// be made in both places. A wing of 100 leaves 78.
double sideRoom(double wing) { return std::max(wing - 14 - 8, 0.0); }

double rightRoom(double side, bool cup, bool face)
{
    // The cup comes off before the halving: a side of 78 with cup and face gives (78 - 26) / 2 =
    // 26.
    const double room = cup ? std::max(side - cupRoom, 0.0) : side;
    return face ? room / 2 : room;
}

AgentMood mood(ActivityTone tone) { return AgentMoods::fromTone(tone).value_or(AgentMood::idle); }

Texts texts(const ActivityItem& item)
{
    const std::optional<std::string> title = item.title;
    const auto& detail = item.detail;
    // A detail that is present but empty counts as missing and gives the fallback too.
    const auto detailOr = [&](const std::string& fallback) { return detail && !detail->empty() ? *detail : fallback; };
    switch (form(item.kind)) {
    case WingForm::attention: return {L("Um agente está esperando sua aprovação"), std::nullopt};
    case WingForm::generic:
    case WingForm::alert: return {join({title, detail}, " "), std::nullopt};
    case WingForm::volume: {
        const std::string both = join({title, detail}, " ");
        return {both, both};
    }
    case WingForm::code: return {detailOr(""), join({detail, title}, ". ")};
    case WingForm::usageAlert:
    case WingForm::battery: return {detailOr(item.title), join({title, detail}, ". ")};
    case WingForm::screenshot: return {"", std::nullopt};
    case WingForm::notification: return {detailOr(""), detailOr(item.title)};
    case WingForm::privacy: {
        const std::string both = join({title, detail}, ". ");
        return {both, both};
    }
    case WingForm::appBadge: return {detailOr(""), detailOr("")};
    // These two fall-backs are not looked up.
    case WingForm::timer: return {detailOr("Timer"), std::nullopt};
    case WingForm::weather: return {detailOr("Clima"), std::nullopt};
    case WingForm::agents: {
        const AgentMood current = mood(item.tone);
        const auto badge = AgentMoods::badge(current);
        // A mood without a badge passes nothing to join, which then adds no separator, so the
        // tooltip is the detail alone.
        return {join({badge ? std::optional(L(*badge)) : std::nullopt, detail}, ". "),
                join({L(AgentMoods::accessibilityLabel(current)), title}, ", ")};
    }
    case WingForm::nothing: return {"", std::nullopt};
    }
    return {};
}

AgentsFit agentsFit(double room, double countWidth, std::optional<double> badgeWidth)
{
    const bool hasCount = countWidth > 0;
    if (!badgeWidth) return {false, hasCount};
    // With a count of 10 and a badge of 40, glyph and count need 18 + 10 + 5 = 33 and everything
    // needs 33 + 40 + 5 = 78. Room 78 shows all, 77 drops the badge, and below 33 the count goes
    // too.
    const double glyphAndCount = glyphWidth + (hasCount ? countWidth + agentsSpacing : 0);
    const double all = glyphAndCount + *badgeWidth + agentsSpacing;
    if (room >= all) return {true, hasCount};
    if (room >= glyphAndCount) return {false, hasCount};
    return {false, false};
}

}  // namespace skerrow::WingForms
