#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Bluetooth/AccessoryReading.h"
#include "SkerrowKit/Support/Date.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The batteries of Bluetooth accessories: their order and the low-battery notices.
namespace AccessoryBattery {

inline constexpr int lowThreshold = AccessoryReading::lowThreshold;
/// An accessory charged above this level may alert again.
inline constexpr int rearmAbove = 30;
/// Seconds a low-battery notice shows.
inline constexpr double noticeDuration = 4.0;

inline std::string activityID(std::string_view address) { return "btbat-" + std::string(address); }
/// Lowest charge first, then by name (byte order, so an empty name first); otherwise as given.
std::vector<AccessoryReading> sorted(std::vector<AccessoryReading> readings);

}  // namespace AccessoryBattery

/// One notice per alert level an accessory reaches, again only once it has been charged above `rearmAbove`.
class AccessoryBatteryAlerts {
public:
    /// Shallow to deep.
    static constexpr std::array<int, 2> levels = {20, 10};

    /// The notices the readings give, in the readings' order.
    std::vector<ActivityItem> update(const std::vector<AccessoryReading>& readings, Date now);

private:
    std::map<std::string, std::set<int>> m_fired;
};

}  // namespace skerrow
