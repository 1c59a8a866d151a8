// The mirror over a test's own session bus, with another process's notify-send as the sender, and over fixture
// stores of the notification centre for its poll.
#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Platform/NotificationBusMonitor.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/Skerrow/Features/Notifications/FakeNotificationServer.h"
#include "tests/SkerrowKit/Features/Notifications/PlistBlob.h"
#include "tests/SkerrowKit/Features/Notifications/StoreFixture.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Checks the mirror that shows other programs' notifications as activity items, from the session
// bus and from a polled store. On the bus, notify-send or a direct call reaches the fake server
// while the monitor listens, and the service passes on what comes from a chosen application. For
// the store, records go into a fixture database, and a counting stat function shows when the
// service looks at it and can refuse it. Both fixtures collect onActivity in items, where an empty
// entry means the card was taken away. The clock stands still at this moment.
const Date now{1800000000};

// The service refers to defaults and monitor, and the monitor and server need the bus address, so
// those members have to stay above what uses them.
class MirrorOnTheBus : public ::testing::Test {
protected:
    MirrorOnTheBus()
    {
        service.onActivity = [this](std::optional<ActivityItem> item) { items.push_back(std::move(item)); };
    }

    void notifySend(const QStringList& arguments) { test::notifySend(bus.address(), server, monitor, arguments); }

    TempHome home;
    PrivateBus bus{home.path()};
    FakeNotificationServer server{bus.address()};
    // Firefox is the one application chosen here; a test that needs another sets the preference
    // itself.
    MemoryPreferences defaults{nlohmann::json{{"notifications.apps", {"Firefox"}}}};
    NotificationBusMonitor monitor{bus.address()};
    NotificationMirrorService service{{.defaults = defaults, .now = [] { return now; }, .monitor = &monitor}};
    std::vector<std::optional<ActivityItem>> items;
};

}  // namespace

TEST_F(MirrorOnTheBus, showsAChosenAppsNotificationAsTheCard)
{
    ASSERT_FALSE(bus.address().isEmpty());
    EXPECT_FALSE(monitor.isRunning()) << "nothing listens before the module is on";
    service.start();
    ASSERT_TRUE(monitor.isRunning());

    notifySend({"-a", "Firefox", "Título", "Corpo"});
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0]);
    EXPECT_EQ(items[0]->id, "notification");
    EXPECT_EQ(items[0]->title, "Título");
    // The detail joins title and body with a middle dot, while the card below keeps them apart.
    EXPECT_EQ(items[0]->detail, "Título · Corpo");
    EXPECT_EQ(items[0]->symbol, "Firefox");
    EXPECT_EQ(items[0]->card, (NotificationCard{"Título", "Corpo"}));
    // The card stays for 6 seconds.
    EXPECT_EQ(items[0]->expires, now + 6);

    notifySend({"-a", "Outro", "Título", "Corpo"});
    EXPECT_EQ(items.size(), 1u) << "an application not chosen shows nothing";

    // Markup, controls and direction overrides come out as plain text; the image hint is not read.
    notifySend(
        {"-a", "Firefox", "-i", "/etc/passwd", "<b>Oi</b>\u202E", "<a href=\"http://x/\">link</a>\x07 &amp; mais"});
    ASSERT_EQ(items.size(), 2u);
    // Tags, the override character and the control character are gone and &amp;amp; is decoded, so
    // the link leaves its text alone.
    EXPECT_EQ(items[1]->card, (NotificationCard{"Oi", "link & mais"}));

    // Stopping twice is allowed: the first call adds one empty item to the two shown, and the
    // second adds nothing, which leaves 3.
    service.stop();
    service.stop();
    EXPECT_EQ(items.size(), 3u);
    EXPECT_FALSE(items.back());
    EXPECT_FALSE(monitor.isRunning()) << "a stopped mirror costs nothing";
}

TEST_F(MirrorOnTheBus, neverMirrorsItsOwnNotifications)
{
    service.start();
    // The name is chosen in the preferences while the service runs, so the silence below cannot
    // come from the list of applications.
    defaults.set("notifications.apps", nlohmann::json{"Brimlet"});
    QSignalSpy read(&monitor, &NotificationBusMonitor::burstRead);
    QDBusConnection own = QDBusConnection::connectToBus(bus.address(), QStringLiteral("own"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The order and types are those of Notify: application, replaced id, icon, title, body,
    // actions, hints, timeout. The id has to be unsigned, hence 0u, or the call would not match
    // the method's signature.
    call << QStringLiteral("Brimlet") << 0u << QString() << QStringLiteral("Nosso") << QStringLiteral("aviso")
         << QStringList() << QVariantMap() << -1;
    // Not a blocking call: the server answers from this same thread, which would be stuck waiting
    // for itself.
    own.asyncCall(call);
    // Waiting for the monitor as well as the server matters, since an empty list would prove
    // nothing before the call had been read.
    ASSERT_TRUE(waitUntil([&] { return server.received == 1 && read.count() > 0; }));
    EXPECT_TRUE(items.empty());
    notifySend({"-a", "Brimlet", "De outro", "processo"});
    EXPECT_EQ(items.size(), 1u) << "the same name from another process is another program";
    QDBusConnection::disconnectFromBus(QStringLiteral("own"));
}

TEST_F(MirrorOnTheBus, showsOnlyTheNewestOfABurst)
{
    service.start();
    // Another process sends five in a row; whatever the turns the monitor reads them in, the last one shows.
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("sh"), {"-c", "for i in 1 2 3 4 5; do notify-send -a Firefox \"n$i\" corpo; done"});
    // Each notify-send is a process of its own, so all five have to arrive and the shell has to
    // end before the result counts.
    ASSERT_TRUE(waitUntil([&] { return server.received == 5 && shell.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(waitUntil([&] { return !items.empty() && items.back() && items.back()->title == "n5"; }));
    // The number of items depends on how the reads fall: one burst of five may give a single item,
    // five separate reads give five.
    EXPECT_LE(items.size(), 5u);
}

namespace {

// Tests call make first, as service is empty until then, and set defaults and refuse to steer it.
class MirrorOfTheStore : public ::testing::Test {
protected:
    NotificationMirrorService& make(double interval)
    {
        // Stands between the service and the file: each look is counted, and refuse turns it into
        // EACCES, as if the system denied access to the store.
        NotificationDatabase database{.path = path, .stat = [this](const std::string& file) {
                                          ++looks;
                                          return refuse ? EACCES : SystemDatabase::statFile(file);
                                      }};
        service = std::make_unique<NotificationMirrorService>(NotificationMirrorService::Context{
            .defaults = defaults, .now = [] { return now; }, .database = database, .pollInterval = interval});
        service->onActivity = [this](std::optional<ActivityItem> item) { items.push_back(std::move(item)); };
        service->onAccessNudge = [this](const ActivityItem& item) { nudges.push_back(item); };
        return *service;
    }
    void add(std::int64_t id, const std::string& app, const std::string& title)
    {
        // The empty schema opens the store that is already there; the tables have to exist before
        // add is called.
        StoreFixture store(path, "");
        store.record(id, notificationBlob(app, {{"titl", title}}), 700000000, 1);
    }

    TempHome home;
    std::string path = NotificationDatabase::defaultPath(home.path().string());
    MemoryPreferences defaults;
    std::unique_ptr<NotificationMirrorService> service;
    std::vector<std::optional<ActivityItem>> items;
    std::vector<ActivityItem> nudges;
    int looks = 0;
    bool refuse = false;
};

}  // namespace

TEST_F(MirrorOfTheStore, marksTheFirstReadThenShowsTheNewestAllowedRecord)
{
    {
        StoreFixture store(path, notificationSchema);
        // Already there before the service starts, so it is old news: the first read notes its id
        // and shows nothing.
        store.record(812, notificationBlob("com.hnc.Discord", {{"titl", "velha"}}), 1, 1);
    }
    NotificationMirrorService& mirror = make(0.02);
    mirror.start();
    ASSERT_TRUE(waitUntil([&] { return mirror.feed().lastRecID == 812; }));
    EXPECT_TRUE(items.empty());
    {
        StoreFixture store(path, "");
        // One transaction, so a poll, due each 20 ms, sees the three records together. Without it,
        // 813 could be read and shown by itself first.
        store.exec("BEGIN");
        store.record(813, notificationBlob("com.hnc.Discord", {{"titl", "Mensagem importante do time"}}), 1, 1);
        store.record(814, notificationBlob("com.hnc.Discord", {{"titl", "a mais nova"}}), 1, 1);
        store.record(815, notificationBlob("other.app", {{"titl", "de fora"}}), 1, 1);
        store.exec("COMMIT");
    }
    ASSERT_TRUE(waitUntil([&] { return !items.empty(); }));
    // 815 is newer, but its application is not allowed, so 814 is the newest that may show and 813
    // is passed over.
    EXPECT_EQ(items[0]->title, "a mais nova");
    // The mark moves past a record that was not shown, so 815 is not looked at again.
    ASSERT_TRUE(waitUntil([&] { return mirror.feed().lastRecID == 815; }));
    add(816, "com.hnc.Discord", "Mensagem importante do time");
    ASSERT_TRUE(waitUntil([&] { return items.size() == 2; }));
    // The long title is cut to 13 characters and an ellipsis, 14 in all.
    EXPECT_EQ(items[1]->title, "Mensagem impo…");
    mirror.stop();
    EXPECT_FALSE(items.back());
    EXPECT_TRUE(nudges.empty());
}

TEST_F(MirrorOfTheStore, readsEveryFifteenthTickWhileRefusedAndNudgesOnce)
{
    {
        StoreFixture store(path, notificationSchema);
    }
    refuse = true;
    // An hour between polls leaves the ticks to the calls of poll below.
    NotificationMirrorService& mirror = make(3600);
    mirror.start();
    ASSERT_TRUE(waitUntil([&] { return !mirror.isReading(); }));
    ASSERT_EQ(nudges.size(), 1u);
    EXPECT_EQ(nudges[0].id, "access.fullDisk");
    EXPECT_EQ(defaults.boolean("fullDiskNudgeShown"), true);
    // The denied read at start has been counted, so the comparisons below start from here.
    const int afterDenial = looks;
    for (int tick = 1; tick <= 14; ++tick) mirror.poll();
    EXPECT_EQ(looks, afterDenial) << "ticks 1 to 14 read nothing";
    mirror.poll();
    ASSERT_TRUE(waitUntil([&] { return looks == afterDenial + 1 && !mirror.isReading(); }));
    EXPECT_EQ(nudges.size(), 1u) << "once per denial";

    refuse = false;
    // Access is back, but the service is still counting: 14 ticks pass and the fifteenth reads.
    // That success clears the stored flag, which lets a later denial nudge again.
    for (int tick = 1; tick <= 15; ++tick) mirror.poll();
    ASSERT_TRUE(waitUntil([&] { return !mirror.isReading(); }));
    EXPECT_EQ(defaults.boolean("fullDiskNudgeShown"), false);
    refuse = true;
    // One tick is enough now, because after a successful read the service no longer skips any.
    mirror.poll();
    ASSERT_TRUE(waitUntil([&] { return nudges.size() == 2; })) << "a new denial nudges again";
}

TEST_F(MirrorOfTheStore, staysQuietWithoutTheStore)
{
    // No store was made in the home folder, so the file is absent rather than refused. That gives
    // no nudge and no longer wait between reads.
    NotificationMirrorService& mirror = make(3600);
    mirror.start();
    ASSERT_TRUE(waitUntil([&] { return looks == 1 && !mirror.isReading(); }));
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(nudges.empty());
    mirror.poll();
    EXPECT_TRUE(waitUntil([&] { return looks == 2; })) << "an unavailable store is read on every tick";
}
