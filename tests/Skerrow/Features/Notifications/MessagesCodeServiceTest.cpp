// Codes from another process's desktop notifications, copied to the X clipboard, and from a fixture messages
// store read only when it changed.
#include "Skerrow/Features/Notifications/MessagesCodeService.h"
#include "Skerrow/Platform/ConcealedClipboard.h"
#include "Skerrow/Platform/NotificationBusMonitor.h"
#include "tests/Skerrow/Features/Notifications/FakeNotificationServer.h"
#include "tests/SkerrowKit/Features/Notifications/StoreFixture.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Checks the code service from its two sources, desktop notifications on a private bus and a
// fixture message store. On the bus, notify-send delivers a text, the monitor reads it, and the
// service reports an item through onActivity and copies the code to the real clipboard, which
// xclip reads back from a process of its own. For the store, the tests count the reads begun, to
// show that ticks over an unchanged file cost none. Time is a variable the tests move by hand, so
// expiry needs no waiting.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // xclip asks this process for the selection, so the event loop must turn while it waits.
    waitUntil([&] { return process.state() == QProcess::NotRunning; });
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The members are built in the order they need each other: the bus needs the home folder, the
// server and monitor need the bus address, and the service holds a pointer to the monitor. Keep
// that order when adding one.
class CodesOnTheBus : public ::testing::Test {
protected:
    CodesOnTheBus()
    {
        service.onActivity = [this](std::optional<ActivityItem> item) { items.push_back(std::move(item)); };
    }
    void notifySend(const QStringList& arguments) { test::notifySend(bus.address(), server, monitor, arguments); }

    TempHome home;
    PrivateBus bus{home.path()};
    FakeNotificationServer server{bus.address()};
    NotificationBusMonitor monitor{bus.address()};
    Date now{1800000000};
    MessagesCodeService service{
        {.now = [this] { return now; }, .monitor = &monitor, .copySecret = ConcealedClipboard::put}};
    std::vector<std::optional<ActivityItem>> items;
};

}  // namespace

TEST_F(CodesOnTheBus, showsACodeFromAPhoneBridgeAndCopiesItConcealed)
{
    service.start();
    notifySend({"-a", "KDE Connect", "Mensagem de +55 11 9999", "Seu código é 482 913"});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->id, "otp");
    EXPECT_EQ(items[0]->title, "482913");
    EXPECT_EQ(items[0]->detail, "Código de verificação");
    EXPECT_TRUE(items[0]->wide);
    // A code lives 120 seconds: one that arrives at 1800000000 expires at 1800000120.
    EXPECT_EQ(items[0]->expires, now + 120);
    EXPECT_EQ(service.code(), "482913");
    EXPECT_FALSE(service.copied());

    service.copy();
    EXPECT_TRUE(service.copied());
    EXPECT_EQ(run("xclip", {"-selection", "clipboard", "-o"}), "482913");
    // TARGETS asks the clipboard owner which formats it offers. The two looked for mark the
    // content as secret, beside the plain text read above.
    const QString targets = run("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_TRUE(targets.contains("x-kde-passwordManagerHint")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("org.nspasteboard.ConcealedType")) << targets.toStdString();

    // Replaces the code while the first is still marked as copied, so the mark has to be reset
    // with it.
    notifySend({"-a", "KDE Connect", "Banco", "Seu código de verificação: 1234"});
    EXPECT_EQ(service.code(), "1234");
    EXPECT_FALSE(service.copied()) << "a new code is not copied yet";

    // Both numbers have the length of a code, and the title even repeats the earlier one, but no
    // word in the text calls them a code.
    notifySend({"-a", "Loja", "Pedido 482913", "R$ 1234 no cartão"});
    EXPECT_EQ(service.code(), "1234") << "no keyword, no code";

    service.dismiss();
    EXPECT_EQ(service.code(), "");
    // An empty item is how the service tells its listener that there is nothing left to show.
    EXPECT_FALSE(items.back());
    service.stop();
    EXPECT_FALSE(monitor.isRunning());
}

TEST_F(CodesOnTheBus, dropsTheCodeWhenItExpires)
{
    service.start();
    // Sent without a body, so the code has to be found in the title.
    notifySend({"-a", "x", "pin 4321"});
    ASSERT_EQ(service.code(), "4321");
    // Exactly the moment of expiry: at 120 seconds the code already counts as expired. Moving the
    // clock does nothing until tick looks at it.
    now = now + 120;
    service.tick();
    EXPECT_EQ(service.code(), "");
    EXPECT_FALSE(items.back());
}

namespace {

// The cast comes before the multiplication, so the product is exact integer arithmetic; a fraction
// of a second is dropped.
std::int64_t nanoseconds(Date date) { return static_cast<std::int64_t>(date.sinceReference()) * 1000000000LL; }

}  // namespace

TEST(MessagesCodeServiceStore, readsTheStoreOnlyWhenItChanged)
{
    TempHome home;
    const std::string path = MessagesDatabase::defaultPath(home.path().string());
    Date now{1800000000};
    {
        StoreFixture store(path, messageSchema);
        store.message("Seu código de verificação é 482 913.", {}, nanoseconds(now - 1));
    }
    std::vector<std::optional<ActivityItem>> items;
    // With an hour between polls, the reads counted below come from start and from the ticks the
    // test calls itself.
    MessagesCodeService service({.now = [&] { return now; },
                                 .database = MessagesDatabase{.path = path},
                                 .copySecret = [](const std::string&) {},
                                 .pollInterval = 3600});
    service.onActivity = [&](std::optional<ActivityItem> item) { items.push_back(std::move(item)); };
    service.start();
    ASSERT_TRUE(waitUntil([&] { return !service.isReading(); }));
    EXPECT_EQ(service.accessName(), "granted");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->title, "482913");
    // The 120 seconds count from the message's own date, not from the read, so 119 are left here.
    EXPECT_EQ(items[0]->expires, now - 1 + 120);

    for (int tick = 0; tick < 3; ++tick) service.tick();
    EXPECT_EQ(service.readsBegun(), 1) << "an unchanged store is not read";

    // Dismissed before the store changes, so the next read meets the same message again and has to
    // keep it hidden.
    service.dismiss();
    test::writeFile(path + "-wal", "");
    // Access and modification time, both set far ahead, so the change shows in the file's times
    // however fast the test runs.
    const struct timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
    utimensat(AT_FDCWD, (path + "-wal").c_str(), later, 0);
    service.tick();
    ASSERT_TRUE(waitUntil([&] { return !service.isReading(); }));
    EXPECT_EQ(service.readsBegun(), 2);
    EXPECT_EQ(service.code(), "") << "a dismissed message stays dismissed";

    service.stop();
    EXPECT_EQ(service.accessName(), "unknown");
}
