/*
 * Keeps a live table of the Bluetooth devices that BlueZ exposes on D-Bus and tells its owner what
 * changed. watch() subscribes to the signals and then asks for all managed objects; the reply
 * fills m_entries and m_devices, and from then on each signal edits an entry and passes through
 * changed(), which updates m_devices and calls onChanged with the state before and after. When the
 * daemon's name changes owner, the tables are emptied and loaded anew. readNow() is apart from all
 * this: one blocking query that keeps no state.
 */
#include "Skerrow/Platform/BluezDevices.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <algorithm>

namespace skerrow {
namespace {

const QString deviceInterface = QStringLiteral("org.bluez.Device1");
const QString batteryInterface = QStringLiteral("org.bluez.Battery1");
const QString managerInterface = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
/// The daemon's names are short; this only bounds what a broken one could send.
constexpr int textLimit = 1024;

using Interfaces = std::map<QString, QVariantMap>;

// A map can arrive still marshalled or already decoded; anything else gives an empty map.
QVariantMap mapOf(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

// Takes off one D-Bus variant wrapper, so that the type checks in apply see the value inside.
QVariant plain(const QVariant& value)
{
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

// Reads from the argument's current position and leaves it after the map, which lets devicesOf
// call it in the middle of an entry.
Interfaces interfacesOf(const QDBusArgument& argument)
{
    Interfaces interfaces;
    argument.beginMap();
    while (!argument.atEnd()) {
        QString name;
        QVariantMap properties;
        argument.beginMapEntry();
        argument >> name >> properties;
        argument.endMapEntry();
        interfaces[name] = properties;
    }
    argument.endMap();
    return interfaces;
}

std::string textOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString().left(textLimit).toStdString() : std::string();
}

/// Only a whole, non-negative number is a level; above 100 the reading clamps it.
std::optional<int> levelOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    // Bounded before the cast, so that a huge number can't overflow int: 5000000000 becomes 1000,
    // while 85 stays 85.
    case QMetaType::ULongLong: return int(std::min<qulonglong>(value.toULongLong(), 1000));
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong level = value.toLongLong();
        if (level < 0) return std::nullopt;
        return int(std::min<qlonglong>(level, 1000));
    }
    default: return std::nullopt;
    }
}

/// Takes what the properties say of the device into it.
void apply(BluezDevice& device, const QString& interface, const QVariantMap& properties)
{
    // Properties that are absent leave their fields as they were, so the same code serves a full
    // listing and a small change. A Class or Connected of the wrong type is ignored, but an
    // Address or Alias that is not a string empties its field.
    if (interface == deviceInterface) {
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            const QVariant value = plain(it.value());
            if (it.key() == QLatin1String("Address")) device.address = textOf(value);
            else if (it.key() == QLatin1String("Alias")) device.name = textOf(value);
            else if (it.key() == QLatin1String("Name") && device.name.empty()) device.name = textOf(value);
            else if (it.key() == QLatin1String("Class") && value.typeId() == QMetaType::UInt)
                device.classOfDevice = value.toUInt();
            else if (it.key() == QLatin1String("Connected") && value.typeId() == QMetaType::Bool)
                device.connected = value.toBool();
        }
    } else if (interface == batteryInterface && properties.contains(QStringLiteral("Percentage"))) {
        // A percentage that is not a usable number clears the level instead of keeping the old
        // one.
        device.battery = levelOf(plain(properties.value(QStringLiteral("Percentage"))));
    }
}

std::map<QString, BluezDevice> devicesOf(const QDBusMessage& reply)
{
    std::map<QString, BluezDevice> devices;
    // A failed call gives an empty map, the same as a daemon without devices; load() checks the
    // reply type itself to tell them apart.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return devices;
    const QVariant first = reply.arguments().constFirst();
    if (!first.canConvert<QDBusArgument>()) return devices;
    const auto argument = first.value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        argument.beginMapEntry();
        argument >> path;
        const Interfaces interfaces = interfacesOf(argument);
        argument.endMapEntry();
        // Adapters and other objects are skipped here, after their interfaces have been read,
        // because the reading position must reach the end of the entry first.
        if (!interfaces.contains(deviceInterface)) continue;
        BluezDevice& device = devices[path.path()];
        for (const auto& [name, properties] : interfaces) apply(device, name, properties);
    }
    argument.endMap();
    return devices;
}

QDBusMessage managedObjectsCall()
{
    return QDBusMessage::createMethodCall(BluezDevices::service, QStringLiteral("/"), managerInterface,
                                          QStringLiteral("GetManagedObjects"));
}

}  // namespace

BluezDevices::BluezDevices(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

BluezDevices::~BluezDevices() { unwatch(); }

std::vector<BluezDevice> BluezDevices::readNow(const QDBusConnection& bus)
{
    std::vector<BluezDevice> devices;
    if (!bus.isConnected()) return devices;
    // Blocks the calling thread for up to 3 seconds. The devices come out in the order of their
    // object paths.
    for (auto& [path, device] : devicesOf(bus.call(managedObjectsCall(), QDBus::Block, 3000)))
        devices.push_back(std::move(device));
    return devices;
}

void BluezDevices::subscribe(bool on)
{
    const auto link = [&](const QString& path, const QString& interface, const QString& name, const char* slot) {
        // Disconnecting works only with the same arguments as connecting, so both go through this
        // one helper.
        if (on) m_bus.connect(service, path, interface, name, this, slot);
        else m_bus.disconnect(service, path, interface, name, this, slot);
    };
    link(QStringLiteral("/"), managerInterface, QStringLiteral("InterfacesAdded"), SLOT(interfacesAdded(QDBusMessage)));
    link(QStringLiteral("/"), managerInterface, QStringLiteral("InterfacesRemoved"),
         SLOT(interfacesRemoved(QDBusMessage)));
    // The empty path matches any object, as each device sends this signal from its own path.
    link(QString(), propertiesInterface, QStringLiteral("PropertiesChanged"), SLOT(propertiesChanged(QDBusMessage)));
}

void BluezDevices::watch()
{
    if (m_watching || !m_bus.isConnected()) return;
    m_watching = true;
    // Subscribing comes before loading so that no change falls between the two. Signals that
    // arrive before the reply are dropped, as the reply already includes them.
    subscribe(true);
    m_watcher = new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { ownerChanged(owner); });
    load();
}

void BluezDevices::unwatch()
{
    if (!m_watching) return;
    m_watching = m_loaded = false;
    // Makes a reply still on its way stale. The m_watching check alone would not do: after a quick
    // unwatch and watch it is true again.
    ++m_generation;
    subscribe(false);
    delete m_watcher;
    m_watcher = nullptr;
    m_entries.clear();
    m_devices.clear();
}

void BluezDevices::load()
{
    // Numbers this request. If the first load has 1, unwatch makes it 2 and a new watch 3, so the
    // first reply finds 1 against 3 and is dropped.
    const int generation = ++m_generation;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(managedObjectsCall()), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation || !m_watching) return;
        const QDBusMessage reply = watcher->reply();
        // No daemon yet: it is loaded when its name appears.
        if (reply.type() != QDBusMessage::ReplyMessage) return;
        m_devices = devicesOf(reply);
        m_entries.clear();
        for (const auto& [path, device] : m_devices) m_entries[path] = {true, device};
        // Set before the handler is called, with both tables already filled.
        m_loaded = true;
        if (onLoaded) onLoaded();
    });
}

void BluezDevices::ownerChanged(const QString& owner)
{
    if (!m_watching) return;
    const bool had = m_loaded;
    m_loaded = false;
    ++m_generation;
    m_entries.clear();
    m_devices.clear();
    // Told only if a load had finished, so onGone pairs with an earlier onLoaded. The tables are
    // already empty by then.
    if (had && onGone) onGone();
    // An empty owner means that the daemon has left; a new one, even straight after the old, is
    // asked for everything again.
    if (!owner.isEmpty()) load();
}

std::optional<BluezDevice> BluezDevices::deviceAt(const QString& path) const
{
    const auto found = m_devices.find(path);
    if (found == m_devices.end()) return std::nullopt;
    return found->second;
}

// Brings m_devices in line with the entry at this path. A missing before means that the device
// appeared, a missing after that it went; if both are equal, as when a property not kept here
// changed, nobody is called.
void BluezDevices::changed(const QString& path, const std::optional<BluezDevice>& before)
{
    const auto entry = m_entries.find(path);
    if (entry != m_entries.end() && entry->second.isDevice) m_devices[path] = entry->second.device;
    else m_devices.erase(path);
    const auto after = deviceAt(path);
    if (before != after && onChanged) onChanged(before, after);
}

void BluezDevices::interfacesAdded(const QDBusMessage& message)
{
    if (!m_loaded || message.arguments().size() < 2) return;
    const QString path = message.arguments().at(0).value<QDBusObjectPath>().path();
    const QVariant added = message.arguments().at(1);
    if (path.isEmpty() || !added.canConvert<QDBusArgument>()) return;
    const auto before = deviceAt(path);
    // The entry is made even if the object is not yet a device, so a battery level that comes
    // before the device interface is kept until that arrives.
    Entry& entry = m_entries[path];
    for (const auto& [name, properties] : interfacesOf(added.value<QDBusArgument>())) {
        if (name == deviceInterface) entry.isDevice = true;
        apply(entry.device, name, properties);
    }
    changed(path, before);
}

void BluezDevices::interfacesRemoved(const QDBusMessage& message)
{
    if (!m_loaded || message.arguments().size() < 2) return;
    const QString path = message.arguments().at(0).value<QDBusObjectPath>().path();
    const QVariant names = message.arguments().at(1);
    const QStringList removed = names.canConvert<QDBusArgument>()
                                    ? qdbus_cast<QStringList>(names.value<QDBusArgument>())
                                    : names.toStringList();
    const auto entry = m_entries.find(path);
    if (entry == m_entries.end()) return;
    const auto before = deviceAt(path);
    if (removed.contains(deviceInterface)) m_entries.erase(entry);
    else if (removed.contains(batteryInterface)) entry->second.device.battery.reset();
    changed(path, before);
}

void BluezDevices::propertiesChanged(const QDBusMessage& message)
{
    if (!m_loaded || message.arguments().size() < 2) return;
    const QString interface = message.arguments().at(0).toString();
    if (interface != deviceInterface && interface != batteryInterface) return;
    const QString path = message.path();
    const auto entry = m_entries.find(path);
    // A change is merged into a known entry; on its own it would lack the address and name of a
    // new device.
    if (entry == m_entries.end()) return;
    // A copy of the state last reported: m_devices stays untouched until changed() runs.
    const auto before = deviceAt(path);
    apply(entry->second.device, interface, mapOf(message.arguments().at(1)));
    changed(path, before);
}

}  // namespace skerrow
