/*
 * Turns battery readings into a level item and into plugged, unplugged and low notices. start()
 * makes one probe read and subscribes to the source only when that finds a battery; from then on
 * the source's changed signal leads to read(), and report() lets the tracker decide what goes to
 * onLevel and onEvent. Reads answer asynchronously, so their callbacks carry the generation they
 * began in, and one from before the last stop() does nothing.
 */
#include "Skerrow/Features/Battery/BatteryService.h"

#include <QLoggingCategory>

#include <cmath>
#include <utility>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(batteryLog, "com.vardel.brimlet.devices")

/// A whole number stored as a number, 15.0 included.
std::optional<int> storedInteger(const Preferences& defaults, std::string_view key)
{
    const auto number = defaults.number(key);
    // The checks come before the cast, because converting a non-finite or too large double to int
    // is undefined. 20.0 gives 20; 20.5, infinity and 2000000 give nothing.
    if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || std::abs(*number) > 1e6)
        return std::nullopt;
    return int(*number);
}

}  // namespace

BatteryService::BatteryService(Context context, QObject* parent)
    : QObject(parent), m_preferences(context.defaults), m_source(std::move(context.bus))
{
    connect(&m_source, &UPowerBattery::changed, this, &BatteryService::read);
}

BatterySettings BatteryService::settings(const Preferences& defaults)
{
    return BatterySettings::stored(defaults.boolean(BatterySettings::enabledKey),
                                   storedInteger(defaults, BatterySettings::thresholdKey));
}

void BatteryService::start()
{
    if (m_source.watching() || m_starting) return;
    m_starting = true;
    const int generation = m_generation;
    m_source.read([this, generation](std::optional<BatteryReading> reading) {
        if (generation != m_generation) return;
        m_starting = false;
        // m_starting is already false here, so a later start() probes again.
        if (!reading) return;
        qCDebug(batteryLog, "battery watched");
        m_source.watch();
        report(reading);
    });
}

void BatteryService::stop()
{
    ++m_generation;
    // Stale callbacks return before they reset these flags, so they are reset here; a leftover
    // m_reading would make each later read() only queue itself.
    m_starting = m_reading = m_again = false;
    m_source.unwatch();
    if (onLevel) onLevel(std::nullopt);
}

void BatteryService::refresh() { read(); }

void BatteryService::read()
{
    if (m_reading) {
        m_again = true;
        return;
    }
    m_reading = true;
    const int generation = m_generation;
    m_source.read([this, generation](std::optional<BatteryReading> reading) {
        if (generation != m_generation) return;
        m_reading = false;
        report(reading);
        // The flag is cleared before the next read, so three changes during one read cost a single
        // extra read.
        if (std::exchange(m_again, false)) read();
    });
}

void BatteryService::report(const std::optional<BatteryReading>& reading)
{
    const BatterySettings settings = BatteryService::settings(m_preferences);
    const bool alwaysVisible = m_preferences.boolean(BatteryTracker::levelKey).value_or(false);
    const auto level = m_tracker.levelUpdate(reading, alwaysVisible, settings);
    if (!level.keep && onLevel) onLevel(level.item);
    if (!reading) return;
    for (const auto& event : m_tracker.apply(*reading, settings)) {
        // Indexed by the numeric value of the event's kind, so the order must follow that
        // enumeration.
        static constexpr const char* names[] = {"plugged", "unplugged", "low", "lowCleared"};
        qCDebug(batteryLog, "battery %s %d%%", names[int(event.kind)], event.percent);
        if (onEvent) onEvent(event);
    }
}

}  // namespace skerrow
