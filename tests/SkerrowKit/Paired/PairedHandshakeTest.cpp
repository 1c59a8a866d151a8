#include "LoopbackPair.h"
#include "RawPeer.h"

#include "SkerrowKit/Paired/HandshakeRoom.h"
#include "SkerrowKit/Paired/PairedHello.h"
#include "SkerrowKit/Paired/PairedHost.h"
#include "SkerrowKit/Paired/PairedMessage.h"

#include <poll.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Who keeps a place on the pairing host while connections wait for their handshake.
namespace skerrow {
namespace {

using test::eventually;
using test::Log;
using test::Pair;
using test::pairedOnce;
using test::quick;
using test::RawPeer;

// Connections that finished their handshake keep their places: with eight viewers connected, a ninth connection
// is refused before a byte is read, and the log is told why.
TEST(PairedNetworkTest, ANinthConnectionIsRefusedWhileEightViewersAreConnected)
{
    // Declared first: the viewers' callbacks may still run while the pair goes.
    Log log;
    Pair p;
    p.host->onRefused = [&p](const std::string& why) { p.hostLog.add("refused:" + why); };
    const auto peer = pairedOnce(p);
    std::vector<std::shared_ptr<PairedViewer::Handle>> viewers;
    for (int i = 0; i < PairedHost::maxConnections; ++i) {
        const std::string line = "snapshot:" + std::to_string(i);
        viewers.push_back(p.viewer->connect(
            p.endpoint(), peer, [&log, line](const PairedMessage&) { log.add(line); }, [] {}));
        ASSERT_TRUE(log.waitFor(line)) << "viewer " << i << " was not served";
    }
    EXPECT_EQ(p.host->connectionCount(), PairedHost::maxConnections);
    auto ninth = RawPeer::connect(p.port);
    EXPECT_TRUE(ninth.closedWithin(0.4)) << "closed well before the hello deadline would";
    EXPECT_EQ(p.host->connectionCount(), PairedHost::maxConnections);
    EXPECT_TRUE(p.hostLog.waitFor("refused:", true));
    for (const auto& viewer : viewers) viewer->cancel();
}

/// `count` addresses of 127/8 other than 127.0.0.1, for connections bound to them.
std::vector<std::string> spreadOverLoopback(std::size_t count)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back("127.0." + std::to_string(1 + i / 250) + "." + std::to_string(2 + i % 250));
    return out;
}

// Silent connections held open and opened again each time the host closes one never shut a real viewer out, and a
// silent one is closed once the hello wait is over, long before the handshake deadline. Every loopback address is
// this one machine, so holding them from many addresses of 127/8 gains nothing over holding them from 127.0.0.1.
TEST(PairedNetworkTest, SilentConnectionsHeldOpenAndRenewedNeverShutAViewerOut)
{
    constexpr std::size_t held = HandshakeRoom::maxSilent - 1;
    for (const auto& sources : {std::vector<std::string>(held, "127.0.0.1"), spreadOverLoopback(held)}) {
        PairedTiming timing = quick();
        timing.handshake = 10;
        timing.hello = 0.5;
        Log log;
        Pair p(timing);
        std::atomic<int> told = 0;
        p.host->onRefused = [&told](const std::string&) { ++told; };
        const auto peer = pairedOnce(p);
        std::atomic<bool> holding = true;
        std::atomic<int> reopened = 0;
        std::thread holder([&] {
            const auto open = [&](const std::string& from) {
                return std::make_unique<RawPeer>(RawPeer::connect(p.port, "127.0.0.1", from.c_str()));
            };
            std::vector<std::unique_ptr<RawPeer>> silent;
            for (const auto& from : sources) silent.push_back(open(from));
            while (holding) {
                std::vector<pollfd> fds;
                for (const auto& peer : silent) fds.push_back({peer->fd(), POLLIN, 0});
                if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
                for (std::size_t i = 0; i < silent.size(); ++i) {
                    if (!fds[i].revents || !silent[i]->closedWithin(0.1)) continue;
                    silent[i] = open(sources[i]);
                    ++reopened;
                }
            }
        });
        const bool renewed = eventually([&] { return reopened >= int(held); });
        EXPECT_TRUE(renewed) << "every one was closed and opened again: " << reopened << " "
                             << p.host->connectionCount();
        if (!renewed) {
            holding = false;
            holder.join();
            return;
        }

        auto viewer = p.viewer->connect(
            p.endpoint(), peer, [&log](const PairedMessage&) { log.add("snapshot"); }, [&log] { log.add("closed"); });
        EXPECT_TRUE(log.waitFor("snapshot")) << "a viewer beside connections held silent, from " << sources.back();
        EXPECT_EQ(log.count("closed"), 0);
        EXPECT_LE(p.host->connectionCount(), int(HandshakeRoom::maxSilent));
        holding = false;
        holder.join();
        EXPECT_GE(told, 1) << "the log was told why they were closed";
        viewer->cancel();
    }
}

// Past the silent connections the host keeps, a new connection takes the place of the oldest silent one: a viewer
// gets in, and the next newcomer closes the next oldest.
TEST(PairedNetworkTest, ANewConnectionTakesThePlaceOfTheOldestSilentOne)
{
    constexpr std::size_t held = HandshakeRoom::maxSilent;
    for (const auto& sources : {std::vector<std::string>(held, "127.0.0.1"), spreadOverLoopback(held)}) {
        PairedTiming timing = quick();
        timing.handshake = 30;
        timing.hello = 30;
        Log log;
        Pair p(timing);
        const auto peer = pairedOnce(p);
        std::vector<RawPeer> silent;
        for (const auto& from : sources) {
            silent.push_back(RawPeer::connect(p.port, "127.0.0.1", from.c_str()));
            // One at a time, so that the host takes them in this order.
            ASSERT_TRUE(eventually([&] { return p.host->connectionCount() == int(silent.size()); }));
        }
        auto viewer = p.viewer->connect(
            p.endpoint(), peer, [&log](const PairedMessage&) { log.add("snapshot"); }, [&log] { log.add("closed"); });
        EXPECT_TRUE(log.waitFor("snapshot")) << "from " << sources.back();
        EXPECT_TRUE(silent[0].closedWithin(5)) << "the oldest gave way";
        EXPECT_EQ(log.count("closed"), 0);
        // The viewer is past its hello: one more silent one has room, the next takes the place of the next oldest.
        auto more = RawPeer::connect(p.port);
        ASSERT_TRUE(eventually([&] { return p.host->connectionCount() == int(held) + 1; }));
        auto next = RawPeer::connect(p.port);
        EXPECT_TRUE(silent[1].closedWithin(5)) << "then the next oldest";
        for (std::size_t i = 2; i < silent.size(); ++i) EXPECT_FALSE(silent[i].closedWithin(0.01)) << i;
        EXPECT_FALSE(more.closedWithin(0.01));
        EXPECT_FALSE(next.closedWithin(0.1));
        viewer->cancel();
    }
}

// Connections that spoke but stall before their proof are bounded per origin: a third from this machine, from any
// of its loopback addresses, takes the place of the oldest, which is closed at once rather than at the handshake
// deadline; a silent one is closed once the hello wait is over. The log is told once for the run of them.
TEST(PairedNetworkTest, StalledAndSilentHandshakesGiveWayLongBeforeTheDeadline)
{
    constexpr std::size_t stalling = HandshakeRoom::maxSpeakingPerOrigin + 1;
    for (const auto& sources : {std::vector<std::string>(stalling, "127.0.0.1"), spreadOverLoopback(stalling)}) {
        PairedTiming timing = quick();
        timing.handshake = 30;
        timing.hello = 0.5;
        Pair p(timing);
        p.host->onRefused = [&p](const std::string& why) { p.hostLog.add("refused:" + why); };
        p.hostStore->save({{"viewer", "v", Bytes(32, 1)}});
        std::vector<RawPeer> stalled;
        for (const auto& from : sources) {
            stalled.push_back(RawPeer::connect(p.port, "127.0.0.1", from.c_str()));
            stalled.back().sendFrame(PairedHello(PairedHello::Mode::session, "viewer", "n", Bytes(16, 1)).encoded());
            ASSERT_TRUE(stalled.back().readFrame()) << "the host answers hello from " << from;
        }
        EXPECT_TRUE(stalled.front().closedWithin(5)) << "the oldest gave way, from " << sources.back();
        auto silent = RawPeer::connect(p.port);
        EXPECT_TRUE(silent.closedWithin(10)) << "closed at the hello wait, not the handshake deadline";
        for (std::size_t i = 1; i < stalled.size(); ++i) EXPECT_FALSE(stalled[i].closedWithin(0.2)) << i;
        EXPECT_EQ(p.hostLog.count("refused:", true), 1);
    }
}

}  // namespace
}  // namespace skerrow
