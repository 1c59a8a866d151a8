/*
 * Holds back device events until each device has settled, then turns them into notices. Record
 * keeps one waiting event per address, nextDue tells when to call due, and due takes out what has
 * settled. A second map of names and kinds outlives the waiting events and completes later ones
 * that lack a name.
 */
#include "SkerrowKit/Features/Bluetooth/BluetoothNotices.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>

namespace skerrow {

void BluetoothNotices::record(BluetoothEvent event, Date now)
{
    if (event.name.empty()) {
        if (const auto known = m_known.find(event.address); known != m_known.end()) {
            event.name = known->second.name;
            // A kind the event brings itself is kept; only the unspecific one is replaced.
            if (event.kind == Bluetooth::Kind::other) event.kind = known->second.kind;
        }
    }
    if (!event.name.empty()) m_known[event.address] = {event.name, event.kind};
    // The key is copied first because the event is moved from in the same call below. A newer
    // event replaces the waiting one and restarts its wait: connected at 0 and disconnected at 0.6
    // gives only the disconnection, due at 1.6.
    std::string address = event.address;
    m_pending.insert_or_assign(std::move(address), Pending{std::move(event), now});
}

std::optional<Date> BluetoothNotices::nextDue() const
{
    std::optional<Date> earliest;
    for (const auto& [address, pending] : m_pending) {
        const Date due = pending.at + Bluetooth::settle;
        if (!earliest || due < *earliest) earliest = due;
    }
    return earliest;
}

std::vector<ActivityItem> BluetoothNotices::due(Date now)
{
    std::vector<Pending> settled;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (now - it->second.at >= Bluetooth::settle) {
            settled.push_back(std::move(it->second));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // The map yields events by address, so they are put back in time order here.
    std::ranges::stable_sort(settled, {}, [](const Pending& pending) { return pending.at; });
    std::vector<ActivityItem> items;
    for (const Pending& pending : settled) items.push_back(activity(pending.event, now));
    return items;
}

ActivityItem BluetoothNotices::activity(const BluetoothEvent& event, Date now)
{
    return ActivityItem(
        activityID(event.address), ActivityKind::device, event.name.empty() ? L("Dispositivo") : event.name,
        L(event.connected ? "Conectado" : "Desconectado"), Bluetooth::symbol(event.name, event.kind),
        event.connected ? ActivityTone::accent : ActivityTone::neutral, now + Bluetooth::noticeDuration);
}

}  // namespace skerrow
