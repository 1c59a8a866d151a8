/*
 * Checks the discovery half of paired sharing on AvahiDiscovery: how an advertised name is cut,
 * what happens without a daemon, and a whole life of two machines on a real one. Each machine
 * joins in-memory preferences and secrets to a service that browses and advertises through one
 * discovery object. The long test goes from finding to pairing, sharing a session, unpairing and
 * stopping. Results arrive through the event loop, so nearly every step waits for its condition
 * before the next relies on it.
 */
#include "Skerrow/Agents/KeychainPeerKeyStore.h"
#include "Skerrow/Agents/PairedService.h"
#include "Skerrow/Platform/AvahiDiscovery.h"
#include "SkerrowKit/Config/ModuleCost.h"
#include "SkerrowKit/Support/TextUnits.h"
#include "tests/support/MemorySecretStore.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// The service's callback captures `this`, so a Machine must stay where it was built.
struct Machine {
    MemoryPreferences preferences{nlohmann::json{{"pairedSharingEnabled", true}}};
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<AvahiDiscovery> discovery = std::make_shared<AvahiDiscovery>();
    std::unique_ptr<PairedService> service;
    std::vector<AgentSession> remote;

    explicit Machine(const std::string& name)
    {
        PairedService::Platform p;
        p.store = std::make_shared<KeychainPeerKeyStore>(secrets, "com.vardel.brimlet.paired.dev");
        p.browser = discovery;
        p.advertiser = discovery;
        p.computerName = [name] { return name; };
        p.bindAddress = "127.0.0.1";
        p.tickInterval = 0.5;
        service = std::make_unique<PairedService>(p, preferences);
        service->onRemoteChange = [this](const std::vector<AgentSession>& s) { remote = s; };
    }
    // Read from the preferences at each call, and empty while no id is stored there.
    std::string id() { return preferences.string(PairedSharing::deviceIDKey).value_or(""); }
};

// Id and name must match in the same entry, so a host listed under another name does not count as
// seen.
bool sees(Machine& viewer, Machine& host, const std::string& name)
{
    const auto& found = viewer.service->found();
    return std::any_of(found.begin(), found.end(),
                       [&](const FoundMac& m) { return m.id == host.id() && m.name == name; });
}

}  // namespace

TEST(AvahiDiscoveryTest, TheNameFitsOneTxtString)
{
    std::string flags;
    // One repeat is 15 bytes of UTF-8 (4 + 4 + 3 + 4), so 80 make 1200. The longest result that
    // passes the checks below is 16 whole repeats, 240 bytes.
    for (int i = 0; i < 80; ++i) flags += "👩🏽‍💻";
    const auto name = AvahiDiscovery::advertisedName(flags);
    EXPECT_LE(name.size(), 253u);
    EXPECT_TRUE(TextUnits::isValidUTF8(name));
    EXPECT_EQ(name.size() % std::string("👩🏽‍💻").size(), 0u) << "cut between characters";
    // Plain letters meet the other limit: 80 characters, though 100 bytes would have fitted.
    EXPECT_EQ(AvahiDiscovery::advertisedName(std::string(100, 'a')), std::string(80, 'a'));
}

TEST(AvahiDiscoveryTest, WithoutADaemonNothingIsFoundAndSharingStillRuns)
{
    TempHome home;
    // Set before the Machine is built, so that its discovery cannot reach the real system bus
    // first.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (home.path() / "no-system-bus").string()).c_str(), 1);
    Machine a("A");
    a.service->start();
    EXPECT_TRUE(a.service->running());
    QTest::qWait(300);
    EXPECT_FALSE(a.discovery->available());
    EXPECT_TRUE(a.service->found().empty());
    EXPECT_FALSE(a.service->message()) << "a missing daemon is no failure of the local network";
    a.service->stop();
}

// Run by with-private-avahi.sh: a real daemon on loopback in a namespace of the test's own.
TEST(AvahiDiscoveryTest, TwoMachinesFindEachOtherUnderTheirNamesAndPair)
{
    if (std::getenv("BRIMLET_IN_PRIVATE_AVAHI") == nullptr) GTEST_SKIP() << "needs the private Avahi daemon";
    Machine a("Mac da Ana"), b("Mac do Beto");
    a.service->start();
    b.service->start();
    ASSERT_TRUE(waitUntil([&] { return sees(b, a, "Mac da Ana") && sees(a, b, "Mac do Beto"); }));

    a.service->openCode();
    std::optional<bool> done;
    b.service->startPairing(b.service->found().at(0), [&](bool ok) { done = ok; });
    ASSERT_TRUE(waitUntil([&] { return b.service->awaitingCode() && a.service->pairingCode(); }));
    b.service->submitCode(QString::fromStdString(*a.service->pairingCode()));
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }));
    EXPECT_TRUE(*done);
    // The two sides finish separately: B's callback does not prove that A has its peer yet.
    ASSERT_TRUE(waitUntil([&] { return a.service->peers().size() == 1; }));

    AgentSession s;
    s.id = "sess-1";
    s.cwd = "/home/ana/projeto";
    s.state = AgentState::working;
    a.service->localSessionsChanged(std::vector<AgentSession>{s});
    ASSERT_TRUE(waitUntil([&] { return b.remote.size() == 1; }));
    EXPECT_EQ(b.remote[0].remoteHost, "Mac da Ana");
    // Of the whole path only the last folder reaches the other machine.
    EXPECT_EQ(b.remote[0].cwd, "projeto");
    EXPECT_TRUE(b.service->found().empty());

    b.service->unpair(b.service->peers().at(0));
    EXPECT_TRUE(waitUntil([&] { return sees(b, a, "Mac da Ana"); })) << "listed again once unpaired";
    a.service->stop();
    EXPECT_TRUE(waitUntil([&] { return b.service->found().empty(); })) << "a stopped host is withdrawn";
}
