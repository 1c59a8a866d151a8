/*
 * Turns battery readings into an always-visible level and into one-off notices. The two paths keep
 * separate state: levelUpdate counts failed reads, while apply compares each reading with the last
 * one and remembers whether a low notice is active. Events from apply become items through
 * activity. Because apply judges changes against earlier readings, they must reach it in the order
 * they were taken.
 */
#include "SkerrowKit/Features/Battery/BatteryTracker.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>

namespace skerrow {

std::string BatteryTracker::symbol(int percent, bool onPower)
{
    // Mains power wins over the charge. The cut points lie midway between the quarter symbols, so
    // 37 still shows the 25 symbol and 38 the 50 one.
    if (onPower) return "battery.100percent.bolt";
    if (percent < 13) return "battery.0percent";
    if (percent < 38) return "battery.25percent";
    if (percent < 63) return "battery.50percent";
    if (percent < 88) return "battery.75percent";
    return "battery.100percent";
}

std::optional<ActivityItem> BatteryTracker::levelActivity(const std::optional<BatteryReading>& reading,
                                                          bool alwaysVisible, int lowThreshold)
{
    if (!reading || !alwaysVisible) return std::nullopt;
    const int percent = std::clamp(reading->percent, 0, 100);
    const ActivityTone tone = reading->onPower         ? ActivityTone::success
                              : percent > lowThreshold ? ActivityTone::neutral
                                                       : ActivityTone::danger;
    return ActivityItem(std::string(levelID), ActivityKind::batteryLevel, std::to_string(percent) + "%",
                        L(reading->onPower ? "Carregando" : "Bateria"), symbol(percent, reading->onPower), tone);
}

BatteryTracker::LevelUpdate BatteryTracker::levelUpdate(const std::optional<BatteryReading>& reading,
                                                        bool alwaysVisible, const BatterySettings& settings)
{
    // The count restarts with any successful read, even while the level is hidden, so only
    // consecutive failures add up to a removal.
    if (!reading) {
        ++m_missingReads;
        return m_missingReads < 2 ? LevelUpdate::kept() : LevelUpdate::set(std::nullopt);
    }
    m_missingReads = 0;
    if (!alwaysVisible) return LevelUpdate::set(std::nullopt);
    // With alerts off the level still turns to the danger tone, but only at quietThreshold: 15
    // percent is neutral then, and danger with alerts on at 20.
    return LevelUpdate::set(levelActivity(reading, true, settings.enabled ? settings.threshold : quietThreshold));
}

std::vector<BatteryTracker::Event> BatteryTracker::apply(const BatteryReading& reading, const BatterySettings& settings)
{
    std::vector<Event> events;
    // Emits lowCleared only if a low notice is active, so repeated healthy readings give no
    // events.
    const auto clearLow = [&] {
        if (!m_lowActive) return;
        m_lowActive = false;
        events.push_back({Event::Kind::lowCleared, 0});
    };
    if (!settings.enabled) {
        clearLow();
    } else {
        if (m_last && m_last->onPower != reading.onPower) {
            events.push_back({reading.onPower ? Event::Kind::plugged : Event::Kind::unplugged, reading.percent});
        }
        // Plugging in ends the low state at any charge. With a threshold of 20 on battery,
        // readings of 21, 20 and 19 give one low event, at 20; 21 then clears it.
        if (reading.onPower || reading.percent > settings.threshold) {
            clearLow();
        } else if (!m_lowActive) {
            m_lowActive = true;
            events.push_back({Event::Kind::low, reading.percent});
        }
    }
    // Stored even with alerts off, so that switching them on again doesn't announce a power change
    // that happened in between.
    m_last = reading;
    return events;
}

std::optional<ActivityItem> BatteryTracker::activity(const Event& event, Date now)
{
    const std::string title = std::to_string(event.percent) + "%";
    const std::string byPercent = symbol(event.percent, false);
    switch (event.kind) {
    case Event::Kind::plugged:
        return ActivityItem(std::string(powerID), ActivityKind::device, title, L("Carregando"),
                            "battery.100percent.bolt", ActivityTone::success, now + powerDuration);
    case Event::Kind::unplugged:
        // Shown as it stands, without a lookup.
        return ActivityItem(std::string(powerID), ActivityKind::device, title, "Na bateria", byPercent,
                            ActivityTone::neutral, now + powerDuration);
    case Event::Kind::low:
        // Unlike the power notices, this one gets no end time; lowCleared, which shares its id, is
        // what ends it.
        return ActivityItem(std::string(lowID), ActivityKind::batteryLow, title, L("Bateria baixa"), byPercent,
                            ActivityTone::danger);
    case Event::Kind::lowCleared: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace skerrow
