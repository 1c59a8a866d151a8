/*
 * Checks how connection changes of the mocked BlueZ daemon become notices, are merged, or are left
 * unannounced. Two clocks are at work: D-Bus signals need real time, spent in waitUntil(), while
 * the service's delays run on a scheduler that moves only when a test advances it. A test
 * therefore waits until a signal has queued work and only then advances. Devices found connected
 * at the start belong to a baseline and give no notice, so several tests let the baseline window
 * pass before connecting one.
 */
#include "Skerrow/Features/Bluetooth/BluetoothService.h"

#include "tests/Skerrow/Features/Bluetooth/MockBluez.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

const QString mouse = QStringLiteral("AA:BB:CC:DD:EE:01");
const QString headset = QStringLiteral("AA:BB:CC:DD:EE:02");
/// A peripheral that points, and a headset.
constexpr uint mouseClass = 0x002580;
constexpr uint headsetClass = 0x240404;

// An empty item withdraws the notice with that id; shown() writes it as "none".
struct Report {
    std::string id;
    std::optional<ActivityItem> item;
};

struct Fixture {
    explicit Fixture(bool daemon = true) : bluez(daemon), defaults(nlohmann::json{{"bluetoothEnabled", true}})
    {
        // The service's clock is derived from the scheduler, so one advance() moves both the
        // delays and the expiry dates.
        service = std::make_unique<BluetoothService>(BluetoothService::Context{
            .defaults = defaults,
            .scheduler = scheduler,
            .now = [this] { return start + scheduler.now(); },
            .bus = bluez.connection,
        });
        service->onActivity = [this](const std::string& id, std::optional<ActivityItem> item) {
            reports.push_back({id, std::move(item)});
        };
    }

    void switchOn()
    {
        service->refresh();
        ASSERT_TRUE(waitUntil([&] { return service->isFollowing(); }));
    }
    /// Lets the daemon's signal arrive, then the settle time pass.
    void settle()
    {
        // Advancing before the signal has queued anything would spend the time too early, and the
        // notice would stay undelivered.
        ASSERT_TRUE(waitUntil([&] { return scheduler.pending() > 0; }));
        scheduler.advance(BluetoothService::deliveryMargin + Bluetooth::settle);
    }
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (const Report& report : reports) {
            out.push_back(report.id + (report.item ? " " + report.item->title + " " + report.item->detail.value_or("") +
                                                         " " + report.item->symbol.value_or("")
                                                   : " none"));
        }
        return out;
    }

    MockBluez bluez;
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    const Date start{1700000000};
    std::unique_ptr<BluetoothService> service;
    std::vector<Report> reports;
};

}  // namespace

TEST(BluetoothService, announcesConnectionsButNotTheDevicesAlreadyConnected)
{
    Fixture f;
    f.bluez.addDevice(mouse, QStringLiteral("Magic Mouse"), mouseClass);
    f.bluez.addDevice(headset, QStringLiteral("Fone"), headsetClass);
    // Connected before switchOn(), so the headset is part of the baseline.
    f.bluez.connect(headset, true);
    f.switchOn();
    // Lets time pass so that a notice queued by mistake would show up.
    f.scheduler.advance(2);
    EXPECT_TRUE(f.reports.empty());

    f.bluez.connect(mouse, true);
    f.settle();
    ASSERT_EQ(f.shown(), std::vector<std::string>{"bt-AA:BB:CC:DD:EE:01 Magic Mouse Conectado computermouse"});
    EXPECT_EQ(f.reports[0].item->tone, ActivityTone::accent);
    // The expiry counts from the moment of delivery, after the settle time, and not from the
    // connection.
    EXPECT_EQ(f.reports[0].item->expires, f.start + f.scheduler.now() + Bluetooth::noticeDuration);

    // The headset, connected before, is announced when it goes.
    f.bluez.connect(headset, false);
    f.settle();
    EXPECT_EQ(f.shown().back(), "bt-AA:BB:CC:DD:EE:02 Fone Desconectado headphones");
}

TEST(BluetoothService, aQuickConnectAndDisconnectIsOneNotice)
{
    Fixture f;
    f.bluez.addDevice(mouse, QStringLiteral("Magic Mouse"), mouseClass);
    f.switchOn();
    f.scheduler.advance(BluetoothService::baselineWindow);
    f.bluez.connect(mouse, true);
    ASSERT_TRUE(waitUntil([&] { return f.scheduler.pending() > 0; }));
    f.scheduler.advance(0.5);
    f.bluez.connect(mouse, false);
    // The disconnect restarts the wait. Half a second after the connection the next deadline moves
    // to more than 1 second ahead, so advancing by 1 still shows nothing, and the added margin
    // delivers a single notice with the final state.
    ASSERT_TRUE(waitUntil([&] { return f.scheduler.deadlines().front() > f.scheduler.now() + 1; }));
    f.scheduler.advance(1);
    EXPECT_TRUE(f.reports.empty());
    f.scheduler.advance(BluetoothService::deliveryMargin);
    EXPECT_EQ(f.shown(), std::vector<std::string>{"bt-AA:BB:CC:DD:EE:01 Magic Mouse Desconectado computermouse"});
}

TEST(BluetoothService, switchingOffRemovesTheNoticesAndIgnoresTheDevices)
{
    Fixture f;
    f.bluez.addDevice(mouse, QStringLiteral("Magic Mouse"), mouseClass);
    f.switchOn();
    f.bluez.connect(mouse, true);
    f.settle();
    ASSERT_EQ(f.reports.size(), 1u);
    f.defaults.set("bluetoothEnabled", false);
    f.service->refresh();
    EXPECT_FALSE(f.service->isOn());
    EXPECT_EQ(f.shown().back(), "bt-AA:BB:CC:DD:EE:01 none");
    f.bluez.connect(mouse, false);
    // Gives the disconnect signal real time to arrive; the advance that follows would then run
    // anything it had queued.
    waitUntil([] { return false; }, 300);
    f.scheduler.advance(5);
    // The two reports are the connection notice and its withdrawal; the disconnect added none.
    EXPECT_EQ(f.reports.size(), 2u);
    // A text in place of the truth value is off too.
    f.defaults.set("bluetoothEnabled", "true");
    f.service->refresh();
    EXPECT_FALSE(f.service->isOn());
}

TEST(BluetoothService, oddDevicesAreNamedSafely)
{
    Fixture f;
    // The line break and the escape character each become a space, hence the two spaces in the
    // expected name. The printable "[2J" stays.
    f.bluez.addDevice(mouse, QStringLiteral("Fone\n\x1b[2Jda Ana"), 0);
    // Nothing is left of a name made only of control characters, so the generic name is used. This
    // class and the 0 above both lead to the generic symbol.
    f.bluez.addDevice(headset, QStringLiteral("\x01\x02"), 0xFFFFFFFF);
    f.switchOn();
    f.bluez.connect(mouse, true);
    f.bluez.connect(headset, true);
    f.settle();
    // The two signals can arrive apart, and settle() waits only for the first queued work. Each
    // poll here moves the scheduler by 0.1 until both notices are out.
    ASSERT_TRUE(waitUntil([&] {
        f.scheduler.advance(0.1);
        return f.reports.size() == 2;
    }));
    EXPECT_EQ(f.shown(),
              (std::vector<std::string>{"bt-AA:BB:CC:DD:EE:01 Fone  [2Jda Ana Conectado dot.radiowaves.left.and.right",
                                        "bt-AA:BB:CC:DD:EE:02 Dispositivo Conectado dot.radiowaves.left.and.right"}));
}

TEST(BluetoothService, silentWithoutADaemonAndFollowsOneThatComesLater)
{
    Fixture f(false);
    f.service->refresh();
    // Being on reflects the preference alone; following also needs a daemon.
    EXPECT_TRUE(f.service->isOn());
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(f.service->isFollowing());
    // Waiting for a daemon leaves nothing on the scheduler, so the service is not polling through
    // it.
    EXPECT_EQ(f.scheduler.pending(), 0u);

    f.bluez.start();
    f.bluez.addDevice(mouse, QStringLiteral("Magic Mouse"), mouseClass);
    // No refresh() is called after the daemon starts: the service notices it by itself.
    ASSERT_TRUE(waitUntil([&] { return f.service->isFollowing(); }));
    f.scheduler.advance(BluetoothService::baselineWindow);
    f.bluez.connect(mouse, true);
    f.settle();
    EXPECT_EQ(f.shown(), std::vector<std::string>{"bt-AA:BB:CC:DD:EE:01 Magic Mouse Conectado computermouse"});
}

TEST(BluetoothService, aDaemonThatGoesAndComesBackAnnouncesNothingOfItsOwn)
{
    Fixture f;
    f.bluez.addDevice(mouse, QStringLiteral("Magic Mouse"), mouseClass);
    f.bluez.connect(mouse, true);
    f.switchOn();
    // Its devices go with it, unannounced.
    f.bluez.daemon->stop();
    ASSERT_TRUE(waitUntil([&] { return !f.service->isFollowing(); }));
    f.scheduler.advance(BluetoothService::baselineWindow);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(f.reports.empty()) << f.shown().front();
    // The new daemon is followed: a device that connects to it is announced.
    f.bluez.start();
    ASSERT_TRUE(waitUntil([&] { return f.service->isFollowing(); }));
    f.scheduler.advance(BluetoothService::baselineWindow);
    // The restarted mock has no devices, so the mouse is added again under the same address.
    f.bluez.addDevice(mouse, QStringLiteral("Magic Mouse"), mouseClass);
    f.bluez.connect(mouse, true);
    f.settle();
    EXPECT_EQ(f.shown(), std::vector<std::string>{"bt-AA:BB:CC:DD:EE:01 Magic Mouse Conectado computermouse"});
}
