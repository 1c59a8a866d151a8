#include "SkerrowKit/Paired/HandshakeRoom.h"

#include <algorithm>
#include <limits>
#include <map>

namespace skerrow::HandshakeRoom {
namespace {

std::size_t count(const std::vector<Open>& open, Stage stage, const std::string* origin = nullptr)
{
    return static_cast<std::size_t>(std::count_if(
        open.begin(), open.end(), [&](const Open& o) { return o.stage == stage && (!origin || o.origin == *origin); }));
}

/// The oldest connection at `stage` of `origin`.
std::optional<std::uint64_t> oldest(const std::vector<Open>& open, Stage stage, const std::string& origin)
{
    std::optional<std::uint64_t> found;
    for (const Open& o : open) {
        if (o.stage == stage && o.origin == origin && (!found || o.order < *found)) found = o.order;
    }
    return found;
}

/// The oldest connection at `stage` of the origin that has the most at it; none when there is none at it.
std::optional<std::uint64_t> oldestOfFullest(const std::vector<Open>& open, Stage stage)
{
    std::map<std::string, std::pair<std::size_t, std::uint64_t>> byOrigin;
    for (const Open& o : open) {
        if (o.stage != stage) continue;
        auto [entry, added] = byOrigin.try_emplace(o.origin, 0, o.order);
        ++entry->second.first;
        entry->second.second = std::min(entry->second.second, o.order);
    }
    if (byOrigin.empty()) return std::nullopt;
    // The most at that stage, and among as many the one with the oldest connection.
    const auto fullest = std::max_element(byOrigin.begin(), byOrigin.end(), [](const auto& a, const auto& b) {
        return a.second.first != b.second.first ? a.second.first < b.second.first : a.second.second > b.second.second;
    });
    return fullest->second.second;
}

}  // namespace

Verdict arrive(const std::vector<Open>& open, const std::string& origin)
{
    if (count(open, Stage::settled) >= maxSpoken) return {.admitted = false, .closes = std::nullopt};
    if (count(open, Stage::silent) < maxSilent) return {};
    // The newcomer counts for its origin: of two origins as full, its own gives way.
    std::vector<Open> after = open;
    after.push_back({std::numeric_limits<std::uint64_t>::max(), origin, Stage::silent});
    return {.closes = oldestOfFullest(after, Stage::silent)};
}

Verdict speak(const std::vector<Open>& open, std::uint64_t speaker)
{
    const auto self = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.order == speaker; });
    if (self == open.end()) return {.admitted = false, .closes = std::nullopt};
    if (count(open, Stage::speaking, &self->origin) >= maxSpeakingPerOrigin) {
        return {.closes = oldest(open, Stage::speaking, self->origin)};
    }
    if (count(open, Stage::speaking) + count(open, Stage::settled) < maxSpoken) return {};
    // Counted as speaking already: of two origins as full, its own gives way (never itself, the newest of them).
    std::vector<Open> after = open;
    std::find_if(after.begin(), after.end(), [&](const Open& o) {
        return o.order == speaker;
    })->stage = Stage::speaking;
    const auto gives = oldestOfFullest(after, Stage::speaking);
    if (!gives || *gives == speaker) return {.admitted = false, .closes = std::nullopt};
    return {.closes = gives};
}

}  // namespace skerrow::HandshakeRoom
