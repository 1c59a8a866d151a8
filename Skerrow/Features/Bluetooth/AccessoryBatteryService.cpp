/*
 * Raises low-battery notices for Bluetooth accessories from the device list that BluezDevices
 * keeps. Loading the list, a changed level or the end of a polling pause leads to check(), which
 * passes the current levels through m_alerts and hands the resulting items to onActivity. The
 * static readings() does the conversion for both the followed devices and the blocking read().
 */
#include "Skerrow/Features/Bluetooth/AccessoryBatteryService.h"

#include "Skerrow/Features/Bluetooth/BluetoothService.h"
#include "SkerrowKit/Features/Bluetooth/Bluetooth.h"

#include <QLoggingCategory>

#include <map>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(accessoryLog, "com.vardel.brimlet.devices")

}  // namespace

AccessoryBatteryService::AccessoryBatteryService(Context context, QObject* parent)
    : QObject(parent), m_preferences(context.defaults), m_now(std::move(context.now)), m_devices(std::move(context.bus))
{
    m_devices.onLoaded = [this] { check(); };
    m_devices.onChanged = [this](const auto& before, const auto& after) {
        const auto level = [](const std::optional<BluezDevice>& device) {
            return device ? device->battery : std::nullopt;
        };
        // A missing device and a device without a level compare as equal, so a first level counts
        // as a change, while a lost level or another changed property does not.
        if (after && after->battery && level(before) != level(after)) check();
    };
}

std::vector<AccessoryReading> AccessoryBatteryService::readings(const std::vector<BluezDevice>& devices)
{
    std::map<std::string, AccessoryReading> byIdentity;
    for (const BluezDevice& device : devices) {
        if (!device.battery) continue;
        const std::string name = Bluetooth::cleanName(device.name);
        std::string address = Bluetooth::cleanName(device.address);
        if (address.empty()) address = name;
        if (address.empty()) continue;
        // Of two devices with the same identity the later one in the list wins.
        byIdentity.insert_or_assign(address, AccessoryReading(address, name, *device.battery));
    }
    std::vector<AccessoryReading> list;
    for (auto& [identity, reading] : byIdentity) list.push_back(std::move(reading));
    return AccessoryBattery::sorted(std::move(list));
}

std::vector<AccessoryReading> AccessoryBatteryService::read(const QDBusConnection& bus)
{
    return readings(BluezDevices::readNow(bus));
}

void AccessoryBatteryService::setPolicy(const PollingPolicy& policy)
{
    const PollingPolicy old = m_policy;
    m_policy = policy;
    // The new policy is stored first because check() reads it; when that one pauses too, check()
    // returns without looking.
    if (policy != old && old.interval(PollingPolicy::Reading::accessoryBattery).isStopped()) check();
}

void AccessoryBatteryService::refresh()
{
    if (BluetoothService::enabled(m_preferences)) {
        m_devices.watch();
        return;
    }
    // Switched on again, every accessory may alert again; notices shown end by themselves.
    m_devices.unwatch();
    m_alerts = AccessoryBatteryAlerts();
}

std::vector<AccessoryReading> AccessoryBatteryService::levels() const
{
    std::vector<BluezDevice> devices;
    for (const auto& [path, device] : m_devices.devices()) devices.push_back(device);
    return readings(devices);
}

void AccessoryBatteryService::check()
{
    // Returns before m_alerts is updated, so no alert is taken from it while nobody can receive
    // it.
    if (!m_devices.watching() || !onActivity) return;
    if (m_policy.interval(PollingPolicy::Reading::accessoryBattery).isStopped()) return;
    for (ActivityItem& item : m_alerts.update(levels(), m_now())) {
        qCDebug(accessoryLog, "accessory %s %s", item.id.c_str(), item.detail.value_or("").c_str());
        // The id is copied because the item is moved away in the same call that passes the id by
        // reference.
        const std::string id = item.id;
        onActivity(id, std::move(item));
    }
}

}  // namespace skerrow
