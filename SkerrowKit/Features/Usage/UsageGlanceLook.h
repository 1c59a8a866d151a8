#pragma once

#include "SkerrowKit/Activity/ActivityKind.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// How the closed island draws and words the usage glance: which windows, the value each shows, how full its
/// ring or bar is, its colour and its spoken label.
namespace UsageGlanceLook {

enum class Window { fiveHour, week };

struct Entry {
    Window kind = Window::fiveHour;
    /// Percent of the window used, not capped.
    double used = 0;
    std::optional<Date> resetsAt;
    bool operator==(const Entry&) const = default;
};

/// 18000 s for the session, 604800 s for the week.
double windowLength(Window kind);
/// "claude/fiveHour" and the like: the alerts keep one state per provider and window.
std::string key(UsageGlance::Source source, Window kind);

/// Five-hour first, then the week, each only with a finite value.
std::vector<Entry> entries(const UsageGlance& glance);
/// All, one window (or the first entry when that window has none), or the most used (the first on a tie).
std::vector<Entry> visible(const std::vector<Entry>& entries, UsageGlanceWindows windows);
/// The entry with the highest used value, the first on a tie; nothing for none.
std::optional<Entry> highest(const std::vector<Entry>& entries);
/// Used as it stands, or what remains of 100 within 0...100.
double shown(double used, UsageGlanceDisplay display);
/// The ring's or bar's fill, 0...1.
double fraction(double shown);
/// The value in texts: rounded, halves away from zero; 0 for a value no whole number holds.
long rounded(double shown);
/// How much of the window has passed, 0...100; nothing without a renewal time.
std::optional<double> elapsedPercent(const Entry& entry, Date now);
/// Band: danger from 80, warning from 50, success below (and for a value that is not a number). Pace, while the
/// window renews later: danger from 80 used or more than 25 points ahead of the time passed, warning more than 10
/// ahead; else as the band. Neutral for the neutral colour.
ActivityTone tone(const Entry& entry, UsageGlanceColor color, Date now);

/// "em 35 min", "em 2 h", "em 3 d" or "às 14:05" ("sex. às 14:05" on another day); nothing when hidden, without
/// a date or for a date not after now.
std::optional<std::string> renewalText(std::optional<Date> date, UsageGlanceRenewal style, Date now,
                                       const Calendar& calendar);
/// "Uso do Claude: sessão 42%, semana 17%": the windows drawn, with the renewal the settings ask for.
std::string accessibilityLabel(const UsageGlance& glance, const UsageGlanceSettings& settings, Date now,
                               const Calendar& calendar);

}  // namespace UsageGlanceLook
}  // namespace skerrow
