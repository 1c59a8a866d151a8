#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Bluetooth/BluetoothEvent.h"
#include "SkerrowKit/Support/Date.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The devices' latest events, each waiting until its device has been quiet for the settle time, then one notice
/// per device. Remembers the last name and kind seen of each device, for events that come without them.
class BluetoothNotices {
public:
    void record(BluetoothEvent event, Date now);
    /// The earliest time a waiting event is due; none while nothing waits.
    std::optional<Date> nextDue() const;
    /// Removes and returns the settled events as notices, oldest event first.
    std::vector<ActivityItem> due(Date now);

    static ActivityItem activity(const BluetoothEvent& event, Date now);
    static std::string activityID(std::string_view address) { return "bt-" + std::string(address); }

private:
    struct Pending {
        BluetoothEvent event;
        Date at;
    };
    struct Known {
        std::string name;
        Bluetooth::Kind kind;
    };
    std::map<std::string, Pending> m_pending;
    std::map<std::string, Known> m_known;
};

}  // namespace skerrow
