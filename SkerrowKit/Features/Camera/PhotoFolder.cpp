/*
 * Picks the folder for photos by asking the caller's `exists` about each candidate path; nothing
 * is created here.
 */
#include "SkerrowKit/Features/Camera/PhotoFolder.h"

namespace skerrow::PhotoFolder {

std::string defaultFolder(const std::string& pictures, const std::function<bool(const std::string&)>& exists)
{
    const std::string current = pictures + "/Brimlet";
    const std::string older = pictures + "/Skerrow";
    // With neither folder present, or both, the current name wins.
    if (!exists(current) && exists(older)) return older;
    return current;
}

Resolved resolve(const std::optional<std::string>& custom, const std::string& fallback,
                 const std::function<bool(const std::string&)>& exists)
{
    if (!custom) return {fallback, false};
    if (exists(*custom)) return {*custom, false};
    // Only a chosen folder that fails the check sets the flag; having chosen none is no fallback.
    return {fallback, true};
}

}  // namespace skerrow::PhotoFolder
