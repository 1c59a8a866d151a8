/*
 * Reads the machine's battery from UPower as a chain of asynchronous D-Bus calls, and passes the
 * daemon's signals on as `changed`. A read lists the devices, asks them one after another until a
 * battery fits, then asks the manager for OnBattery. A shared `Read` travels through the callbacks
 * with the caller's `done` and the place in the list, so reads that overlap do not disturb each
 * other. `changed` carries no values: a listener has to call `read` for them.
 */
#include "Skerrow/Platform/UPowerBattery.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QPointer>

#include <cmath>

namespace skerrow {
namespace {

const QString managerPath = QStringLiteral("/org/freedesktop/UPower");
const QString managerInterface = QStringLiteral("org.freedesktop.UPower");
const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
/// UPower's kind of a battery.
constexpr uint batteryType = 2;

/// The charge of a device that is the machine's own present battery; the daemon's percentage stands for
/// current over full capacity. A value out of 0...100 is no reading.
std::optional<int> batteryPercent(const QVariantMap& device)
{
    bool typed = false;
    const uint type = device.value(QStringLiteral("Type")).toUInt(&typed);
    if (!typed || type != batteryType) return std::nullopt;
    if (!device.value(QStringLiteral("PowerSupply")).toBool()) return std::nullopt;
    // Only an explicit false rules the battery out; a device that does not tell IsPresent passes.
    if (device.contains(QStringLiteral("IsPresent")) && !device.value(QStringLiteral("IsPresent")).toBool())
        return std::nullopt;
    const QVariant percentage = device.value(QStringLiteral("Percentage"));
    bool ok = false;
    const double percent = percentage.toDouble(&ok);
    // NaN would slip through both range comparisons, so it is refused by itself. Rounding takes
    // 79.5 to 80.
    if (!ok || !std::isfinite(percent) || percent < 0 || percent > 100) return std::nullopt;
    return int(std::lround(percent));
}

// Hands `done` the typed reply, error or not. `context` is both the watcher's parent and the
// receiver, so if it is destroyed first, the callback does not run and a pending read stays
// unanswered.
template <typename Reply>
void onReply(QObject* context, const QDBusPendingCall& call, std::function<void(const Reply&)> done)
{
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        // The deletion waits for the event loop, so the watcher can still be read on the next
        // line.
        watcher->deleteLater();
        done(Reply(*watcher));
    });
}

}  // namespace

// Kept alive by the callback that holds it. `percent` has to be set before `readPower`, which
// dereferences it.
struct UPowerBattery::Read {
    std::function<void(std::optional<BatteryReading>)> done;
    QList<QDBusObjectPath> devices;
    int next = 0;
    std::optional<int> percent;
};

UPowerBattery::UPowerBattery(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

UPowerBattery::~UPowerBattery() = default;

// Without a bus `done` runs inside this call; otherwise it runs later, from a reply.
void UPowerBattery::read(std::function<void(std::optional<BatteryReading>)> done)
{
    if (!m_bus.isConnected()) {
        done(std::nullopt);
        return;
    }
    auto read = std::make_shared<Read>();
    read->done = std::move(done);
    const auto call = QDBusMessage::createMethodCall(service, managerPath, managerInterface,
                                                     QStringLiteral("EnumerateDevices"));
    onReply<QDBusPendingReply<QList<QDBusObjectPath>>>(
        this, m_bus.asyncCall(call), [this, read](const QDBusPendingReply<QList<QDBusObjectPath>>& reply) {
            if (reply.isError()) {
                read->done(std::nullopt);
                return;
            }
            read->devices = reply.value();
            readDevices(read);
        });
}

// Asks one device and comes back here from its reply if that one does not fit. With a mouse and
// then a battery, `next` goes from 0 to 2 and the second reply ends the search. A list that is
// empty or used up answers nothing.
void UPowerBattery::readDevices(std::shared_ptr<Read> read)
{
    if (read->next >= read->devices.size()) {
        read->done(std::nullopt);
        return;
    }
    // `next` moves on before the call goes out, so a device that answers with an error is passed
    // over and not asked again.
    const QString path = read->devices.at(read->next++).path();
    auto call = QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("GetAll"));
    call << deviceInterface;
    onReply<QDBusPendingReply<QVariantMap>>(
        this, m_bus.asyncCall(call), [this, read](const QDBusPendingReply<QVariantMap>& reply) {
            read->percent = reply.isError() ? std::nullopt : batteryPercent(reply.value());
            if (read->percent) readPower(read);
            else readDevices(read);
        });
}

void UPowerBattery::readPower(std::shared_ptr<Read> read)
{
    auto call = QDBusMessage::createMethodCall(service, managerPath, propertiesInterface, QStringLiteral("Get"));
    call << managerInterface << QStringLiteral("OnBattery");
    onReply<QDBusPendingReply<QDBusVariant>>(
        this, m_bus.asyncCall(call), [read](const QDBusPendingReply<QDBusVariant>& reply) {
            // An error counts as mains power: the charge is already known and is still worth
            // reporting.
            const bool onBattery = !reply.isError() && reply.value().variant().toBool();
            read->done(BatteryReading{.percent = *read->percent, .onPower = !onBattery});
        });
}

void UPowerBattery::watch()
{
    // Without a bus `m_watching` stays false, so a later call can try again; a second call while
    // watching would connect the signals twice.
    if (m_watching || !m_bus.isConnected()) return;
    m_watching = true;
    // Any of the daemon's objects: the manager's OnBattery and every device's charge and state.
    m_bus.connect(service, QString(), propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(signalled()));
    m_bus.connect(service, managerPath, managerInterface, QStringLiteral("DeviceAdded"), this, SLOT(signalled()));
    m_bus.connect(service, managerPath, managerInterface, QStringLiteral("DeviceRemoved"), this, SLOT(signalled()));
    // A daemon that dies sends no signal of its own; the change of its name's owner tells of it.
    m_watcher = new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &UPowerBattery::signalled);
}

void UPowerBattery::unwatch()
{
    if (!m_watching) return;
    m_watching = false;
    // These arguments have to match those in `watch`, or the connection made there stays in place.
    m_bus.disconnect(service, QString(), propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(signalled()));
    m_bus.disconnect(service, managerPath, managerInterface, QStringLiteral("DeviceAdded"), this, SLOT(signalled()));
    m_bus.disconnect(service, managerPath, managerInterface, QStringLiteral("DeviceRemoved"), this, SLOT(signalled()));
    delete m_watcher;
    m_watcher = nullptr;
}

void UPowerBattery::signalled()
{
    // A signal already on its way when `unwatch` ran may still arrive.
    if (m_watching) emit changed();
}

}  // namespace skerrow
