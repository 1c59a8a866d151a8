#pragma once

#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The camera mirror's rules: its keys, which face it shows, when the camera may run and how photos are named.
namespace Mirror {

inline constexpr std::string_view hiddenKey = "mirrorHidden";

/// The camera permission. Linux asks no permission, so the desktop's mirror always has `granted`.
enum class Access { notDetermined, granted, denied };
/// The face of the mirror: the explanation before asking, the live picture, or the refusal.
enum class Screen { explain, live, denied };

/// The stored choice, mirrored when nothing is stored.
inline bool isMirrored(std::optional<bool> stored) { return stored.value_or(true); }

Screen screen(Access access);

/// The camera runs only while the mirror is open on the tab the island shows, and access is granted. A template
/// since the island's tabs belong to a layer above the features.
template <typename Tab>
bool cameraOn(bool mirrorOpen, bool expanded, Tab tab, Access access, Tab place)
{
    return mirrorOpen && expanded && tab == place && access == Access::granted;
}

/// "Skerrow-2025-03-07 09.05.03.jpg": the local time of `date` in the calendar's zone, whatever the user's locale.
std::string photoFileName(Date date, const Calendar& calendar);
/// The name to try when `name` is taken: "Skerrow-2025-03-07 09.05.03 2.jpg" for the second photo of that second.
std::string numberedPhotoName(const std::string& name, int number);

}  // namespace Mirror
}  // namespace skerrow
