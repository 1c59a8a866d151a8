/*
 * Decides when a push may go out and for which waiting requests, and turns the attempt history
 * into JSON and back. On each check the caller asks `due`, tries one push for the ids it returns,
 * and reports the outcome to `record`; `due` changes nothing itself, so without `record` the next
 * check would return the same ids. `keep` drops announced ids that no longer wait, so the set does
 * not grow without end.
 */
#include "SkerrowKit/Agents/PhonePushGate.h"

#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace skerrow::PhonePush {
namespace {

constexpr TimeInterval hour = 3600;

}  // namespace

// For example 5 gives 15 and 200 gives 90. As the upper bound is below `maxAge`, even the longest
// delay leaves 10 seconds in which a request is due.
TimeInterval clampDelay(TimeInterval delay)
{
    if (delay <= minDelay) return minDelay;
    if (delay > maxDelay) return maxDelay;
    return delay;
}

std::string Gate::Stored::encoded() const
{
    nlohmann::json stored = nlohmann::json::object();
    if (lastAttempt) stored["lastAttempt"] = lastAttempt->sinceReference();
    nlohmann::json times = nlohmann::json::array();
    for (const Date time : recent) times.push_back(time.sinceReference());
    // Written even when empty, because `decode` refuses an object without it.
    stored["recent"] = std::move(times);
    return compactJSON(stored);
}

std::optional<Gate::Stored> Gate::Stored::decode(std::string_view bytes)
{
    const auto object = parseJSONObject(bytes);
    if (!object) return std::nullopt;
    Stored stored;
    if (const auto last = object->find("lastAttempt"); last != object->end() && !last->is_null()) {
        if (!last->is_number()) return std::nullopt;
        stored.lastAttempt = Date::fromReference(last->get<double>());
    }
    const auto recent = object->find("recent");
    if (recent == object->end() || !recent->is_array()) return std::nullopt;
    for (const auto& time : *recent) {
        // One bad entry rejects the whole history, so a partial list is not taken for a full one.
        if (!time.is_number()) return std::nullopt;
        stored.recent.push_back(Date::fromReference(time.get<double>()));
    }
    return stored;
}

std::optional<std::vector<std::string>> Gate::due(const std::vector<Pending>& pending, TimeInterval delay,
                                                  Date now) const
{
    // After an attempt at 1000, a check at 1059 is refused and one at 1060 goes on.
    if (lastAttempt && now >= *lastAttempt && now - *lastAttempt < minInterval) return std::nullopt;
    const auto lastHour = std::count_if(recent.begin(), recent.end(),
                                        [&](Date time) { return time <= now && now - time < hour; });
    if (lastHour >= maxPerHour) return std::nullopt;
    const TimeInterval wait = clampDelay(delay);
    std::vector<std::string> ids;
    for (const auto& request : pending) {
        const TimeInterval age = now - request.createdAt;
        // With a delay of 30, a request created at 1000 is due from 1030 until just before 1100.
        if (age >= wait && age < maxAge && !notified.count(request.id)) ids.push_back(request.id);
    }
    if (ids.empty()) return std::nullopt;
    return ids;
}

// A failed attempt also uses up spacing and hourly allowance, but its ids stay unmarked, so a
// later `due` can return them again while they are young enough.
void Gate::record(const std::vector<std::string>& ids, bool success, Date now)
{
    lastAttempt = now;
    recent.push_back(now);
    std::erase_if(recent, [&](Date time) { return now - time >= hour; });
    if (success) notified.insert(ids.begin(), ids.end());
}

void Gate::keep(const std::set<std::string>& waiting)
{
    std::erase_if(notified, [&](const std::string& id) { return !waiting.count(id); });
}

}  // namespace skerrow::PhonePush
