/*
 * Schedules pull request checks per folder and remembers their results. A caller asks `due`, marks
 * each chosen folder with `begin`, and ends the run with `finish` or `release`. `due` itself marks
 * nothing, so asking again before `begin` can offer the same folder twice.
 */
#include "SkerrowKit/Agents/GitHubStatusBook.h"

#include <algorithm>

namespace skerrow {

std::vector<std::string> GitHubStatusBook::due(const std::vector<std::string>& folders, Date now) const
{
    const std::size_t busy = inFlight.size();
    // `begin` enforces no limit, so the comparison keeps the unsigned subtraction from wrapping
    // when more runs than allowed are in flight.
    const std::size_t slots = busy >= GitHubStatus::maxConcurrent ? 0 : GitHubStatus::maxConcurrent - busy;
    std::vector<std::string> out;
    std::set<std::string> met;
    for (const std::string& folder : folders) {
        if (out.size() >= slots) break;
        if (!met.insert(folder).second) continue;
        if (!GitHubStatus::isUsableFolder(folder) || inFlight.contains(folder)) continue;
        const auto entry = entries.find(folder);
        if (entry != entries.end() && !GitHubStatus::isDue(entry->second.checkedAt, now)) continue;
        out.push_back(folder);
    }
    return out;
}

void GitHubStatusBook::finish(const std::string& folder, std::optional<GitHubStatus::Badge> badge, Date now,
                              bool failed)
{
    inFlight.erase(folder);
    if (!failed) {
        entries[folder] = Entry{std::move(badge), now, now};
        return;
    }
    const auto entry = entries.find(folder);
    if (entry != entries.end() && entry->second.goodAt && now - *entry->second.goodAt < GitHubStatus::staleLimit) {
        // Only `checkedAt` moves, so repeated failures cannot extend the badge's life: last good
        // at 0, it survives a failure at 599 but not one at 600.
        entry->second.checkedAt = now;
        return;
    }
    entries[folder] = Entry{std::nullopt, now, std::nullopt};
}

void GitHubStatusBook::prune(const std::set<std::string>& keeping)
{
    std::erase_if(entries, [&](const auto& entry) { return !keeping.contains(entry.first); });
}

std::optional<GitHubStatus::Badge> GitHubStatusBook::badge(const std::string& folder) const
{
    const auto entry = entries.find(folder);
    return entry == entries.end() ? std::nullopt : entry->second.badge;
}

}  // namespace skerrow
