#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Where the camera mirror's photos go: the folder the user chose, kept as a bookmark, else the default one.
namespace PhotoFolder {

inline constexpr std::string_view bookmarkKey = "mirrorFolderBookmark";

/// Pictures/Brimlet, or the older Pictures/Skerrow when only that one exists.
std::string defaultFolder(const std::string& pictures, const std::function<bool(const std::string&)>& exists);

struct Resolved {
    std::string folder;
    /// The chosen folder was not usable and the default took its place.
    bool fellBack = false;
    bool operator==(const Resolved&) const = default;
};
/// The chosen folder while `exists` holds for it, else the default.
Resolved resolve(const std::optional<std::string>& custom, const std::string& fallback,
                 const std::function<bool(const std::string&)>& exists);

}  // namespace PhotoFolder

/// How the camera mirror takes a photo.
namespace MirrorPhoto {

/// Photos are saved mirrored, as the preview shows them; missing means true.
inline constexpr std::string_view mirroredKey = "mirrorPhotoMirrored";
/// Seconds of countdown before a photo, 0 for none.
inline constexpr std::string_view countdownKey = "mirrorCountdownSeconds";
inline constexpr int defaultCountdown = 3;

}  // namespace MirrorPhoto
}  // namespace skerrow
