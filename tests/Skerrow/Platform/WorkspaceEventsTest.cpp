#include "Skerrow/Platform/WorkspaceEvents.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");

QDBusMessage prepareForSleep(const QVariant& starting, const QString& target = {})
{
    const QString path = QStringLiteral("/org/freedesktop/login1");
    const QString interface = QStringLiteral("org.freedesktop.login1.Manager");
    const QString member = QStringLiteral("PrepareForSleep");
    auto signal = target.isEmpty() ? QDBusMessage::createSignal(path, interface, member)
                                   : QDBusMessage::createTargetedSignal(target, path, interface, member);
    signal << starting;
    return signal;
}

}  // namespace

TEST(LinuxWorkspaceEvents, withoutASystemBusOrX11ItStaysQuiet)
{
    TempHome home;
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray("unix:path=") + (home.path() / "no-bus").c_str());
    LinuxWorkspaceEvents events;
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    EXPECT_FALSE(events.wakeAvailable());
    EXPECT_FALSE(events.desktopAvailable()) << "the tests draw offscreen";
    // No Qt warning either: the listener fails the test on one.
}

TEST(LinuxWorkspaceEvents, wakeCountsOnlyFromLogindsCurrentOwner)
{
    TempHome home;
    PrivateBus bus(home.path());
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    QDBusConnection logind = QDBusConnection::connectToBus(bus.address(), QStringLiteral("logind"));
    ASSERT_TRUE(logind.registerService(login1));
    QDBusConnection impostor = QDBusConnection::connectToBus(bus.address(), QStringLiteral("impostor"));
    ASSERT_TRUE(impostor.isConnected());

    QDBusConnection system = QDBusConnection::connectToBus(bus.address(), QStringLiteral("system"));
    LinuxWorkspaceEvents events(system);
    ASSERT_TRUE(events.wakeAvailable());
    QSignalSpy woke(&events, &WorkspaceEvents::woke);
    QSignalSpy sleeping(&events, &WorkspaceEvents::sleeping);

    // Going to sleep, a peer without the name (to everyone, or to us alone) and a malformed signal are no wake.
    ASSERT_TRUE(logind.send(prepareForSleep(true)));
    ASSERT_TRUE(impostor.send(prepareForSleep(false)));
    ASSERT_TRUE(impostor.send(prepareForSleep(false, system.baseService())));
    ASSERT_TRUE(logind.send(prepareForSleep(QStringLiteral("false"))));
    ASSERT_TRUE(waitUntil([&] { return sleeping.count() == 1; }));

    // A wake sent after them all comes after them all: by then any of theirs would have counted.
    ASSERT_TRUE(logind.send(prepareForSleep(false)));
    ASSERT_TRUE(waitUntil([&] { return woke.count() >= 1; }));
    EXPECT_EQ(woke.count(), 1) << "only logind's own wake";
    EXPECT_EQ(sleeping.count(), 1) << "only logind's own going to sleep";

    // logind restarts under a new connection: the old one no longer speaks for it, the new one does.
    ASSERT_TRUE(logind.unregisterService(login1));
    QDBusConnection restarted = QDBusConnection::connectToBus(bus.address(), QStringLiteral("restarted"));
    ASSERT_TRUE(restarted.registerService(login1));
    ASSERT_TRUE(logind.send(prepareForSleep(false)));
    ASSERT_TRUE(restarted.send(prepareForSleep(false)));
    ASSERT_TRUE(waitUntil([&] { return woke.count() >= 2; }));
    // One more round trip through the bus, so nothing sent before it is still on its way.
    ASSERT_TRUE(system.interface()->isServiceRegistered(login1).value());
    QCoreApplication::processEvents();
    EXPECT_EQ(woke.count(), 2) << "the old connection's wake counted";

    for (const char* name : {"logind", "impostor", "system", "restarted"}) {
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
    }
}
