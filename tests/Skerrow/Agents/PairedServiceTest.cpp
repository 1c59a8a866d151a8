/*
 * Runs PairedService instances in one process and checks pairing by code, session sharing,
 * persistence, keyring failures and reconnection. Machines find each other through a shared fake
 * network, while their connections are real ones on loopback. A typical test starts the services,
 * pairs them, changes sessions, secrets or the clock, and waits for the effect, because the
 * results come in through the event loop. KeychainPeerKeyStore is also tested on its own against a
 * private bus and keyring, with edits from many threads at once.
 */
#include "Skerrow/Agents/PairedService.h"
#include "Skerrow/Agents/KeychainPeerKeyStore.h"
#include "Skerrow/Platform/LibsecretStore.h"
#include "SkerrowKit/Config/ModuleCost.h"
#include "SkerrowKit/Paired/PairedAdvertiser.h"
#include "SkerrowKit/Paired/PairedBrowser.h"
#include "tests/Skerrow/Agents/FakePairedNetwork.h"
#include "tests/support/MemorySecretStore.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <latch>
#include <mutex>
#include <set>
#include <thread>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// One simulated computer. The secrets and the store stay reachable beside the service, so a test
// can read what was really written or make the keyring fail. Machines that are to find each other
// must be given the same network. The service's callback captures `this`, so a Machine must stay
// where it was built.
struct Machine {
    MemoryPreferences preferences{nlohmann::json{{"pairedSharingEnabled", true}}};
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<KeychainPeerKeyStore> store = std::make_shared<KeychainPeerKeyStore>(
        secrets, "com.vardel.brimlet.paired.dev");
    std::shared_ptr<FakePairedNetwork::Side> side;
    std::unique_ptr<PairedService> service;
    std::vector<AgentSession> remote;
    // Grows with every call of the callback, even one that brings an unchanged list; the back-off
    // test counts ticks by it.
    int remoteReports = 0;

    Machine(const std::shared_ptr<FakePairedNetwork>& network, const std::string& name,
            std::function<Date()> clock = {})
        : side(std::make_shared<FakePairedNetwork::Side>(network))
    {
        PairedService::Platform platform;
        // Empty unless the test passes a clock; only the back-off test does, to step through
        // minutes without waiting for them.
        platform.clock = std::move(clock);
        platform.store = store;
        platform.browser = side;
        platform.advertiser = side;
        platform.computerName = [name] { return name; };
        platform.bindAddress = "127.0.0.1";
        // Short, because the back-off test waits for several ticks in each of its steps.
        platform.tickInterval = 0.2;
        service = std::make_unique<PairedService>(platform, preferences);
        service->onRemoteChange = [this](const std::vector<AgentSession>& sessions) {
            remote = sessions;
            ++remoteReports;
        };
    }
    std::string id() const { return preferences.string(PairedSharing::deviceIDKey).value_or(""); }
};

// Without a `remoteHost` the session counts as the machine's own; with one it stands for a session
// that came from elsewhere.
AgentSession session(const std::string& id, AgentState state, const char* remoteHost = nullptr)
{
    AgentSession s;
    s.id = id;
    s.cwd = "/home/ana/" + id;
    s.state = state;
    s.updatedAt = Date{1e9};
    if (remoteHost) s.remoteHost = remoteHost;
    return s;
}

/// A pairing of B with A through A's shown code; what B's `done` reported.
std::optional<bool> pairThroughCode(Machine& a, Machine& b, const std::function<std::string(const std::string&)>& typed)
{
    // An empty result means that no answer came in time: nothing was found, no code was shown, or
    // `done` was not called. False means that B was told the pairing failed. A test that compares
    // with true or false therefore also fails on a timeout. B pairs with the first machine it
    // found, so A must be the first in its list.
    if (!waitUntil([&] { return !b.service->found().empty(); })) return std::nullopt;
    a.service->openCode();
    std::optional<bool> outcome;
    b.service->startPairing(b.service->found().at(0), [&](bool ok) { outcome = ok; });
    if (!waitUntil([&] { return b.service->awaitingCode() && a.service->pairingCode(); })) return std::nullopt;
    // `typed` turns the code A shows into what is entered at B, which lets a test add spaces or
    // give a wrong code.
    b.service->submitCode(QString::fromStdString(typed(*a.service->pairingCode())));
    waitUntil([&] { return outcome.has_value(); });
    return outcome;
}

TEST(PairedServiceTest, TwoMachinesPairByCodeAndShowEachOthersSessionsReadOnly)
{
    auto network = std::make_shared<FakePairedNetwork>();
    Machine a(network, "Mac da Ana"), b(network, "Mac do Beto");
    a.service->start();
    b.service->start();
    ASSERT_TRUE(a.service->running());
    ASSERT_TRUE(waitUntil([&] { return !b.service->found().empty(); }));
    EXPECT_EQ(b.service->found(), (std::vector<FoundMac>{{a.id(), "Mac da Ana"}})) << "never itself";

    // A code such as 123456 is entered as " 123 456": spaces in front and between the digits must
    // not matter.
    EXPECT_EQ(
        pairThroughCode(a, b, [](const std::string& code) { return " " + code.substr(0, 3) + " " + code.substr(3); }),
        true);
    // A closes its window and lists its peer on its own side, perhaps after B's `done`, so this is
    // waited for. B's own list is checked at once.
    ASSERT_TRUE(waitUntil([&] { return !a.service->pairingOpen() && a.service->peers().size() == 1; }));
    ASSERT_EQ(b.service->peers().size(), 1u);
    EXPECT_EQ(a.service->peers()[0].id, b.id());
    EXPECT_EQ(b.service->peers()[0].id, a.id());
    // Both sides must end with the same key, each stored under the other's id.
    EXPECT_EQ(a.service->peers()[0].key, b.service->peers()[0].key);
    EXPECT_FALSE(a.service->pairingCode());
    EXPECT_FALSE(b.service->message());
    EXPECT_TRUE(b.service->found().empty()) << "a paired machine is not listed as found";
    // The keyrings hold the peer, never in clear anywhere else.
    EXPECT_NE(a.secrets->item({"com.vardel.brimlet.paired.dev", "peers"}).value_or("").find(b.id()), std::string::npos);

    // Three sessions go in and two come out at B: the one that already has a remote host is not
    // passed on.
    const std::vector<AgentSession> local = {session("s-1", AgentState::waiting), session("s-2", AgentState::working),
                                             session("vps-1", AgentState::idle, "VPS")};
    a.service->localSessionsChanged(local);
    ASSERT_TRUE(waitUntil([&] { return b.remote.size() == 2; }));
    EXPECT_EQ(b.remote[0].id.rfind("remote:" + a.id() + ":", 0), 0u) << b.remote[0].id;
    // With a device id of 36 characters this is 7 + 36 + 1 + 16 = 60. The last part has a fixed
    // length, so it is not the session's own id, which here is only "s-1".
    EXPECT_EQ(b.remote[0].id.size(), std::string("remote:").size() + a.id().size() + 1 + 16);
    EXPECT_EQ(b.remote[0].remoteHost, "Mac da Ana");
    EXPECT_EQ(b.remote[0].state, AgentState::waiting);
    EXPECT_EQ(b.remote[0].cwd, "s-1");
    EXPECT_TRUE(waitUntil([&] { return b.service->connected().contains(a.id()); }));
    EXPECT_TRUE(a.remote.empty()) << "B shares nothing it did not have";

    // Unpairing takes effect within the call: peers, remote sessions, stored item and found list
    // are all checked without waiting.
    b.service->unpair(b.service->peers()[0]);
    EXPECT_TRUE(b.service->peers().empty());
    EXPECT_TRUE(b.remote.empty());
    EXPECT_FALSE(b.secrets->item({"com.vardel.brimlet.paired.dev", "peers"})) << "an empty list removes the item";
    EXPECT_EQ(b.service->found().size(), 1u) << "still advertised, so found again";

    b.service->stop();
    EXPECT_TRUE(b.service->found().empty());
    EXPECT_TRUE(b.remote.empty());
    EXPECT_FALSE(b.service->running());
}

TEST(PairedServiceTest, AWrongCodeFailsWithTheMessageAndTheWindowStaysOpen)
{
    auto network = std::make_shared<FakePairedNetwork>();
    Machine a(network, "A"), b(network, "B");
    a.service->start();
    b.service->start();
    // Picks a code that cannot be the one shown: 912345 gives 000000, and 123456 gives 999999.
    const auto wrong = [](const std::string& code) { return std::string(code[0] == '9' ? "000000" : "999999"); };
    EXPECT_EQ(pairThroughCode(a, b, wrong), false);
    EXPECT_EQ(b.service->message(), "Código errado, expirado ou o outro computador não está mostrando um código.");
    EXPECT_FALSE(b.service->awaitingCode());
    EXPECT_TRUE(a.service->peers().empty());
    EXPECT_TRUE(b.service->peers().empty());
    // The window stays open after one failure, with its code gone until the next attempt.
    EXPECT_TRUE(waitUntil([&] { return a.service->pairingOpen() && !a.service->pairingCode(); }));
}

TEST(PairedServiceTest, TheSwitchAndTheDeviceIdPersist)
{
    auto network = std::make_shared<FakePairedNetwork>();
    Machine a(network, "A");
    // Machine presets the switch to on; removing it shows that a missing value counts as off.
    a.preferences.remove(PairedSharing::enabledKey);
    // This second service shares the store and preferences of A, whose own service is never
    // started. It gets null pointers for its discovery, so it must run without any. The fields are
    // filled by position, so a change to their order in Platform has to be followed here.
    PairedService off(PairedService::Platform{a.store, nullptr, nullptr, {}, {}, {}, 5, "127.0.0.1"}, a.preferences);
    EXPECT_FALSE(off.enabled());
    off.start();
    EXPECT_FALSE(off.running()) << "nothing starts with the switch off";
    off.setEnabled(true);
    EXPECT_TRUE(off.running());
    EXPECT_EQ(a.preferences.boolean(PairedSharing::enabledKey), true);
    const auto id = a.preferences.string(PairedSharing::deviceIDKey).value_or("");
    EXPECT_EQ(id.size(), 36u);
    off.setEnabled(false);
    EXPECT_FALSE(off.running());
    off.setEnabled(true);
    // Peers are stored under this id, so a new one after each switch-off would make the machine a
    // stranger to those it had paired with.
    EXPECT_EQ(a.preferences.string(PairedSharing::deviceIDKey), id);
    a.preferences.set(PairedSharing::deviceIDKey, "");
    off.setEnabled(false);
    off.setEnabled(true);
    EXPECT_EQ(a.preferences.string(PairedSharing::deviceIDKey).value_or("").size(), 36u) << "an empty id is replaced";
}

TEST(PairedServiceTest, AdvertisementsWithoutAnIdAreIgnoredAndLongNamesCut)
{
    auto network = std::make_shared<FakePairedNetwork>();
    Machine b(network, "B");
    // Only the addresses are used, as keys that tell the advertisements apart; the values are
    // never set.
    int k1, k2, k3;
    network->add(&k1, {std::map<std::string, std::string>{{"n", "no id"}}, {"127.0.0.1", 1, 0}});
    network->add(&k2, {std::map<std::string, std::string>{{"id", "z-mac"}}, {"127.0.0.1", 1, 0}});
    network->add(
        &k3, {std::map<std::string, std::string>{{"id", "a-mac"}, {"n", std::string(100, 'L')}}, {"127.0.0.1", 1, 0}});
    b.service->start();
    ASSERT_TRUE(waitUntil([&] { return b.service->found().size() == 2; }));
    // The list is sorted and not in order of arrival: a-mac was added after z-mac. Its name of 100
    // letters is cut to 80.
    EXPECT_EQ(b.service->found()[0], (FoundMac{"a-mac", std::string(80, 'L')}));
    // Without a name in the advertisement the id stands in for it.
    EXPECT_EQ(b.service->found()[1], (FoundMac{"z-mac", "z-mac"}));
}

TEST(PairedServiceTest, KeyringFailuresShowTheirMessagesAndNeverEmptyTheList)
{
    auto network = std::make_shared<FakePairedNetwork>();
    Machine a(network, "A");
    // Written straight to the secrets before the start, so that the service finds a peer when it
    // loads its list.
    a.secrets->write({"com.vardel.brimlet.paired.dev", "peers"}, PairedPeer::encodeList({{"x", "X", Bytes(32, 1)}}));
    a.service->start();
    ASSERT_EQ(a.service->peers().size(), 1u);
    a.secrets->failure = SecretStore::Status::unavailable;
    EXPECT_FALSE(a.service->loadPeers());
    EXPECT_EQ(a.service->message(), "Não deu para ler as chaves do chaveiro.");
    // A failed read keeps the list already loaded.
    EXPECT_EQ(a.service->peers().size(), 1u);
    // The row may go only once the key is gone from the keyring; otherwise the peer would look
    // unpaired while its key was still stored.
    a.service->unpair(a.service->peers()[0]);
    EXPECT_EQ(a.service->message(), "Não deu para apagar a chave do chaveiro.");
    EXPECT_EQ(a.service->peers().size(), 1u) << "the row stays";
    a.secrets->failure.reset();
    // A damaged item is a failure too, not an empty list a later save would write over.
    a.secrets->write({"com.vardel.brimlet.paired.dev", "peers"}, "[{\"id\":\"x\"");
    // The store throws, and `loadPeers` turns the same failure into false.
    EXPECT_THROW(a.store->load(), KeychainPeerKeyStore::Failure);
    EXPECT_FALSE(a.service->loadPeers());
}

TEST(KeychainPeerKeyStoreTest, KeepsThePeersInTheSecretService)
{
    TempHome home;
    // The keyring needs the address of the bus, so the bus comes first and, destroyed in reverse
    // order, also outlives it.
    PrivateBus bus(home.path());
    PrivateKeyring keyring(home.path(), bus.address());
    ASSERT_TRUE(keyring.isRunning()) << "gnome-keyring-daemon did not start";
    KeychainPeerKeyStore store(std::make_shared<LibsecretStore>(), "com.vardel.brimlet.paired.dev");
    EXPECT_TRUE(store.load().empty());
    EXPECT_NO_THROW(store.save({})) << "deleting what is not there succeeds";
    const std::vector<PairedPeer> peers = {{"id-1", "Mac A", Bytes(32, 7)}};
    store.save(peers);
    // Read through a second store, so the list must come from the keyring and not from the memory
    // of the first.
    EXPECT_EQ(KeychainPeerKeyStore(std::make_shared<LibsecretStore>(), "com.vardel.brimlet.paired.dev").load(), peers);
    ASSERT_TRUE(keyring.lock());
    EXPECT_THROW(store.load(), KeychainPeerKeyStore::Failure) << "a locked keyring is no empty list";
}

TEST(KeychainPeerKeyStoreTest, EditsFromManyThreadsAtOnceAllLand)
{
    // The host, the viewer and the settings each edit the one list from a thread of their own: two pairings
    // finishing together, or an unpairing while a pairing completes, must not lose either edit.
    TempHome home;
    PrivateBus bus(home.path());
    PrivateKeyring keyring(home.path(), bus.address());
    ASSERT_TRUE(keyring.isRunning()) << "gnome-keyring-daemon did not start";
    auto store = std::make_shared<KeychainPeerKeyStore>(std::make_shared<LibsecretStore>(),
                                                        "com.vardel.brimlet.paired.dev");
    constexpr int each = 6;
    std::vector<PairedPeer> old;
    for (int i = 0; i < each; ++i) old.push_back({"old-" + std::to_string(i), "Old", Bytes(32, 1)});
    // The old peers are stored before any thread starts, so each removal has an entry to find.
    store->save(old);

    // Holds all 12 threads until the last has arrived, so that their edits really overlap.
    std::latch go(2 * each);
    std::vector<std::thread> writers;
    for (int i = 0; i < each; ++i) {
        writers.emplace_back([&, i] {
            go.arrive_and_wait();
            // Reading, editing and saving must be one step inside `change`. If two threads read
            // the same list, the later save would undo the earlier edit.
            store->change([&](std::vector<PairedPeer>& list) {
                list.push_back({"new-" + std::to_string(i), "New", Bytes(32, 2)});
            });
        });
        writers.emplace_back([&, i] {
            go.arrive_and_wait();
            store->change([&](std::vector<PairedPeer>& list) {
                std::erase_if(list, [&](const PairedPeer& p) { return p.id == "old-" + std::to_string(i); });
            });
        });
    }
    for (auto& w : writers) w.join();

    std::set<std::string> ids;
    for (const auto& p : store->load()) ids.insert(p.id);
    std::set<std::string> expected;
    for (int i = 0; i < each; ++i) expected.insert("new-" + std::to_string(i));
    // Both kinds of loss show here: a lost addition leaves out a new id, and a lost removal leaves
    // an old one.
    EXPECT_EQ(ids, expected);
}

}  // namespace

TEST(PairedServiceTest, AClosedConnectionIsTriedAgainOnlyAfterItsBackOff)
{
    auto network = std::make_shared<FakePairedNetwork>();
    Machine a(network, "A"), b(network, "B");
    a.service->start();
    b.service->start();
    ASSERT_EQ(pairThroughCode(a, b, [](const std::string& code) { return code; }), true);
    ASSERT_TRUE(waitUntil([&] { return b.service->connected().contains(a.id()); }));

    // A goes away and comes back at once, on another port: B waits out the first delay of five seconds.
    a.service->stop();
    ASSERT_TRUE(waitUntil([&] { return !b.service->connected().contains(a.id()); }));
    // Taken only after B has noticed the close, when its five seconds are already running; the
    // limit below is 100 ms shorter for that reason.
    const auto closedAt = std::chrono::steady_clock::now();
    a.service->start();
    ASSERT_TRUE(waitUntil([&] { return b.service->connected().contains(a.id()); }));
    EXPECT_GE(std::chrono::steady_clock::now() - closedAt, std::chrono::milliseconds(4900));
    EXPECT_EQ(b.remote.size(), 0u) << "A shares no sessions";
}

TEST(PairedServiceTest, ClosesWithoutASnapshotBackOffUpToAMinuteAndASnapshotStartsOver)
{
    auto network = std::make_shared<FakePairedNetwork>();
    // Time for B stands still until the test moves it. It is atomic and shared with the clock
    // function, which keeps it alive.
    auto clock = std::make_shared<std::atomic<double>>(1e9);
    Machine a(network, "A"), b(network, "B", [clock] { return Date{clock->load()}; });
    a.service->start();
    b.service->start();
    ASSERT_EQ(pairThroughCode(a, b, [](const std::string& code) { return code; }), true);
    ASSERT_TRUE(waitUntil([&] { return b.service->connected().contains(a.id()); }));

    // Where A is seen from now on: a listener that takes every connection and drops it before a byte.
    QTcpServer refuser;
    ASSERT_TRUE(refuser.listen(QHostAddress::LocalHost));
    int attempts = 0, changes = 0, changesAtAttempt = 0;
    QObject::connect(b.service.get(), &PairedService::changed, [&] { ++changes; });
    QObject::connect(&refuser, &QTcpServer::newConnection, [&] {
        while (auto* socket = refuser.nextPendingConnection()) {
            ++attempts;
            // Notes how many changes had been reported at the attempt, so that a higher count
            // later shows that the service has taken the close.
            changesAtAttempt = changes;
            socket->abort();
            socket->deleteLater();
        }
    });
    int key = 0;
    const auto seenAtRefuser = [&] {
        // Carries A's id with the refuser's port, so B takes the listener for its paired peer and
        // connects there.
        network->add(&key, {std::map<std::string, std::string>{{"id", a.id()}, {"n", "A"}},
                            {"127.0.0.1", refuser.serverPort(), 0}});
    };
    // Ticks run `connectPeers`; a few of them with no attempt means none was due.
    const auto ticks = [&](int n) {
        const int from = b.remoteReports;
        return waitUntil([&] { return b.remoteReports >= from + n; });
    };
    // Each step: nothing just before the delay is over, one attempt once it is, and its close noted.
    const auto backsOff = [&](double delay) {
        // The clock has not moved since the last close, so its value is the time of that close.
        // With a close at 1000 and a delay of 10, nothing may happen at 1009.5 and one attempt
        // must come at 1010.
        const double closedAt = clock->load();
        const int before = attempts;
        *clock = closedAt + delay - 0.5;
        EXPECT_TRUE(ticks(3));
        EXPECT_EQ(attempts, before) << "tried again before " << delay << " s";
        *clock = closedAt + delay;
        EXPECT_TRUE(waitUntil([&] { return attempts == before + 1; })) << "not tried after " << delay << " s";
        // The close must be noted before the next step moves the clock, or the next delay would
        // count from a later time.
        EXPECT_TRUE(waitUntil([&] { return changes > changesAtAttempt; })) << "its close was not taken";
        EXPECT_TRUE(ticks(2));
        EXPECT_EQ(attempts, before + 1) << "one attempt per delay";
    };

    a.service->stop();
    ASSERT_TRUE(waitUntil([&] { return !b.service->connected().contains(a.id()); }));
    seenAtRefuser();
    // The delay doubles from 5 to 40; the next would be 80 but is held at 60, and the second 60
    // shows that it stays there. The first 5 count from the close of the real A, as the clock has
    // stood still since.
    for (const double delay : {5.0, 10.0, 20.0, 40.0, 60.0, 60.0}) backsOff(delay);
    EXPECT_FALSE(b.service->connected().contains(a.id()));

    // A snapshot from the real A again starts the sequence over.
    network->remove(&key);
    *clock = clock->load() + 60;
    // The delay in force was 60 s and the clock has just moved by as much, so B may connect as
    // soon as it sees A.
    a.service->start();
    ASSERT_TRUE(waitUntil([&] { return b.service->connected().contains(a.id()); }));
    a.service->stop();
    ASSERT_TRUE(waitUntil([&] { return !b.service->connected().contains(a.id()); }));
    seenAtRefuser();
    // Would be 60 if the connection in between had not reset the sequence; the 10 after it shows
    // that doubling starts afresh.
    backsOff(5);
    backsOff(10);
}
