/*
 * Checks that changes to two properties of the X11 root window come out as signals of
 * LinuxWorkspaceEvents. The desktop number is written by the xprop tool and the active window by a
 * second xcb connection, so each change reaches the object from another client, as it would from a
 * window manager. Both properties get the same pattern: a value, the same value again, then a new
 * one, which must give two signals, not three.
 */
#include "Skerrow/Platform/WorkspaceEvents.h"
#include "Skerrow/Platform/X11Properties.h"
#include "tests/support/QtTestSupport.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// Another client of the display, as a window manager would be.
class OtherClient {
public:
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~OtherClient() { xcb_disconnect(m_connection); }

    bool connected() const { return xcb_connection_has_error(m_connection) == 0; }

    void setActiveWindow(uint32_t window)
    {
        const xcb_atom_t active = X11Properties::atom(m_connection, "_NET_ACTIVE_WINDOW");
        ASSERT_NE(active, XCB_ATOM_NONE);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, active, XCB_ATOM_WINDOW, 32, 1, &window);
        // xcb only queues requests; without the flush the change could stay in this client's
        // buffer and the waiting test would never see it.
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

// The format 32c makes xprop write one 32-bit cardinal. A failed assertion here returns from this
// helper only; the test goes on and fails at its next wait.
void setCurrentDesktop(int desktop)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_CURRENT_DESKTOP"),
                 QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_CURRENT_DESKTOP"),
                 QString::number(desktop)});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    ASSERT_EQ(xprop.exitCode(), 0) << xprop.readAllStandardError().toStdString();
}

}  // namespace

TEST(LinuxWorkspaceEventsOnX11, rootPropertyChangesReportWorkspacesAndActivation)
{
    // No connection of this name was ever opened, so the object gets a disconnected bus and only
    // its X11 side is at work.
    LinuxWorkspaceEvents events(QDBusConnection(QStringLiteral("no bus")));
    ASSERT_TRUE(events.desktopAvailable());
    QSignalSpy spaces(&events, &WorkspaceEvents::spaceChanged);
    QSignalSpy activations(&events, &WorkspaceEvents::applicationActivated);

    // Rewriting the value a property already has is no change.
    setCurrentDesktop(1);
    ASSERT_TRUE(waitUntil([&] { return spaces.count() == 1; }));
    setCurrentDesktop(1);
    setCurrentDesktop(2);
    ASSERT_TRUE(waitUntil([&] { return spaces.count() == 2; }));

    OtherClient client;
    ASSERT_TRUE(client.connected());
    // The ids are just values in the property; the test creates no windows for them.
    client.setActiveWindow(0x200001);
    ASSERT_TRUE(waitUntil([&] { return activations.count() == 1; }));
    client.setActiveWindow(0x200001);
    client.setActiveWindow(0x200002);
    ASSERT_TRUE(waitUntil([&] { return activations.count() == 2; }));

    // The waits above end as soon as the count reaches two. This pause gives a surplus signal,
    // from a rewritten value, time to arrive and break the counts.
    QTest::qWait(200);
    EXPECT_EQ(spaces.count(), 2);
    EXPECT_EQ(activations.count(), 2);
}
