/*
 * Checks the rules that need no connection: how snapshots from several machines are listed and
 * expire, when a pairing window closes, which addresses count as local and as one origin, and how
 * the stored peer list is read. The store and the window are given the time as an argument, so the
 * tests move the clock by adding to a fixed date and never wait.
 */
#include "PairedTestSupport.h"

#include "SkerrowKit/Paired/LocalNetwork.h"
#include "SkerrowKit/Paired/PairedPeer.h"
#include "SkerrowKit/Paired/PairingWindow.h"
#include "SkerrowKit/Paired/RemoteSessionStore.h"

#include <string>
#include <utility>
#include <vector>

namespace skerrow {
namespace {

RemoteSessionDTO dto(std::string id, std::int64_t state = 1, std::int64_t age = 0)
{
    return RemoteSessionDTO(std::move(id), "proj", state, "Claude Code", age);
}

TEST(RemoteSessionStoreTest, ListsRecentSnapshotsInMachineOrder)
{
    RemoteSessionStore store;
    const Date t{10000};
    store.update("b-mac", "Mac B", {dto("00000000000000bb")}, t);
    std::vector<RemoteSessionDTO> many;
    // State 5 stands for no known state, and 45 sessions are more than are kept for one machine.
    for (int i = 0; i < 45; ++i) many.push_back(dto(std::to_string(i), 5, 90));
    store.update("a-mac", "Mac A", many, t);

    const auto sessions = store.sessions(t + 29.9);
    // 40 of the 45 from a-mac and the one from b-mac. a-mac comes first although it reported last,
    // as machines are ordered by id.
    ASSERT_EQ(sessions.size(), 41u);
    EXPECT_EQ(sessions[0].id, "remote:a-mac:0");
    EXPECT_EQ(sessions[39].id, "remote:a-mac:39");
    EXPECT_EQ(sessions[40].id, "remote:b-mac:00000000000000bb");
    EXPECT_EQ(sessions[0].state, AgentState::idle) << "an unknown state is idle";
    EXPECT_EQ(sessions[40].state, AgentState::working);
    // The age counts back from when the snapshot arrived, not from when the list is read: 10000 -
    // 90 gives 9910, even though the list is asked for 29.9 seconds later.
    EXPECT_EQ(sessions[0].updatedAt, t - 90.0);
    EXPECT_EQ(sessions[0].startedAt, t - 90.0);
    EXPECT_EQ(sessions[0].remoteHost, "Mac A");
    EXPECT_EQ(sessions[0].remoteAgent, "Claude Code");
    EXPECT_EQ(sessions[0].cwd, "proj");
    EXPECT_FALSE(sessions[0].terminalAppID);

    EXPECT_TRUE(store.isLive("a-mac", t + 29.9));
    // A snapshot is good for less than 30 seconds, so 29.9 still counts and exactly 30 does not.
    EXPECT_FALSE(store.isLive("a-mac", t + 30));
    EXPECT_TRUE(store.sessions(t + 30).empty());
    // Ten seconds old when expire runs, so it stays while the two snapshots from t are dropped.
    store.update("c-mac", "Mac C", {}, t + 20);
    store.expire(t + 30);
    EXPECT_TRUE(store.isLive("c-mac", t + 30)) << "an empty snapshot still counts as live";
    // Asked for a time at which a-mac was still live, so the answer shows that expire removed its
    // entry and did not just find it too old.
    EXPECT_FALSE(store.isLive("a-mac", t + 1));
    store.remove("c-mac");
    EXPECT_EQ(store, RemoteSessionStore());
}

TEST(PairingWindowTest, ClosesByTimeFailuresFinishAndClockSetBack)
{
    const Date t{5000};
    PairingWindow w(t);
    EXPECT_TRUE(w.isOpen(t));
    w.recordFailure();
    w.recordFailure();
    EXPECT_TRUE(w.isOpen(t + 119));
    EXPECT_FALSE(w.isOpen(t + 120));
    // A time before the opening counts as closed, so setting the clock back cannot make the window
    // last longer.
    EXPECT_FALSE(w.isOpen(t - 1));
    // The third failure closes the window for good: one second after opening, time alone would
    // have kept it open until 120.
    w.recordFailure();
    EXPECT_FALSE(w.isOpen(t + 1));
    PairingWindow done(t);
    done.finish();
    EXPECT_FALSE(done.isOpen(t));
}

TEST(LocalNetworkTest, AcceptsOnlyLocalAddresses)
{
    for (const char* a : {"192.168.1.20", "10.0.0.5", "127.0.0.1", "169.254.3.4", "172.20.0.1", "::1", "fe80::1%eth0",
                          "FD12::3", "::ffff:192.168.0.2", "172.16.0.1", "172.31.255.255", "fc00::9"})
        EXPECT_TRUE(LocalNetwork::isLocal(a)) << a;
    // An IPv4 address written in IPv6 form is judged by the IPv4 part. Text that is no address at
    // all is not local.
    for (const char* a : {"172.32.0.1", "8.8.8.8", "192.169.0.1", "2001:db8::1", "::ffff:8.8.8.8", "198.51.100.7", "",
                          "256.1.1.1", "10.0.0", "garbage", "172.15.0.1"})
        EXPECT_FALSE(LocalNetwork::isLocal(a)) << a;
}

// Every loopback address is this one machine, whatever source address a program binds; other forms of one
// address are one origin, and two addresses are two.
TEST(LocalNetworkTest, AnOriginIsTheMachineAnAddressStandsFor)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"127.0.0.1", "loopback"},        {"127.0.0.2", "loopback"},
        {"127.255.3.9", "loopback"},      {"::1", "loopback"},
        {"::ffff:127.0.0.1", "loopback"}, {"::FFFF:127.8.0.1", "loopback"},
        {"192.168.1.20", "192.168.1.20"}, {"::ffff:192.168.1.20", "192.168.1.20"},
        {"FE80::1%eth0", "fe80::1"},      {"fe80::1%wlan0", "fe80::1"},
        {"fd12::3", "fd12::3"},           {"10.0.0.5", "10.0.0.5"},
        {"128.0.0.1", "128.0.0.1"},       {"::2", "::2"},
    };
    for (const auto& [address, origin] : cases) EXPECT_EQ(LocalNetwork::origin(address), origin) << address;
}

TEST(PairedPeerTest, StoredListRoundTripsAndADamagedOneIsNeverAShorterList)
{
    const std::vector<PairedPeer> peers = {{"id-1", "Mac A", Bytes(32, 1)}, {"id-2", "Mac B ✨", Bytes(32, 2)}};
    const auto text = PairedPeer::encodeList(peers);
    EXPECT_EQ(PairedPeer::decodeList(text), peers);
    // An empty list is a valid result, unlike the empty text below, which is damage.
    EXPECT_EQ(PairedPeer::decodeList("[]"), std::vector<PairedPeer>{});
    // One bad entry spoils the whole list: the case ending in 7 holds a complete peer before it
    // and still gives nothing.
    const char* damaged[] = {
        "",
        "{}",
        "[1]",
        R"([{"id":"a","name":"n"}])",
        R"([{"id":"a","name":"n","key":"AAAA"}])",
        R"([{"id":"","name":"n","key":"AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE="}])",
        R"([{"id":"a","name":"n","key":"AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE="},7])",
        "[{\"id\":\"a\"",
    };
    for (const char* text : damaged) EXPECT_FALSE(PairedPeer::decodeList(text)) << text;
}

}  // namespace
}  // namespace skerrow
