#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The screenshots the desktop saves into its screenshot folder: which files are captures, the recent ones, the
/// one that just arrived and its island activity.
namespace Screenshots {

/// Bool preference: the watch is on; absent is off.
inline constexpr std::string_view enabledKey = "screenshotsEnabled";
inline constexpr std::size_t recentLimit = 10;
inline constexpr std::string_view activityID = "screenshot";
/// How long the activity, and the thumbnail in the wing, stay.
inline constexpr TimeInterval thumbnailDuration = 4;
/// The longer side of the wing's thumbnail, in pixels.
inline constexpr int thumbnailPixels = 80;

struct File {
    std::string path;
    /// When it was made; the distant past when the file system knows neither its birth nor its change.
    Date created;
    bool isCapture = false;

    bool operator==(const File&) const = default;
};

/// The folder the captures go to: the stored location trimmed, a leading "~" as the home folder; "Desktop" in
/// the home folder without one.
std::string folder(const std::optional<std::string>& storedLocation, const std::string& home);
/// The desktop's own screenshot folder inside the pictures folder, as the desktops name it.
std::vector<std::string> dedicatedFolderNames();
/// PNG, JPEG, HEIC, TIFF and PDF files, by the extension in any case.
bool isImage(std::string_view name);
/// A capture: any image in a folder kept for screenshots, else one named the way the desktops' screenshot tools
/// name theirs ("Screenshot from …", "Captura de tela de …", "Screenshot_…", "…_scrot.png").
bool isCapture(std::string_view name, bool dedicatedFolder);
/// At most `recentLimit` captures, newest first, the listing order kept among equal dates.
std::vector<std::string> recent(const std::vector<File>& files);
/// The newest capture made strictly after `since` (the first listed of equal dates).
std::optional<File> arrived(const std::vector<File>& files, Date since);
std::optional<Date> newestDate(const std::vector<File>& files);
ActivityItem activity(const std::string& path, Date now);

}  // namespace Screenshots
}  // namespace skerrow
