#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QDBusMessage;
class QDBusServiceWatcher;

namespace skerrow {

/// One Bluetooth device as the Bluetooth daemon describes it.
struct BluezDevice {
    std::string address;
    /// The name the user sees (the alias), as the device or the user set it; may be anything.
    std::string name;
    std::uint32_t classOfDevice = 0;
    bool connected = false;
    /// Its battery level in percent, when it reports one.
    std::optional<int> battery;

    bool operator==(const BluezDevice&) const = default;
};

/// The Bluetooth daemon's devices, mirrored from its object tree on the system bus and kept up to date by its
/// signals alone (objects added and removed, properties changed); signals are taken only from the owner of the
/// daemon's name. Asynchronous: nothing here waits on the bus. Without a bus, a daemon or an adapter the mirror
/// stays empty and nothing is reported.
class BluezDevices : public QObject {
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("org.bluez");

    explicit BluezDevices(QDBusConnection bus, QObject* parent = nullptr);
    ~BluezDevices() override;

    /// Subscribes and reads the whole tree; `onLoaded` follows.
    void watch();
    /// Unsubscribes and forgets the mirror; a read in flight is dropped.
    void unwatch();
    bool watching() const { return m_watching; }
    /// The mirror holds the daemon's devices: read once, and the daemon still there.
    bool loaded() const { return m_loaded; }
    /// By object path.
    const std::map<QString, BluezDevice>& devices() const { return m_devices; }

    /// The mirror was read whole: after `watch` and whenever the daemon comes back.
    std::function<void()> onLoaded;
    /// One device changed: as it was (none when new) and as it is (none when gone).
    std::function<void(const std::optional<BluezDevice>& before, const std::optional<BluezDevice>& after)> onChanged;
    /// The daemon went away; the mirror is empty.
    std::function<void()> onGone;

    /// The devices now, read at once and waiting for the answer: for a worker thread.
    static std::vector<BluezDevice> readNow(const QDBusConnection& bus);

private slots:
    void interfacesAdded(const QDBusMessage& message);
    void interfacesRemoved(const QDBusMessage& message);
    void propertiesChanged(const QDBusMessage& message);

private:
    /// A device object's two interfaces, as far as they are known.
    struct Entry {
        bool isDevice = false;
        BluezDevice device;
    };
    void load();
    void ownerChanged(const QString& owner);
    std::optional<BluezDevice> deviceAt(const QString& path) const;
    void changed(const QString& path, const std::optional<BluezDevice>& before);
    void subscribe(bool on);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_watching = false;
    bool m_loaded = false;
    int m_generation = 0;
    std::map<QString, Entry> m_entries;
    std::map<QString, BluezDevice> m_devices;
};

}  // namespace skerrow
