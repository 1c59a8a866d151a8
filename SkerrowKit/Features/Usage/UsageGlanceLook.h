#pragma once

#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Activity/ActivityKind.h"

#include <optional>
#include <vector>

namespace skerrow {

/// How the closed island draws the usage glance: which windows, the value each shows, how full its ring or bar
/// is and its colour.
namespace UsageGlanceLook {

enum class Window { fiveHour, week };

struct Entry {
    Window kind = Window::fiveHour;
    /// Percent of the window used, not capped.
    double used = 0;
    bool operator==(const Entry&) const = default;
};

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
/// The value in texts: rounded, halves away from zero.
long rounded(double shown);
/// Danger from 80, warning from 50, success below; neutral for the neutral colour. Without a renewal time the
/// pace colour takes the same thresholds.
ActivityTone tone(double used, UsageGlanceColor color);

}  // namespace UsageGlanceLook
}  // namespace skerrow
