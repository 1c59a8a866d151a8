/*
 * Finds the newest rate limits in the text of a session log and makes plan windows of them. The
 * search in latest runs backwards line by line, parseLine finds the record within a line, and
 * window reads a single limit. No state is kept between calls, and the current time matters only
 * in latest, which clears windows that have since been renewed.
 */
#include "SkerrowKit/Features/Usage/CodexUsage.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

using Json = nlohmann::json;

/// The whole minutes of a length; nothing for one beyond what the minutes can hold.
std::optional<std::int64_t> wholeMinutes(double minutes)
{
    // Casting a double outside the range of the integer is undefined, so the bound sits just below
    // the largest 64-bit value, about 9.22e18.
    if (!std::isfinite(minutes) || std::fabs(minutes) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(minutes));
}

}  // namespace

std::optional<PlanUsage::Window> CodexUsage::window(const Json* value, const std::string& id)
{
    if (!value || !value->is_object()) return std::nullopt;
    const auto used = numberOrBoolean(*value, "used_percent");
    // The used share is the one required field; without a length or a renewal time the window is
    // still made.
    if (!used || !std::isfinite(*used)) return std::nullopt;
    std::optional<std::int64_t> minutes;
    if (const auto length = numberOrBoolean(*value, "window_minutes")) minutes = wholeMinutes(*length);
    std::optional<Date> resetsAt;
    if (const auto reset = numberOrBoolean(*value, "resets_at")) resetsAt = Date{*reset};
    return PlanUsage::Window{id, "Codex " + title(minutes), std::clamp(*used, 0.0, 100.0), resetsAt};
}

std::string CodexUsage::title(std::optional<std::int64_t> minutes)
{
    if (!minutes || *minutes < 1) return {};
    // The largest unit is tried first, since a week also divides into days and hours: 10080 would
    // otherwise read as 7 days, and 1440 as "24 h".
    if (*minutes == 10'080) return L("semanal");
    if (*minutes % 1'440 == 0) return std::to_string(*minutes / 1'440) + L(" dias");
    if (*minutes % 60 == 0) return std::to_string(*minutes / 60) + " h";
    return std::to_string(*minutes) + " min";
}

std::optional<std::vector<PlanUsage::Window>> CodexUsage::parseLine(std::string_view line)
{
    // Most records carry no rate limits: a text search spares them the parse.
    if (line.find("\"rate_limits\"") == std::string_view::npos) return std::nullopt;
    const auto top = parseJSONObject(line);
    if (!top) return std::nullopt;
    const auto payload = top->find("payload");
    // A payload that is not an object is ignored and the line itself is searched. The reference
    // points into the parsed line, which must outlive it.
    const Json& record = payload != top->end() && payload->is_object() ? *payload : *top;
    const auto limits = record.find("rate_limits");
    if (limits == record.end() || !limits->is_object()) return std::nullopt;
    const auto member = [&](const char* key) {
        const auto found = limits->find(key);
        return found == limits->end() ? nullptr : &*found;
    };
    std::vector<PlanUsage::Window> windows;
    if (auto primary = window(member("primary"), "codex-primary")) windows.push_back(std::move(*primary));
    if (auto secondary = window(member("secondary"), "codex-secondary")) windows.push_back(std::move(*secondary));
    if (windows.empty()) return std::nullopt;
    return windows;
}

std::optional<std::vector<PlanUsage::Window>> CodexUsage::latest(std::string_view text, Date now)
{
    std::size_t end = text.size();
    while (end > 0) {
        // Searching from end - 1 skips the line feed at end itself, and the loop condition keeps
        // that subtraction from wrapping. For "a\nb\n" the lines come as an empty one, then "b",
        // then "a".
        const std::size_t feed = text.rfind('\n', end - 1);
        const std::size_t start = feed == std::string_view::npos ? 0 : feed + 1;
        const std::string_view line = text.substr(start, end - start);
        // Moved before the tests below, so that a skipped line still brings the loop forward.
        end = feed == std::string_view::npos ? 0 : feed;
        if (line.empty()) continue;
        auto windows = parseLine(line);
        if (!windows) continue;
        for (PlanUsage::Window& window : *windows) {
            // The logged share belongs to a span that has ended by now. A window without a renewal
            // time keeps its share, as nothing tells its age.
            if (window.resetsAt && *window.resetsAt <= now) {
                window.usedPercentage = 0;
                window.resetsAt.reset();
            }
        }
        // The newest line with windows settles the result alone: if it has just the primary, no
        // secondary is taken from an older line.
        return windows;
    }
    return std::nullopt;
}

}  // namespace skerrow
