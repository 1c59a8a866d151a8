#pragma once

#include "SkerrowKit/Agents/GitHubStatus.h"
#include "SkerrowKit/Support/Date.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace skerrow {

/// What is known of each folder's pull request: which folders are due for a check, how many runs of the tool are
/// under way, and how long a last good badge outlives failures. A folder is in flight from `begin` until `finish`
/// or `release`.
struct GitHubStatusBook {
    struct Entry {
        /// Absent when the branch has no pull request, before the first good check, and once failures outlived
        /// the stale limit.
        std::optional<GitHubStatus::Badge> badge;
        /// When the last finished check, good or failed, started.
        Date checkedAt;
        /// When the last check that did not fail started.
        std::optional<Date> goodAt;

        bool operator==(const Entry&) const = default;
    };

    std::map<std::string, Entry> entries;
    std::set<std::string> inFlight;

    bool operator==(const GitHubStatusBook&) const = default;

    /// The folders to check now, in the given order: usable, each once, not in flight, not checked within the
    /// interval, and no more than the free slots.
    std::vector<std::string> due(const std::vector<std::string>& folders, Date now) const;
    void begin(const std::string& folder) { inFlight.insert(folder); }
    /// The run's result is not wanted: nothing but the in-flight mark changes.
    void release(const std::string& folder) { inFlight.erase(folder); }
    /// Records a check that started at `now`. A failure keeps the badge while the last good check is younger than
    /// the stale limit.
    void finish(const std::string& folder, std::optional<GitHubStatus::Badge> badge, Date now, bool failed);
    /// Forgets the entries of other folders; in-flight marks stay until their runs end.
    void prune(const std::set<std::string>& keeping);
    std::optional<GitHubStatus::Badge> badge(const std::string& folder) const;
};

}  // namespace skerrow
