/*
 * Announces Bluetooth connections and disconnections, leaving out those that were already there
 * when following began. Device changes pass through connected() or disconnected() into m_notices,
 * which holds each until it is due; schedule() keeps one timer for the earliest, and deliver()
 * posts what is due and schedules again. m_registered decides whose disconnection is told,
 * m_baseline whose first connection is not. Switching off withdraws the posted items and forgets
 * all of this state.
 */
#include "Skerrow/Features/Bluetooth/BluetoothService.h"

#include "SkerrowKit/Features/Bluetooth/Bluetooth.h"

#include <QLoggingCategory>

#include <algorithm>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(bluetoothLog, "com.vardel.brimlet.devices")

std::optional<BluetoothEvent> eventOf(const BluezDevice& device, bool connected)
{
    std::string address = Bluetooth::cleanName(device.address);
    // The address is the key of every set here, so a device without one is ignored.
    if (address.empty()) return std::nullopt;
    return BluetoothEvent{.address = std::move(address),
                          .name = Bluetooth::cleanName(device.name),
                          .kind = Bluetooth::kindOfClass(device.classOfDevice),
                          .connected = connected};
}

}  // namespace

BluetoothService::BluetoothService(Context context, QObject* parent)
    : QObject(parent),
      m_preferences(context.defaults),
      m_scheduler(context.scheduler),
      m_now(std::move(context.now)),
      m_devices(std::move(context.bus))
{
    m_devices.onLoaded = [this] { loaded(); };
    m_devices.onChanged = [this](const auto& before, const auto& after) { changed(before, after); };
    // Its devices are gone with it: a daemon that comes back starts a new baseline.
    m_devices.onGone = [this] { m_registered.clear(); };
}

BluetoothService::~BluetoothService()
{
    if (m_flush) m_flush();
}

bool BluetoothService::enabled(const Preferences& defaults)
{
    return defaults.boolean(Bluetooth::enabledKey).value_or(false);
}

void BluetoothService::refresh()
{
    if (enabled(m_preferences)) {
        m_devices.watch();
        return;
    }
    if (!m_devices.watching() && m_posted.empty()) return;
    m_devices.unwatch();
    if (m_flush) std::exchange(m_flush, nullptr)();
    m_notices = BluetoothNotices();
    m_registered.clear();
    m_baseline.clear();
    // m_posted is emptied before the handlers run, and each posted id is withdrawn by sending it
    // without an item.
    for (const std::string& id : std::exchange(m_posted, {})) {
        if (onActivity) onActivity(id, std::nullopt);
    }
}

void BluetoothService::loaded()
{
    // The daemon says nothing of devices already connected, as if each had just connected: their connections
    // are taken here, inside the baseline window, so that only their later disconnection is announced.
    qCDebug(bluetoothLog, "bluetooth following %zu devices", m_devices.devices().size());
    m_baseline.clear();
    m_baselineUntil = m_now() + baselineWindow;
    // The baseline is filled in full before the second loop, where connected() registers each
    // device and uses up its entry.
    for (const auto& [path, device] : m_devices.devices()) {
        if (const auto event = eventOf(device, true); event && device.connected) m_baseline.insert(event->address);
    }
    for (const auto& [path, device] : m_devices.devices()) {
        if (device.connected) connected(device);
    }
}

void BluetoothService::changed(const std::optional<BluezDevice>& before, const std::optional<BluezDevice>& after)
{
    const bool was = before && before->connected;
    const bool is = after && after->connected;
    if (!was && is) connected(*after);
    else if (was && !is) disconnected(after ? *after : *before);
}

void BluetoothService::connected(const BluezDevice& device)
{
    const auto event = eventOf(device, true);
    if (!event) return;
    m_registered.insert(event->address);
    // The erase comes first, so an entry silences one connection only. With a list loaded at 100
    // the window ends at 105; a headset that drops at 102 and returns at 103 is announced, as its
    // entry was used at loading.
    if (m_baseline.erase(event->address) && m_now() < m_baselineUntil) return;
    record(device, true);
}

void BluetoothService::disconnected(const BluezDevice& device)
{
    const auto event = eventOf(device, false);
    // Erasing the address also keeps a second disconnection without a connection between them from
    // being told.
    if (!event || !m_registered.erase(event->address)) return;
    record(device, false);
}

void BluetoothService::record(const BluezDevice& device, bool connected)
{
    // The dereference relies on both callers having checked that the device gives an event.
    m_notices.record(*eventOf(device, connected), m_now());
    schedule();
}

void BluetoothService::schedule()
{
    if (m_flush) std::exchange(m_flush, nullptr)();
    const auto due = m_notices.nextDue();
    if (!due) return;
    // A notice due in 2 seconds is delivered after 2.05, an overdue one after 0.05.
    const double after = std::max(0.0, *due - m_now()) + deliveryMargin;
    m_flush = m_scheduler.schedule(after, m_alive.guard([this] {
        // Cleared before deliver(), whose schedule() would otherwise cancel the action that is
        // running.
        m_flush = nullptr;
        deliver();
    }));
}

void BluetoothService::deliver()
{
    for (ActivityItem& item : m_notices.due(m_now())) {
        qCDebug(bluetoothLog, "bluetooth %s %s %s", item.id.c_str(), item.detail.value_or("").c_str(),
                item.symbol.value_or("").c_str());
        m_posted.insert(item.id);
        const std::string id = item.id;
        if (onActivity) onActivity(id, std::move(item));
    }
    schedule();
}

}  // namespace skerrow
