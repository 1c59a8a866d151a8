/*
 * Checks both ways the service gives out accessory charges: low notices through onActivity while
 * it follows the mocked BlueZ daemon, and a one-off list from the static read(). The fixture
 * flattens each notice to its id, detail and symbol, so that plain strings can be compared. Tests
 * that expect a notice at once put the device and its battery on the mock before switchOn(), which
 * waits until the service follows the daemon.
 */
#include "Skerrow/Features/Bluetooth/AccessoryBatteryService.h"

#include "tests/Skerrow/Features/Bluetooth/MockBluez.h"
#include "tests/support/QtTestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

const QString trackpad = QStringLiteral("AA:BB:CC:DD:EE:03");
const QString keyboard = QStringLiteral("AA:BB:CC:DD:EE:04");

struct Fixture {
    Fixture() : defaults(nlohmann::json{{"bluetoothEnabled", true}})
    {
        // The clock stands still, so nothing in these tests depends on time passing.
        service = std::make_unique<AccessoryBatteryService>(
            AccessoryBatteryService::Context{defaults, [] { return Date{1700000000}; }, bluez.connection});
        service->onActivity = [this](const std::string& id, std::optional<ActivityItem> item) {
            notices.push_back(id + " " + (item ? item->detail.value_or("") + " " + item->symbol.value_or("") : "none"));
        };
    }
    void switchOn()
    {
        service->refresh();
        ASSERT_TRUE(waitUntil([&] { return service->isFollowing(); }));
    }
    /// Sets a level and waits until the service's mirror has it.
    void level(const QString& path, int value)
    {
        bluez.battery(path, value);
        ASSERT_TRUE(waitUntil([&] {
            const auto levels = service->levels();
            return !levels.empty() && levels.front().percent == value;
        }));
    }

    MockBluez bluez;
    MemoryPreferences defaults;
    std::unique_ptr<AccessoryBatteryService> service;
    std::vector<std::string> notices;
};

}  // namespace

TEST(AccessoryBatteryService, warnsOncePerLevelAsTheDaemonReportsIt)
{
    Fixture f;
    const QString path = f.bluez.addDevice(trackpad, QStringLiteral("Trackpad"), 0x002580);
    f.bluez.battery(path, 18, true);
    f.switchOn();
    // The charge was there before switching on, so the notice is already out once the service is
    // following.
    ASSERT_EQ(f.notices, std::vector<std::string>{"btbat-AA:BB:CC:DD:EE:03 18% battery.25percent"});
    f.bluez.battery(path, 15);
    // 15 falls under the warning already given at 18, while 9 reaches a lower step. That makes two
    // notices, the second for 9.
    f.bluez.battery(path, 9);
    ASSERT_TRUE(waitUntil([&] { return f.notices.size() == 2; }));
    EXPECT_EQ(f.notices[1], "btbat-AA:BB:CC:DD:EE:03 9% battery.0percent");

    // Off forgets what was announced: on again, the same level alerts again.
    f.defaults.set("bluetoothEnabled", false);
    f.service->refresh();
    EXPECT_FALSE(f.service->isOn());
    f.defaults.set("bluetoothEnabled", true);
    f.switchOn();
    // The third notice repeats the 9% one. The count also shows that switching off sent no empty
    // report of its own.
    EXPECT_EQ(f.notices.size(), 3u);
}

TEST(AccessoryBatteryService, waitsOutAPauseOfThePollingPolicy)
{
    Fixture f;
    const QString path = f.bluez.addDevice(keyboard, QStringLiteral("Teclado"), 0x002540);
    f.bluez.battery(path, 60, true);
    f.switchOn();
    // Concealing holds back the notice but not the reading: level() below still sees 12 arrive.
    // Lifting the policy then delivers the notice before setPolicy() returns.
    f.service->setPolicy({.concealed = true});
    f.level(path, 12);
    EXPECT_TRUE(f.notices.empty());
    f.service->setPolicy({});
    EXPECT_EQ(f.notices, std::vector<std::string>{"btbat-AA:BB:CC:DD:EE:04 12% battery.25percent"});
}

TEST(AccessoryBatteryService, absurdLevelsGiveNoWrongNotice)
{
    Fixture f;
    const QString path = f.bluez.addDevice(trackpad, QStringLiteral("Trackpad"), 0);
    f.bluez.battery(path, 250, true);
    f.switchOn();
    f.bluez.battery(path, QVariant::fromValue(qint32(-5)));
    // battery() converts only ints, so this goes out as a double, a type the daemon does not use
    // for a charge.
    f.bluez.battery(path, QVariant::fromValue(std::nan("")));
    // The condition never holds, so the whole wait is spent letting a late notice arrive.
    waitUntil([] { return false; }, 500);
    EXPECT_TRUE(f.notices.empty());
    // 250 reads as full, the others as no level.
    EXPECT_EQ(AccessoryBatteryService::read(f.bluez.connection), std::vector<AccessoryReading>{});
    f.bluez.battery(path, 250);
    ASSERT_TRUE(waitUntil([&] { return !AccessoryBatteryService::read(f.bluez.connection).empty(); }));
    EXPECT_EQ(AccessoryBatteryService::read(f.bluez.connection).front().percent, 100);
}

TEST(AccessoryBatteryService, readsTheLevelsForTheSystemCard)
{
    Fixture f;
    f.bluez.battery(f.bluez.addDevice(trackpad, QStringLiteral("Trackpad"), 0), 40, true);
    f.bluez.battery(f.bluez.addDevice(keyboard, QStringLiteral("Teclado"), 0), 12, true);
    f.bluez.addDevice(QStringLiteral("AA:BB:CC:DD:EE:05"), QStringLiteral("Sem bateria"), 0);
    const auto readings = AccessoryBatteryService::read(f.bluez.connection);
    ASSERT_EQ(readings.size(), 2u);
    // The keyboard was added second and has the higher address but is listed first, so the order
    // is neither that of adding nor that of addresses. The third device has no battery and is left
    // out.
    EXPECT_EQ(readings[0], AccessoryReading("AA:BB:CC:DD:EE:04", "Teclado", 12));
    EXPECT_EQ(readings[1].name, "Trackpad");
    EXPECT_TRUE(AccessoryBatteryService::read(QDBusConnection(QStringLiteral("no-such-bus"))).empty());
}
