// The desktop portal's global shortcuts, as tests/support/portal_global_shortcuts.py mocks them on a private
// bus, under the hotkeys service: every grab is answered later, and the service believes only the answer.
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/PortalKeyGrabs.h"
#include "tests/support/DBusMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace skerrow;
using Mod = KeyCombo::Modifier;

namespace {

const QString portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString desktop = QStringLiteral("/org/freedesktop/portal/desktop");
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// Gives each test its own bus with the mocked portal on it, so nothing reaches the portal of the
// session the tests run in.
class PortalHotkeysTest : public testing::Test {
protected:
    // The checks are fatal where the rest depends on them: without a bus address or a portal that
    // came up, a test body would only time out.
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty());
        EXPECT_FALSE(PortalKeyGrabs::present(connection)) << "no portal runs yet";
        ASSERT_TRUE(test::DBusMock::cameUp(connection, portal));
        ASSERT_TRUE(PortalKeyGrabs::present(connection));
    }
    void TearDown() override
    {
        mock.stop();
        // Qt keeps connections by name, and connecting again under a known name returns the old
        // one. Dropping it here lets the next fixture connect to its own new bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("portal test"));
    }

    // The mock's record of bind requests, oldest first. A failed call gives an empty array, since
    // the reply's value is then an empty string that parses to nothing.
    QJsonArray binds()
    {
        const QDBusReply<QString> reply = connection.call(
            QDBusMessage::createMethodCall(portal, desktop, mockInterface, QStringLiteral("Binds")));
        return QJsonDocument::fromJson(reply.value().toUtf8()).array();
    }
    bool mockCall(const QString& method, const QVariantList& arguments)
    {
        return test::DBusMock::call(connection, portal, desktop, mockInterface, method, arguments);
    }

    // The order of these members is a dependency chain: the bus lives in the home's folder, and
    // both the connection and the mock need the bus's address.
    test::TempHome home;
    test::PrivateBus bus{home.path()};
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("portal test"));
    test::DBusMock mock{bus.address(), QStringLiteral(SKERROW_SUPPORT_DIR "/portal_global_shortcuts.py")};
};

}  // namespace

TEST_F(PortalHotkeysTest, bindsTheWantedKeysInOneSessionAndHoldsOnlyWhatThePortalGave)
{
    // Has to come before apply(), so that the portal already refuses this trigger when the bind
    // arrives. It is the portal's spelling of `tray` below: option is ALT, command is LOGO and key
    // 19 is "2".
    ASSERT_TRUE(mockCall(QStringLiteral("TakenElsewhere"), {QStringList{QStringLiteral("ALT+LOGO+2")}}));
    HotkeyService service(
        DesktopKeys{.route = HotkeyRoute::portalShortcuts, .grabs = std::make_shared<PortalKeyGrabs>(connection)});
    std::vector<HotkeyAction> pressed;
    service.onPress = [&](HotkeyAction action) { pressed.push_back(action); };
    const KeyCombo toggle(KeyCombo::space, {Mod::control, Mod::option});
    const KeyCombo tray(19, {Mod::option, Mod::command});
    const KeyCombo approve(16, {Mod::option});
    const std::map<HotkeyAction, KeyCombo> table{
        {HotkeyAction::toggleIsland, toggle}, {HotkeyAction::tabTray, tray}, {HotkeyAction::approve, approve}};
    service.apply(table, {HotkeyAction::toggleIsland, HotkeyAction::tabTray, HotkeyAction::approve});
    EXPECT_TRUE(service.registered().empty()) << "nothing is held before the portal answers";

    // Waits for both outcomes, the key given and the key refused, because the checks that follow
    // read both lists.
    ASSERT_TRUE(test::waitUntil([&] { return !service.registered().empty() && !service.heldElsewhere().empty(); }));
    EXPECT_EQ(service.registered(), (std::map<HotkeyAction, KeyCombo>{{HotkeyAction::toggleIsland, toggle}}));
    EXPECT_EQ(service.heldElsewhere(), (std::map<HotkeyAction, KeyCombo>{{HotkeyAction::tabTray, tray}}));
    EXPECT_EQ(test::takeWarnings(),
              QStringList{"Brimlet: atalho Alt+Super+2 (tabTray) não registrado: Já usado em \"outro programa\"."});
    // One bind, of the keys asked in that turn; the answering key is never asked, as the portal would keep it.
    const QJsonArray bound = binds();
    ASSERT_EQ(bound.size(), 1);
    EXPECT_EQ(bound[0].toObject().value("shortcuts").toObject(),
              (QJsonObject{{QString::fromStdString(toggle.stored()), "CTRL+ALT+space"},
                           {QString::fromStdString(tray.stored()), "ALT+LOGO+2"}}));

    // The portal names a shortcut by the id it was bound under, which is the combination's stored
    // form, so the press is raised with that same string.
    ASSERT_TRUE(mockCall(QStringLiteral("Activate"), {QString::fromStdString(toggle.stored())}));
    ASSERT_TRUE(test::waitUntil([&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<HotkeyAction>{HotkeyAction::toggleIsland});

    // A key turned off binds the rest again, in a new session.
    service.apply(table, {HotkeyAction::tabTray});
    // The second bind is awaited through the mock's record, as apply() returns before the portal
    // has seen it.
    ASSERT_TRUE(test::waitUntil([&] { return binds().size() == 2; }));
    EXPECT_NE(binds()[1].toObject().value("session"), bound[0].toObject().value("session"));
    // The toggle is no longer active and the tray's combination still belongs to another program,
    // so neither is held.
    EXPECT_TRUE(service.registered().empty());
}
