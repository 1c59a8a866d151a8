/*
 * Filters dropped paths in one pass, with the checks on the text alone before the call to
 * `exists`.
 */
#include "SkerrowKit/Features/Tray/DroppedFiles.h"

#include <unordered_set>

namespace skerrow::DroppedFiles {

std::vector<std::string> usable(const std::vector<std::optional<std::string>>& localPaths,
                                const std::function<bool(const std::string&)>& exists)
{
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    for (const auto& path : localPaths) {
        if (!path || path->empty() || path->front() != '/') continue;
        // System calls read a path only up to its first NUL, so one inside would make them act on
        // a shorter path.
        if (path->find('\0') != std::string::npos) continue;
        if (seen.contains(*path) || !exists(*path)) continue;
        seen.insert(*path);
        paths.push_back(*path);
    }
    return paths;
}

}  // namespace skerrow::DroppedFiles
