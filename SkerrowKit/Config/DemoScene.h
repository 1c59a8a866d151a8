#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Features/Media/NowPlaying.h"
#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The fixed, plausible scene of the settings preview: none of the user's own data, placed relative to now.
namespace DemoScene {

/// Whether a localisation identifier is English, of any region ("en", "en-GB").
bool isEnglish(std::string_view localization);
/// The English variant of a fixture text when `english` and there is one; otherwise the text itself.
std::string fake(std::string_view text, bool english);

/// The five events of the scene's day: three today, placed so that they never pass midnight, one tomorrow and
/// one the day after.
std::vector<CalendarEvent> events(Date now, const Calendar& calendar, bool english);

/// Three local sessions: one waiting (with no request attached), one working, one idle.
std::vector<AgentSession> sessions(Date now, bool english);

/// The session, weekly and weekly Sonnet windows, each 42 % used.
PlanUsage planUsage(Date now);

/// A track playing in the music player, past its first third.
NowPlaying track(bool english);

}  // namespace DemoScene
}  // namespace skerrow
