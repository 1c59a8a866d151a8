/*
 * Drives the paired-Macs part of the agents settings page through a real window, with a second
 * PairedService in the same process playing the other Mac. Both services get their platform from
 * one helper and meet over one shared fake network, so discovery, pairing and the code exchange
 * run without a real network or keychain. Each test that pairs sets the platform before sharing is
 * switched on, then acts on one side and polls with waitUntil until the other side or the page has
 * caught up. Items are looked up by object name, and the page's warnings become failures at the
 * end of each test.
 */
#include "Skerrow/Agents/KeychainPeerKeyStore.h"
#include "Skerrow/Agents/PairedService.h"
#include "SkerrowKit/Config/ModuleCost.h"

#include "tests/Skerrow/Agents/FakePairedNetwork.h"
#include "tests/Skerrow/Settings/SettingsWindowHarness.h"
#include "tests/support/MemorySecretStore.h"
#include "tests/support/QtTestSupport.h"

#include <QQuickItemGrabResult>
#include <QTest>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Builds the platform for one side of a pairing. Two services see each other when they are given
// the same network; each needs its own secret store, or they would share their stored keys.
PairedService::Platform onLoopback(const std::shared_ptr<FakePairedNetwork>& network, const std::string& name,
                                   std::shared_ptr<MemorySecretStore> secrets)
{
    // One Side serves as both browser and advertiser, so a service looks for others and announces
    // itself through the same endpoint of the fake network.
    auto side = std::make_shared<FakePairedNetwork::Side>(network);
    PairedService::Platform p;
    p.store = std::make_shared<KeychainPeerKeyStore>(std::move(secrets), "com.vardel.brimlet.paired.dev");
    p.browser = side;
    p.advertiser = side;
    p.computerName = [name] { return name; };
    p.bindAddress = "127.0.0.1";
    p.tickInterval = 0.2;
    return p;
}

class PairedSectionTest : public testing::Test {
protected:
    // Runs after every test of the fixture, so a warning from the view fails a test whose own
    // checks all passed.
    void TearDown() override
    {
        for (const QString& warning : SettingsWindowHarness::viewWarnings()) ADD_FAILURE() << warning.toStdString();
    }
    QQuickItem* find(const QString& name) { return findItem(harness.window().window()->contentItem(), name); }
    // A missing item counts as not shown. A page part that is not created yet and one that is
    // created but hidden therefore read the same, which lets waitUntil poll this from before the
    // item exists.
    bool shown(const QString& name)
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    /// A picture of the window for a person to look at, when the run asks for one.
    void picture(const char* name)
    {
        // An unset variable reads as empty too, so an ordinary run returns here without grabbing
        // the window.
        const QByteArray folder = qgetenv("BRIMLET_SCREENSHOTS");
        if (folder.isEmpty()) return;
        harness.window().window()->grabWindow().save(QString::fromUtf8(folder) + "/" + name + ".png");
    }

    SettingsWindowHarness harness;
};

}  // namespace

TEST_F(PairedSectionTest, SharingOffShowsOnlyTheSwitch)
{
    harness.open("agents");
    ASSERT_TRUE(shown("pairedSharing"));
    EXPECT_FALSE(shown("pairAnother"));
    EXPECT_FALSE(shown("pairedMessage"));
    picture("paired-off");
}

TEST_F(PairedSectionTest, PairingFromTheSheetListsTheOtherMac)
{
    auto network = std::make_shared<FakePairedNetwork>();
    auto secrets = std::make_shared<MemorySecretStore>();
    PairedService& paired = harness.sessions().paired();
    // Set before the switch is clicked, because the click starts the service, which must already
    // be on the fake network by then.
    paired.setPlatform(onLoopback(network, "Mac da Ana", secrets));
    MemoryPreferences otherPreferences(nlohmann::json{{"pairedSharingEnabled", true}});
    // The other Mac has sharing on in its own preferences from the start, so it needs no window
    // and no click; start() is enough.
    PairedService other(onLoopback(network, "Mac do Beto", std::make_shared<MemorySecretStore>()), otherPreferences);
    other.start();

    harness.open("agents");
    click(find("pairedSharing"));
    ASSERT_TRUE(waitUntil([&] { return paired.running(); }));
    EXPECT_EQ(harness.preferences().boolean(PairedSharing::enabledKey), true);
    ASSERT_TRUE(waitUntil([&] { return shown("pairAnother"); }));

    click(find("pairAnother"));
    ASSERT_TRUE(waitUntil([&] { return shown("pairingContent") && shown("generateCode"); }));
    picture("paired-sheet-idle");
    click(find("generateCode"));
    ASSERT_TRUE(waitUntil([&] { return shown("waitingRow"); }));
    EXPECT_FALSE(shown("generateCode"));

    // found() fills in after discovery, and at(0) below throws on an empty list.
    ASSERT_TRUE(waitUntil([&] { return !other.found().empty(); }));
    // Empty means pairing has not ended, false means it ended badly. Waiting for has_value() first
    // keeps a refusal from looking like a timeout.
    std::optional<bool> done;
    other.startPairing(other.found().at(0), [&](bool ok) { done = ok; });
    // Both ends must be ready: this page shows the code, and the other side has come to the point
    // where it can take one.
    ASSERT_TRUE(waitUntil([&] { return shown("codeBox") && other.awaitingCode(); }));
    const QString code = find("code")->property("text").toString();
    EXPECT_EQ(code.size(), 6) << "six digits, never grouped";
    EXPECT_FALSE(shown("waitingRow"));
    picture("paired-sheet-code");
    other.submitCode(code);
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }));
    EXPECT_TRUE(*done);

    // The sheet stays open and goes back to "Gerar código"; the new Mac is listed behind it.
    ASSERT_TRUE(waitUntil([&] { return shown("generateCode"); }));
    EXPECT_TRUE(shown("pairingContent"));
    // The row's name carries the peer's identity rather than its computer name, so it can be
    // worked out here from the other service.
    const QString row = "peer-" + QString::fromStdString(other.identity().id);
    ASSERT_TRUE(waitUntil([&] { return shown(row); }));
    // The rows are drawn again at every change of the list: look the state up each time.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* item = find(row);
        QQuickItem* state = item ? findItem(item, "peerState") : nullptr;
        return state && state->property("text").toString() == "Conectado";
    }));

    // The enter mode finds no unpaired Mac now.
    QQuickItem* modes = find("pairingMode");
    ASSERT_TRUE(modes);
    // The mode is switched by invoking its signal by name with index 1, the enter mode, instead of
    // clicking a position inside the control.
    QMetaObject::invokeMethod(modes, "activated", Q_ARG(int, 1));
    ASSERT_TRUE(waitUntil([&] { return shown("enterCode"); }));
    EXPECT_TRUE(shown("noMac"));
    EXPECT_FALSE(shown("connectMac"));
    picture("paired-sheet-enter");

    QTest::keyClick(harness.window().window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !shown("pairingContent"); }));
    picture("paired-on");

    click(findItem(find(row), "unpair"));
    ASSERT_TRUE(waitUntil([&] { return !shown(row); }));
    // Sharing is turned off while the other service is still alive; the service under the window
    // belongs to the harness, which outlives this test's locals.
    paired.setEnabled(false);
}

TEST_F(PairedSectionTest, TheEnterModeConnectsAndTypesTheOtherMacsCode)
{
    auto network = std::make_shared<FakePairedNetwork>();
    PairedService& paired = harness.sessions().paired();
    paired.setPlatform(onLoopback(network, "Mac da Ana", std::make_shared<MemorySecretStore>()));
    MemoryPreferences otherPreferences(nlohmann::json{{"pairedSharingEnabled", true}});
    PairedService other(onLoopback(network, "Mac do Beto", std::make_shared<MemorySecretStore>()), otherPreferences);
    other.start();
    // Sharing is switched on directly here, as the click on the switch is covered by the test
    // above.
    paired.setEnabled(true);

    harness.open("agents");
    click(find("pairAnother"));
    ASSERT_TRUE(waitUntil([&] { return shown("pairingContent"); }));
    QMetaObject::invokeMethod(find("pairingMode"), "activated", Q_ARG(int, 1));
    ASSERT_TRUE(waitUntil([&] { return shown("connectMac"); }));
    // The other side is put in its code mode before this page connects; its code is then waited
    // for after the connection, not right after this call.
    other.openCode();
    click(find("connectMac"));
    ASSERT_TRUE(waitUntil([&] { return shown("codeField") && other.pairingCode(); }));
    QQuickItem* pair = find("pairCode");
    ASSERT_TRUE(pair);
    EXPECT_FALSE(pair->isEnabled());
    const std::string code = *other.pairingCode();
    // Five digits are not a code; spaces between the digits are fine.
    QMetaObject::invokeMethod(find("codeField"), "edited", Q_ARG(QString, QString::fromStdString(code.substr(0, 5))));
    EXPECT_FALSE(pair->isEnabled());
    // A code of 123456 is sent as "123 456": seven characters, but still six digits, so the button
    // becomes enabled.
    QMetaObject::invokeMethod(find("codeField"), "edited",
                              Q_ARG(QString, QString::fromStdString(code.substr(0, 3) + " " + code.substr(3))));
    EXPECT_TRUE(pair->isEnabled());
    picture("paired-sheet-typed");
    // Return submits without a click on the button. On this side success closes the sheet, whereas
    // the side that generated the code keeps it open.
    QTest::keyClick(harness.window().window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !shown("pairingContent"); })) << "a successful code closes the sheet";
    ASSERT_EQ(paired.peers().size(), 1u);
    EXPECT_EQ(paired.peers()[0].name, "Mac do Beto");
    paired.setEnabled(false);
}
