#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// A short Portuguese text for how long something took.
namespace DurationNotice {

/// Shortest duration that gets a text.
inline constexpr TimeInterval minimum = 5;
/// How long the finished-download notice stays on the island.
inline constexpr TimeInterval noticeDuration = 4;
/// A newer notice replaces an older one.
inline constexpr std::string_view downloadID = "download-done";

/// "12 s", "3 min", "1 h" or "1 h 5 min"; nothing below `minimum` or for a value that is not a number.
std::optional<std::string> format(TimeInterval seconds);
/// "Feito em …" for a download that took `seconds`; nothing when `format` gives nothing.
std::optional<ActivityItem> downloadItem(TimeInterval seconds, Date now);

}  // namespace DurationNotice
}  // namespace skerrow
