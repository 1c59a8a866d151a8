// Launcher badges announced on a test's own session bus by another connection, as any program may.
#include "Skerrow/Features/Notifications/AppBadgeService.h"
#include "SkerrowKit/Features/Notifications/AppBadge.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <optional>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Gives the service and the announcing program separate connections to one private bus, so the
// announcer can quit while the service stays connected. Each item the service reports is kept in
// order, an empty one meaning that the badge goes.
class BadgesOnTheBus : public ::testing::Test {
protected:
    BadgesOnTheBus()
    {
        service.onActivity = [this](std::optional<ActivityItem> item) { items.push_back(std::move(item)); };
    }
    ~BadgesOnTheBus() override
    {
        // Qt keeps connections by name for the whole process. Without this, the next test would
        // get the old connection back instead of one to its own bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("badges"));
        QDBusConnection::disconnectFromBus(QStringLiteral("announcer"));
    }
    /// Emits an update and waits until a ping behind it came back, so the service has seen it.
    void announce(const QString& uri, const QVariantMap& properties)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/com/example/Chat"),
                                                         QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                         QStringLiteral("Update"));
        signal << uri << properties;
        announcer->send(signal);
        QDBusMessage ping = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
        // The call blocks without turning the event loop, so signals that came in meanwhile reach
        // the service only in the turns that follow.
        serviceBus.call(ping);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    /// The first update of a test, sent again until it is seen: the service's match rule reaches the bus on a
    /// thread of the bus library's own, a moment after `start`.
    void announceFirst(const QString& uri, const QVariantMap& properties)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(waitUntil([&] {
            // Sends only while no item has come, so nothing more is announced once the service has
            // heard.
            if (items.empty()) announce(uri, properties);
            return !items.empty();
        }));
    }

    TempHome home;
    PrivateBus bus{home.path()};
    QDBusConnection serviceBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("badges"));
    // Optional so that a test can let go of its handle, which closing the connection requires.
    std::optional<QDBusConnection> announcer = QDBusConnection::connectToBus(bus.address(),
                                                                             QStringLiteral("announcer"));
    // What the name lookup answers; without a value it stands for an application that has no
    // desktop entry.
    std::optional<std::string> entryName = "Chat";
    int namesAsked = 0;
    AppBadgeService service{{.bus = serviceBus, .watched = {"org.example.Chat"}, .name = [this](const std::string&) {
                                 ++namesAsked;
                                 return entryName;
                             }}};
    std::vector<std::optional<ActivityItem>> items;
};

}  // namespace

TEST_F(BadgesOnTheBus, showsTheCountOfAWatchedApplication)
{
    service.start();
    const QString uri = QStringLiteral("application://org.example.Chat.desktop");
    // The count goes out as a 64-bit integer; the same number sent as text is ignored further
    // down.
    announceFirst(uri, {{"count", qlonglong(5)}, {"count-visible", true}});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->id, "appBadge");
    EXPECT_EQ(items[0]->title, "5");
    EXPECT_EQ(items[0]->detail, "Chat: 5 menções");
    EXPECT_EQ(items[0]->symbol, "org.example.Chat");

    // Leaves out count-visible, which must keep its last value: the badge stays on show, and as
    // the count is still 5 no new item comes.
    announce(uri, {{"count", qlonglong(5)}});
    announce(QStringLiteral("application://other.desktop"), {{"count", qlonglong(3)}, {"count-visible", true}});
    announce(uri, {{"count", QStringLiteral("7")}});
    announce(QStringLiteral("file:///etc/passwd"), {{"count", qlonglong(3)}, {"count-visible", true}});
    EXPECT_EQ(items.size(), 1u) << "the same count, other apps and wrong types change nothing";

    // 1 << 40 is 1099511627776, too large to show, so the badge stays but without a number.
    announce(uri, {{"count", qlonglong(1) << 40}});
    ASSERT_TRUE(waitUntil([&] { return items.size() == 2; }));
    EXPECT_EQ(items[1]->title, "") << "an outsized count is a plain mark";
    EXPECT_EQ(items[1]->detail, "Chat: mensagens não lidas");

    // Only the visibility is sent; hiding the count takes the badge away, reported as an empty
    // item.
    announce(uri, {{"count-visible", false}});
    ASSERT_TRUE(waitUntil([&] { return items.size() == 3; }));
    EXPECT_FALSE(items[2]);
    EXPECT_EQ(namesAsked, 1) << "an application's name is looked up once, however often it announces";
}

TEST_F(BadgesOnTheBus, namesAnApplicationWithoutAnEntryByItsIdAndLooksAgainAfterARestart)
{
    entryName = std::nullopt;
    service.start();
    const QString uri = QStringLiteral("application://org.example.Chat.desktop");
    announceFirst(uri, {{"count", qlonglong(2)}, {"count-visible", true}});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->detail, "org.example.Chat: 2 menções");
    service.stop();
    entryName = "Chat";
    // announceFirst sends only while the list is empty, so the items of the first run have to go
    // before the second.
    items.clear();
    service.start();
    announceFirst(uri, {{"count", qlonglong(2)}, {"count-visible", true}});
    EXPECT_EQ(items.back()->detail, "Chat: 2 menções");
    // One lookup for each start: the name kept during the first run does not last beyond the stop,
    // so the new entry is found.
    EXPECT_EQ(namesAsked, 2);
}

TEST_F(BadgesOnTheBus, dropsTheBadgeWhenItsSenderQuits)
{
    service.start();
    announceFirst(QStringLiteral("application://org.example.Chat.desktop"),
                  {{"count", qlonglong(2)}, {"count-visible", true}});
    ASSERT_EQ(items.size(), 1u);
    // Qt closes the connection only when its last handle is gone, so both the handle and the
    // registered name are given up. The bus then tells that the sender has left.
    announcer.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("announcer"));
    ASSERT_TRUE(waitUntil([&] { return items.size() == 2; }));
    EXPECT_FALSE(items[1]);
    service.stop();
    service.stop();
    // One badge, one empty item for the sender's quit and one more from stopping make three, so
    // calling stop twice adds just a single item.
    EXPECT_EQ(items.size(), 3u);
}

TEST_F(BadgesOnTheBus, followsTheWatchedApplicationsAsTheUserChangesThem)
{
    service.start();
    const QString chat = QStringLiteral("application://org.example.Chat.desktop");
    const QString mail = QStringLiteral("application://org.example.Mail.desktop");
    announceFirst(chat, {{"count", qlonglong(2)}, {"count-visible", true}});
    ASSERT_EQ(items.size(), 1u);

    // No longer watched: its badge goes with the item, and its updates are not heard.
    service.setWatched({"org.example.Mail"});
    // The empty item comes within setWatched itself, with no wait for the bus.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[1]);
    announce(chat, {{"count", qlonglong(4)}, {"count-visible", true}});
    announce(mail, {{"count", qlonglong(1)}, {"count-visible", true}});
    // Both updates come from one sender and so arrive in order. When Mail's item is the third,
    // Chat's earlier update has already been passed over.
    ASSERT_TRUE(waitUntil([&] { return items.size() == 3; }));
    EXPECT_EQ(items[2]->symbol, "org.example.Mail");
    EXPECT_EQ(items[2]->title, "1");

    service.setWatched({"org.example.Mail"});
    EXPECT_EQ(items.size(), 3u) << "the same list changes nothing";
}

TEST_F(BadgesOnTheBus, watchesDiscordUntilTheUserChoosesOtherApplications)
{
    // This service gets no name lookup, so the detail falls back to the application's id. It also
    // reports to its own list, which is why announceFirst, tied to the fixture's items, is not
    // used here.
    AppBadgeService watching{{.bus = serviceBus, .watched = AppBadge::watchedApps(std::nullopt)}};
    std::vector<std::optional<ActivityItem>> seen;
    watching.onActivity = [&](std::optional<ActivityItem> item) { seen.push_back(std::move(item)); };
    watching.start();
    // Installed from Flathub, Discord announces its count under its desktop-entry id.
    ASSERT_TRUE(waitUntil([&] {
        if (seen.empty())
            announce(QStringLiteral("application://com.discordapp.Discord.desktop"),
                     {{"count", qlonglong(3)}, {"count-visible", true}});
        return !seen.empty();
    }));
    EXPECT_EQ(seen[0]->symbol, "com.discordapp.Discord");
    EXPECT_EQ(seen[0]->detail, "com.discordapp.Discord: 3 menções");
}

TEST(AppBadgeService, isSilentWithoutABus)
{
    std::vector<std::optional<ActivityItem>> items;
    // No connection was opened under this name, so the handle is not connected. Starting must
    // still succeed and count as started, only without any items.
    AppBadgeService service({.bus = QDBusConnection(QStringLiteral("none")), .watched = {"a"}});
    service.onActivity = [&](std::optional<ActivityItem> item) { items.push_back(std::move(item)); };
    service.start();
    EXPECT_TRUE(service.isStarted());
    EXPECT_TRUE(items.empty());
}
