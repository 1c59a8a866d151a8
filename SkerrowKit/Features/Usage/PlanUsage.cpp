/*
 * Reads a reply of the usage service into an ordered list of windows. Members with fixed names
 * come first, in the order of a table, followed by the entries of the limits array that modelLimit
 * accepts. A title already in the list keeps a later limit out. A window that cannot be read is
 * skipped without failing the others.
 */
#include "SkerrowKit/Features/Usage/PlanUsage.h"

#include "SkerrowKit/Features/Usage/UsageRecord.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace skerrow {
namespace {

using Json = nlohmann::json;

std::optional<Date> resetTime(const Json& object)
{
    const auto member = object.find("resets_at");
    // Only a time written as text is read; with any other type the window is still shown, just
    // without a renewal.
    if (member == object.end() || !member->is_string()) return std::nullopt;
    return UsageRecord::parseDate(member->get_ref<const std::string&>());
}

double percentage(double used) { return std::clamp(used, 0.0, 100.0); }

const Json* member(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

/// The title of an active weekly limit of one model; nothing for any other limit.
std::optional<PlanUsage::Window> modelLimit(const Json& limit)
{
    const Json* kind = member(limit, "kind");
    if (!kind || !kind->is_string() || kind->get_ref<const std::string&>() != "weekly_scoped") return std::nullopt;
    // Only an explicit false drops the limit; a missing or mistyped flag counts as active.
    if (const Json* active = member(limit, "is_active"); active && active->is_boolean() && !active->get<bool>()) {
        return std::nullopt;
    }
    auto used = numberOrBoolean(limit, "percent");
    // The second name is tried only when the first gives no value, so a "percent" of 0 stands.
    if (!used) used = numberOrBoolean(limit, "utilization");
    if (!used) return std::nullopt;
    const Json* scope = member(limit, "scope");
    // Each level is checked to be an object before the next is looked up, so a gap anywhere ends
    // as a null name.
    const Json* model = scope && scope->is_object() ? member(*scope, "model") : nullptr;
    const Json* name = model && model->is_object() ? member(*model, "display_name") : nullptr;
    if (!name || !name->is_string() || name->get_ref<const std::string&>().empty()) return std::nullopt;
    const std::string& displayName = name->get_ref<const std::string&>();
    // A name was found, so model cannot be null here.
    const Json* id = member(*model, "id");
    // The display name stands in for a missing id: a model called "Opus" without one becomes
    // "model:Opus".
    return PlanUsage::Window{"model:" + (id && id->is_string() ? id->get<std::string>() : displayName),
                             displayName + " semanal", percentage(*used), resetTime(limit)};
}

}  // namespace

std::string PlanUsage::endpoint() { return "https://" + std::string(BRIMLET_CLAUDE_API_HOST) + "/api/oauth/usage"; }

std::optional<PlanUsage> PlanUsage::parse(std::string_view body)
{
    // Built at the first call and reused. The key serves both to find the member in the reply and
    // as the id of the window.
    static const std::array<std::pair<const char*, std::string>, 4> named = {{
        {"five_hour", L("Sessão")},
        {"seven_day", L("Semanal")},
        {"seven_day_opus", L("Opus semanal")},
        {"seven_day_sonnet", L("Sonnet semanal")},
    }};
    const auto reply = parseJSONObject(body);
    if (!reply) return std::nullopt;
    PlanUsage usage;
    for (const auto& [key, title] : named) {
        const Json* window = member(*reply, key);
        if (!window || !window->is_object()) continue;
        const auto used = numberOrBoolean(*window, "utilization");
        if (!used) continue;
        usage.windows.push_back({key, title, percentage(*used), resetTime(*window)});
    }
    const Json* limits = member(*reply, "limits");
    // A single entry that is not an object discards the whole array, but the windows found above
    // remain.
    if (limits && limits->is_array() &&
        std::all_of(limits->begin(), limits->end(), [](const Json& limit) { return limit.is_object(); })) {
        for (const Json& limit : *limits) {
            auto window = modelLimit(limit);
            if (!window) continue;
            // Titles are compared because the ids differ in form: "seven_day_opus" and a "model:"
            // id can both be titled "Opus semanal", and the named window then wins. Limits added
            // in this loop count too, so of two with one title the first stays.
            const bool taken = std::any_of(usage.windows.begin(), usage.windows.end(),
                                           [&](const Window& shown) { return shown.title == window->title; });
            if (!taken) usage.windows.push_back(std::move(*window));
        }
    }
    // Keeps an empty list from passing as a good reply.
    if (usage.windows.empty()) return std::nullopt;
    return usage;
}

}  // namespace skerrow
