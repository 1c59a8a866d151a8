#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"

#include <algorithm>
#include <cmath>

namespace skerrow::UsageGlanceLook {

std::vector<Entry> entries(const UsageGlance& glance)
{
    std::vector<Entry> out;
    if (glance.fiveHour && std::isfinite(*glance.fiveHour)) out.push_back({Window::fiveHour, *glance.fiveHour});
    if (glance.week && std::isfinite(*glance.week)) out.push_back({Window::week, *glance.week});
    return out;
}

std::optional<Entry> highest(const std::vector<Entry>& entries)
{
    std::optional<Entry> best;
    for (const Entry& entry : entries) {
        if (!best || entry.used > best->used) best = entry;
    }
    return best;
}

std::vector<Entry> visible(const std::vector<Entry>& entries, UsageGlanceWindows windows)
{
    const auto only = [&](Window kind) -> std::vector<Entry> {
        for (const Entry& entry : entries) {
            if (entry.kind == kind) return {entry};
        }
        return entries.empty() ? std::vector<Entry>{} : std::vector<Entry>{entries.front()};
    };
    switch (windows) {
    case UsageGlanceWindows::ambas: return entries;
    case UsageGlanceWindows::cincoHoras: return only(Window::fiveHour);
    case UsageGlanceWindows::semana: return only(Window::week);
    case UsageGlanceWindows::auto_: {
        const auto best = highest(entries);
        return best ? std::vector<Entry>{*best} : std::vector<Entry>{};
    }
    }
    return entries;
}

double shown(double used, UsageGlanceDisplay display)
{
    return display == UsageGlanceDisplay::restante ? std::clamp(100 - used, 0.0, 100.0) : used;
}

double fraction(double value) { return std::clamp(value / 100, 0.0, 1.0); }

long rounded(double value) { return std::lround(value); }

ActivityTone tone(double used, UsageGlanceColor color)
{
    if (color == UsageGlanceColor::neutra) return ActivityTone::neutral;
    if (used >= 80) return ActivityTone::danger;
    if (used >= 50) return ActivityTone::warning;
    return ActivityTone::success;
}

}  // namespace skerrow::UsageGlanceLook
