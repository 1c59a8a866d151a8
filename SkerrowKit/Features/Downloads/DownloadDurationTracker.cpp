/*
 * Matches downloads that stopped running with the file that has just arrived, to tell how long
 * they took. An update first refreshes the remembered start times, then looks at the ready file,
 * and only a match between the two gives a notice. Start times and announced files carry over
 * between calls, so successive snapshots must go to the same tracker.
 */
#include "SkerrowKit/Features/Downloads/DownloadDurationTracker.h"

#include "SkerrowKit/Features/Downloads/DurationNotice.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace skerrow {

std::optional<ActivityItem> DownloadDurationTracker::update(const DownloadSnapshot& snapshot, Date now)
{
    const bool first = !primed;
    primed = true;
    std::set<std::string> running;
    for (const DownloadInProgress& download : snapshot.active) running.insert(download.name);
    if (!first) {
        // An existing entry keeps its first sighting, so later updates do not restart the clock.
        for (const std::string& name : running) seen.try_emplace(name, now);
    }
    std::erase_if(
        seen, [&](const auto& entry) { return !running.contains(entry.first) && now - entry.second >= forgetAfter; });

    if (!snapshot.ready || now - snapshot.ready->modified >= arrivalWindow) return std::nullopt;
    const DownloadReady& ready = *snapshot.ready;
    const auto arrivedAt = static_cast<long long>(std::trunc(ready.modified.secondsSince1970));
    // With the arrival time in the key, a new download to the same path can be announced again.
    std::string key = ready.path + "@" + std::to_string(arrivedAt);
    if (announced.contains(key)) return std::nullopt;

    std::vector<std::string> stopped;
    for (const auto& [name, _] : seen) {
        if (!running.contains(name)) stopped.push_back(name);
    }
    const std::string fileName = lastPathComponent(ready.path);
    std::string match;
    // The exact name wins; the placeholder says nothing about the file, so it counts only as the
    // sole stopped download.
    if (std::find(stopped.begin(), stopped.end(), fileName) != stopped.end()) match = fileName;
    else if (stopped.size() == 1 && stopped.front() == L("Baixando…")) match = stopped.front();
    else return std::nullopt;

    const auto found = seen.find(match);
    if (found == seen.end()) return std::nullopt;
    const Date started = found->second;
    // Removed before the notice is built, so a download too short for a text is used up too.
    seen.erase(found);
    announced.insert(key);
    if (announced.size() > announcedLimit) announced = {std::move(key)};
    return DurationNotice::downloadItem(ready.modified - started, now);
}

std::set<std::string> DownloadDurationTracker::names() const
{
    std::set<std::string> out;
    for (const auto& [name, _] : seen) out.insert(name);
    return out;
}

}  // namespace skerrow
