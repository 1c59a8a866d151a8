/*
 * Orders accessory batteries and decides when a low charge deserves a notice. The alerts remember,
 * per address, which levels have already been announced, and each update checks the new readings
 * against that memory.
 */
#include "SkerrowKit/Features/Bluetooth/AccessoryBattery.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <tuple>

namespace skerrow {

std::vector<AccessoryReading> AccessoryBattery::sorted(std::vector<AccessoryReading> readings)
{
    std::ranges::stable_sort(readings, [](const AccessoryReading& a, const AccessoryReading& b) {
        return std::tie(a.percent, a.name) < std::tie(b.percent, b.name);
    });
    return readings;
}

std::vector<ActivityItem> AccessoryBatteryAlerts::update(const std::vector<AccessoryReading>& readings, Date now)
{
    std::vector<ActivityItem> notices;
    for (const AccessoryReading& reading : readings) {
        // Charging above 30 forgets the announced levels. From 21 to 30 nothing is announced or
        // forgotten, so a charge hovering around 20 doesn't alert repeatedly.
        if (reading.percent > AccessoryBattery::rearmAbove) {
            m_fired.erase(reading.address);
            continue;
        }
        std::vector<int> reached;
        for (const int level : levels) {
            if (reading.percent <= level) reached.push_back(level);
        }
        if (reached.empty()) continue;
        std::set<int>& fired = m_fired[reading.address];
        // The last level reached is the deepest only because levels runs from shallow to deep.
        const int deepest = reached.back();
        if (fired.contains(deepest)) continue;
        // Marks the shallower levels too. A first reading of 5 gives one notice and marks 20 and
        // 10, so a later 15 stays silent; a first 15 marks only 20, so 9 alerts again.
        fired.insert(reached.begin(), reached.end());
        notices.emplace_back(AccessoryBattery::activityID(reading.address), ActivityKind::device,
                             reading.name.empty() ? L("Dispositivo") : reading.name,
                             std::to_string(reading.percent) + "%",
                             deepest == 10 ? "battery.0percent" : "battery.25percent", ActivityTone::danger,
                             now + AccessoryBattery::noticeDuration);
    }
    return notices;
}

}  // namespace skerrow
