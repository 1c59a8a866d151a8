/*
 * Decides when a volume change deserves a brief display, and builds that display. `observe`
 * gathers readings into a pending burst, `nextDue` tells when it is ripe, and `due` takes it and
 * compares it with the baseline, the last reading settled on. Time comes in only through the
 * arguments, so the caller has to call `due` once the moment from `nextDue` is reached.
 */
#include "SkerrowKit/Features/Media/VolumeHUD.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace skerrow {
namespace {

/// Whether `reading` differs from `other` enough to count.
bool differs(const VolumeReading& reading, const VolumeReading& other)
{
    return reading.muted != other.muted || std::abs(reading.level - other.level) >= SystemHUD::minStep;
}

}  // namespace

VolumeReading::VolumeReading(std::uint32_t device, double level, bool muted)
    : device(device), level(std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0), muted(muted)
{
}

namespace SystemHUD {

bool isEnabled(const std::optional<nlohmann::json>& stored) { return !(stored && stored->is_boolean() && !*stored); }

std::string_view symbol(double level, bool muted)
{
    // The negated comparison also sends a NaN level to the muted symbol.
    if (muted || !(level > 0)) return "speaker.slash.fill";
    if (level < 1.0 / 3) return "speaker.wave.1.fill";
    if (level < 2.0 / 3) return "speaker.wave.2.fill";
    return "speaker.wave.3.fill";
}

int percent(double level)
{
    if (!(level > 0)) return 0;
    return int(std::round(std::min(level, 1.0) * 100));
}

ActivityItem activity(const VolumeReading& reading, Date now)
{
    const std::string title = reading.muted ? L("Silenciado") : std::to_string(percent(reading.level)) + "%";
    return ActivityItem(std::string(activityID), ActivityKind::hud, title, L("Volume"),
                        std::string(symbol(reading.level, reading.muted)), ActivityTone::neutral, now + duration, false,
                        reading.shown());
}

}  // namespace SystemHUD

void VolumeHUDGate::observe(const VolumeReading& reading, Date now)
{
    // The first reading, a new device and the ignored period all move the baseline silently and
    // drop a pending burst.
    if (!baseline || baseline->device != reading.device || (ignoreUntil && now < *ignoreUntil)) {
        baseline = reading;
        pending.reset();
        return;
    }
    // Comparing with the pending reading first means that repeats of the same level do not restart
    // the quiet time.
    if (!differs(reading, pending ? pending->reading : *baseline)) return;
    pending = Pending{reading, pending ? pending->first : now, now};
}

std::optional<Date> VolumeHUDGate::nextDue() const
{
    if (!pending) return std::nullopt;
    // Changes at 0 and 0.05 s are due at 0.13 s; if the last came at 0.2 s, the longest wait wins
    // at 0.25 s.
    return std::min(pending->last + SystemHUD::settle, pending->first + SystemHUD::maxWait);
}

std::optional<ActivityItem> VolumeHUDGate::due(Date now, bool enabled, bool islandOpen)
{
    const auto at = nextDue();
    if (!at || now < *at) return std::nullopt;
    const VolumeReading reading = pending->reading;
    const std::optional<VolumeReading> old = baseline;
    pending.reset();
    // The baseline moves even when nothing is shown, so a change made while disabled or open does
    // not appear later. A burst that ends where it began shows nothing.
    baseline = reading;
    if ((old && !differs(reading, *old)) || !enabled || islandOpen) return std::nullopt;
    return SystemHUD::activity(reading, now);
}

}  // namespace skerrow
