/*
 * Runs the battery service against a mocked UPower daemon on a private bus and checks the notices
 * and levels it hands back. The fixture stores both callbacks' values in vectors, while the tests
 * change the mock over D-Bus and then wait, because the signals arrive asynchronously. The event
 * history is not cleared within a test, so an expected list repeats the earlier events and also
 * catches extra or reordered ones. Tests that need a quiet baseline set the battery and power
 * source before start(), since the first read is what later changes are compared with.
 */
#include "Skerrow/Features/Battery/BatteryService.h"

#include "tests/support/DBusMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace skerrow;
using namespace skerrow::test;

namespace {

using Kind = BatteryTracker::Event::Kind;
using Event = BatteryTracker::Event;

const QString upower = QStringLiteral("org.freedesktop.UPower");
const QString manager = QStringLiteral("/org/freedesktop/UPower");
const QString mock = QStringLiteral("org.freedesktop.DBus.Mock");
const QString battery = QStringLiteral("/org/freedesktop/UPower/devices/BAT0");

/// The service on a private system bus, with the power daemon's mock on it when asked, and what it reported.
struct Fixture {
    // `stored` seeds the preferences before the service exists, so even its first read sees them.
    explicit Fixture(bool daemon = true, nlohmann::json stored = nlohmann::json::object())
        : defaults(std::move(stored)),
          bus(home.path()),
          connection(QDBusConnection::connectToBus(bus.address(), QStringLiteral("battery-test")))
    {
        if (daemon) startDaemon();
        // The callbacks are set here, before a test can call start(), so no report is lost.
        service = std::make_unique<BatteryService>(BatteryService::Context{defaults, connection});
        service->onEvent = [this](const Event& event) { events.push_back(event); };
        service->onLevel = [this](std::optional<ActivityItem> item) { levels.push_back(std::move(item)); };
    }
    // Qt keeps connections by name for the whole process. Without this, the next fixture would get
    // this one's connection back instead of connecting to its own bus.
    ~Fixture() { QDBusConnection::disconnectFromBus(QStringLiteral("battery-test")); }

    void startDaemon()
    {
        // The new mock is built before the assignment destroys the old one, so a test that
        // restarts the daemon must stop the old one first.
        daemon = std::make_unique<DBusMock>(bus.address(), QStringLiteral("upower"));
        // ASSERT_TRUE returns from this helper only. The test is marked as failed but its body
        // goes on.
        ASSERT_TRUE(DBusMock::cameUp(connection, upower));
    }
    void addBattery(double percent)
    {
        // The argument types decide the D-Bus signature: the cast sends 3600 as a 64-bit integer,
        // and the charge goes as a double.
        ASSERT_TRUE(DBusMock::call(connection, upower, manager, mock, QStringLiteral("AddDischargingBattery"),
                                   {QStringLiteral("BAT0"), QStringLiteral("Bateria"), percent, qlonglong(3600)}));
    }
    void onBattery(bool on)
    {
        ASSERT_TRUE(DBusMock::set(connection, upower, manager, upower, QStringLiteral("OnBattery"), on));
    }
    void percent(double value)
    {
        // QDBusObjectPath makes the argument travel as an object path; a bare QString would go as
        // a string.
        ASSERT_TRUE(DBusMock::call(
            connection, upower, manager, mock, QStringLiteral("SetDeviceProperties"),
            {QVariant::fromValue(QDBusObjectPath(battery)), QVariantMap{{QStringLiteral("Percentage"), value}}}));
    }
    bool eventsAre(const std::vector<Event>& expected)
    {
        return waitUntil([&] { return events == expected; });
    }

    // The order of these members matters: the bus needs the home's path and the connection needs
    // the bus's address. Destruction runs backwards, so the service goes before the daemon,
    // connection, bus and preferences it was built on.
    TempHome home;
    MemoryPreferences defaults;
    PrivateBus bus;
    QDBusConnection connection;
    std::unique_ptr<DBusMock> daemon;
    std::unique_ptr<BatteryService> service;
    std::vector<Event> events;
    std::vector<std::optional<ActivityItem>> levels;
};

}  // namespace

TEST(BatteryService, announcesUnplugPlugAndLowFromTheDaemonsSignals)
{
    Fixture f(true, {{"batteryAlwaysVisible", true}});
    f.addBattery(57);
    f.service->start();
    ASSERT_TRUE(waitUntil([&] { return f.service->isWatching() && !f.levels.empty(); }));
    EXPECT_EQ(f.levels.back()->title, "57%");
    // The battery was added as a discharging one, yet the text says otherwise until OnBattery is
    // set: it follows the daemon's power source, not the device's state.
    EXPECT_EQ(f.levels.back()->detail, "Carregando");

    f.onBattery(true);
    ASSERT_TRUE(f.eventsAre({{Kind::unplugged, 57}}));
    EXPECT_TRUE(waitUntil([&] { return f.levels.back() && f.levels.back()->detail == "Bateria"; }));
    f.percent(20);
    // The limit is inclusive: with the default of 20, a charge of exactly 20 is low.
    ASSERT_TRUE(f.eventsAre({{Kind::unplugged, 57}, {Kind::low, 20}}));
    f.onBattery(false);
    // The charge is still 20, so it is the change of power source that ends the low notice. The
    // plug notice comes first.
    ASSERT_TRUE(f.eventsAre({{Kind::unplugged, 57}, {Kind::low, 20}, {Kind::plugged, 20}, {Kind::lowCleared, 0}}));
    // Built for time 0, the unplug notice runs out at 3.
    EXPECT_EQ(*BatteryTracker::activity(f.events[0], Date{0}),
              ActivityItem("power", ActivityKind::device, "57%", "Na bateria", "battery.50percent",
                           ActivityTone::neutral, Date{3}));

    f.service->stop();
    EXPECT_FALSE(f.service->isWatching());
    // No wait is needed here: stop() withdraws the level before it returns.
    EXPECT_EQ(f.levels.back(), std::nullopt);
    // A change while stopped is reported by the first read after the next start.
    f.onBattery(true);
    f.service->start();
    // The last two events show that the tracker's state outlives stop(). It still held "plugged"
    // at 20, so the new read gives an unplug, and then a low notice again because the earlier one
    // had been cleared.
    EXPECT_TRUE(f.eventsAre({{Kind::unplugged, 57},
                             {Kind::low, 20},
                             {Kind::plugged, 20},
                             {Kind::lowCleared, 0},
                             {Kind::unplugged, 20},
                             {Kind::low, 20}}));
}

TEST(BatteryService, settingsAreReadOnEveryRefresh)
{
    Fixture f;
    f.addBattery(25);
    f.onBattery(true);
    f.service->start();
    ASSERT_TRUE(waitUntil([&] { return f.service->isWatching(); }));
    // Being on battery at the first read is the baseline, not an unplug, and 25 is above the
    // default limit of 20.
    EXPECT_TRUE(f.events.empty());
    f.defaults.set("batteryLowThreshold", 30.0);
    f.service->refresh();
    ASSERT_TRUE(f.eventsAre({{Kind::low, 25}}));
    // Turning alerts off closes the open notice, although the charge is still 25.
    f.defaults.set("batteryAlerts", false);
    f.service->refresh();
    ASSERT_TRUE(f.eventsAre({{Kind::low, 25}, {Kind::lowCleared, 0}}));
    // An unoffered threshold is the default 20, so 19 is low again once alerts are back.
    f.defaults.set("batteryAlerts", true);
    f.defaults.set("batteryLowThreshold", 25.5);
    f.percent(19);
    EXPECT_TRUE(f.eventsAre({{Kind::low, 25}, {Kind::lowCleared, 0}, {Kind::low, 19}}));
}

TEST(BatteryService, silentWithoutBatteryDaemonOrBus)
{
    struct Case {
        const char* name;
        bool daemon;
    };
    for (const Case c : {Case{"no daemon", false}, Case{"a daemon without a battery", true}}) {
        // With the level set to be always visible, an empty one can only come from the missing
        // battery, not from the preference.
        Fixture f(c.daemon, {{"batteryAlwaysVisible", true}});
        f.service->start();
        f.service->refresh();
        f.service->refresh();
        // Two reads without a battery remove the level, and nothing else comes.
        ASSERT_TRUE(waitUntil([&] { return f.levels.size() == 1; })) << c.name;
        EXPECT_EQ(f.levels[0], std::nullopt) << c.name;
        EXPECT_FALSE(f.service->isWatching()) << c.name;
        EXPECT_TRUE(f.events.empty()) << c.name;
    }
    MemoryPreferences defaults;
    // A QDBusConnection made from an unregistered name is not connected, so start() runs here
    // without any bus.
    BatteryService detached({defaults, QDBusConnection(QStringLiteral("no-such-connection"))});
    detached.start();
    EXPECT_FALSE(detached.isWatching());
}

TEST(BatteryService, absurdChargesAreNoReadingAndNoNotice)
{
    Fixture f(true, {{"batteryAlwaysVisible", true}});
    f.addBattery(57);
    f.onBattery(true);
    f.service->start();
    ASSERT_TRUE(waitUntil([&] { return !f.levels.empty() && f.levels.back(); }));
    // One unreadable charge leaves the level, a second in a row removes it, and each later one says so again.
    f.percent(250);
    f.percent(-5);
    ASSERT_TRUE(waitUntil([&] { return f.levels.back() == std::nullopt; }));
    // The last level is empty already, so only a longer list proves that the NaN was read.
    const std::size_t seen = f.levels.size();
    f.percent(std::numeric_limits<double>::quiet_NaN());
    ASSERT_TRUE(waitUntil([&] { return f.levels.size() > seen; }));
    EXPECT_EQ(f.levels.back(), std::nullopt);
    EXPECT_TRUE(f.events.empty());
    f.percent(10);
    EXPECT_TRUE(f.eventsAre({{Kind::low, 10}}));
}

TEST(BatteryService, aDaemonThatGoesAndComesBackGivesNoWrongNotice)
{
    Fixture f;
    f.addBattery(57);
    f.onBattery(true);
    f.service->start();
    ASSERT_TRUE(waitUntil([&] { return f.service->isWatching(); }));
    f.daemon->stop();
    f.startDaemon();
    // The restarted mock knows nothing of the old battery. Putting back 57 on battery restores the
    // state from before, and the exact list below shows that the gap itself gave no event.
    f.addBattery(57);
    f.onBattery(true);
    // The new daemon's signals are followed; only a real change is announced.
    f.percent(15);
    ASSERT_TRUE(f.eventsAre({{Kind::low, 15}}));
}

TEST(BatteryService, aBusThatGoesAwayIsSilent)
{
    Fixture f(true, {{"batteryAlwaysVisible", true}});
    f.addBattery(57);
    f.service->start();
    ASSERT_TRUE(waitUntil([&] { return f.service->isWatching() && !f.levels.empty(); }));
    f.daemon.reset();
    f.bus.stop();
    // Qt notices the loss only while events run. Waiting for it makes sure that both refreshes
    // meet a dead connection.
    ASSERT_TRUE(waitUntil([&] { return !f.connection.isConnected(); }));
    f.service->refresh();
    f.service->refresh();
    // Two reads without a bus remove the level; nothing is announced.
    EXPECT_TRUE(waitUntil([&] { return f.levels.back() == std::nullopt; }));
    EXPECT_TRUE(f.events.empty());
}
