#pragma once

#include <string_view>

namespace skerrow {

/// Identifiers under which the island model finds activities it reports or removes itself. The producers'
/// own types use the same values.
namespace ActivityIDs {

inline constexpr std::string_view media = "media";
inline constexpr std::string_view permission = "permission";
/// Mirrored notification cards, and the banner that takes their place.
inline constexpr std::string_view notification = "notification";
/// The nudge asking for access to the notification database.
inline constexpr std::string_view accessNudge = "access.fullDisk";
inline constexpr std::string_view usageAlert = "usage-alert";

}  // namespace ActivityIDs
}  // namespace skerrow
