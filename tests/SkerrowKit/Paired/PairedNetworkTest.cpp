/*
 * Runs a pairing host and its viewers against each other over loopback sockets, and puts a raw
 * peer or a fake host at one end where a case needs bytes that a real one would not send. A
 * connection opens with a hello each way. Pairing goes on from there through a reveal and a code,
 * while a session goes on to a sealed ready marker and then sealed snapshots. Callbacks can run
 * while the test goes on, so they write lines to a log, and a test waits for the line it needs
 * before it reads stores or counts. What a callback captures by reference has to outlive the
 * viewer that calls it.
 */
#include "LoopbackPair.h"
#include "PairedTestSupport.h"
#include "RawPeer.h"

#include "SkerrowKit/Paired/Crypto.h"
#include "SkerrowKit/Paired/MemoryPeerKeyStore.h"
#include "SkerrowKit/Paired/PairReveal.h"
#include "SkerrowKit/Paired/PairedHello.h"
#include "SkerrowKit/Paired/PairedHost.h"
#include "SkerrowKit/Paired/PairedMessage.h"
#include "SkerrowKit/Paired/PairedViewer.h"
#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Paired/PairingKeys.h"
#include "SkerrowKit/Paired/PairingProtocol.h"
#include "SkerrowKit/Paired/SecureChannel.h"
#include "SkerrowKit/Paired/X25519PrivateKey.h"

#include <sched.h>
#include <sys/wait.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

namespace skerrow {
namespace {

using test::eventually;
using test::Log;
using test::Pair;
using test::pairedOnce;
using test::quick;
using test::RawListener;
using test::RawPeer;
using test::sessions;

TEST(PairedNetworkTest, PairingByTheShownCodeStoresTheSameKeyOnBothSides)
{
    Pair p;
    p.host->beginPairing();
    EXPECT_EQ(p.pairOnce("", std::make_shared<Log>()), "done:host-id");
    // The viewer's outcome says nothing about how far the host has come, so the host's own last
    // line is awaited before its store and log are read.
    ASSERT_TRUE(p.hostLog.waitFor("ended"));
    const auto hostPeers = p.hostStore->load();
    const auto viewerPeers = p.viewerStore->load();
    ASSERT_EQ(hostPeers.size(), 1u);
    ASSERT_EQ(viewerPeers.size(), 1u);
    EXPECT_EQ(hostPeers[0].id, "viewer-id");
    EXPECT_EQ(hostPeers[0].name, "Mac Viewer");
    EXPECT_EQ(viewerPeers[0].id, "host-id");
    EXPECT_EQ(viewerPeers[0].name, "Mac Host");
    EXPECT_EQ(hostPeers[0].key, viewerPeers[0].key);
    EXPECT_EQ(hostPeers[0].key.size(), 32u);
    auto lines = p.hostLog.lines();
    ASSERT_EQ(lines.size(), 4u);
    // The code differs from run to run, so only its length is checked: "code:" takes 5 of the 11
    // characters and leaves 6 for the code. "code:none" would be 9.
    EXPECT_EQ(lines[0].size(), 11u) << lines[0];
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"code:none", "paired:viewer-id", "ended"}));

    // The window is gone with the success: a second run is refused.
    auto again = std::make_shared<Log>();
    auto attempt = p.viewer->pair(
        p.endpoint(), [again] { again->add("code needed"); },
        [again](const PairedViewer::Outcome& o) {
            again->add(std::holds_alternative<PairedError>(o) ? "failed" : "done");
        });
    EXPECT_TRUE(again->waitFor("failed"));
    // Being refused is not enough: a viewer that was asked for a code first would mean the host
    // still had a window open.
    EXPECT_EQ(again->count("code needed"), 0);
}

TEST(PairedNetworkTest, ThreeWrongCodesCloseTheWindow)
{
    Pair p;
    p.host->beginPairing();
    // The text is seven characters long, one more than the code the host shows, so no attempt can
    // succeed by chance.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.pairOnce("000000x", std::make_shared<Log>()),
                  "failed:" + std::to_string(int(PairedError::rejected)))
            << "attempt " << i + 1;
    EXPECT_TRUE(p.hostLog.waitFor("ended"));
    EXPECT_EQ(p.hostLog.count("paired:", true), 0);
    EXPECT_TRUE(p.hostStore->load().empty());
    EXPECT_TRUE(p.viewerStore->load().empty());
    // A fourth try shows that the window is closed and not just that the codes were wrong: it ends
    // without the viewer ever being asked for a code.
    auto late = std::make_shared<Log>();
    p.viewer->pair(
        p.endpoint(), [late] { late->add("code needed"); },
        [late](const PairedViewer::Outcome&) { late->add("over"); });
    EXPECT_TRUE(late->waitFor("over"));
    EXPECT_EQ(late->count("code needed"), 0);
}

TEST(PairedNetworkTest, ARetryHandledBeforeTheClosedRunItFollowsIsStillAnswered)
{
    PairedTiming timing = quick();
    // The retry connects first and then stays silent while the other run gets as far as its code,
    // so the handshake deadline has to outlast that whole stretch.
    timing.handshake = 5;
    Pair p(timing);
    p.host->beginPairing();
    // The retry's connection is accepted first, so its hello comes before the first run's close in a round that
    // holds both.
    auto retry = RawPeer::connect(p.port);
    // Waits up to a second (100 times 10 ms) for the host to count the retry's connection. Without
    // this the first run could be accepted ahead of it, and the order under test would be lost.
    for (int i = 0; i < 100 && p.host->connectionCount() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::optional<RawPeer> first = RawPeer::connect(p.port);
    const auto key = X25519PrivateKey::generate();
    // The same key and nonce go into the commitment in the hello and into the reveal below. The
    // host can check one against the other, so they have to match for the run to reach its code.
    const Bytes nonce(PairingProtocol::nonceLength, 5);
    first->sendFrame(
        PairedHello(PairedHello::Mode::pair, "viewer-id", "V", {}, PairingProtocol::commitment(key.publicKey(), nonce))
            .encoded());
    ASSERT_TRUE(first->readFrame());
    first->sendFrame(PairReveal{key.publicKey(), nonce}.encoded());
    ASSERT_TRUE(p.hostLog.waitFor("code:", true));
    // "code:none" also begins with "code:", so the prefix wait above would be met by a failed run
    // too. This tells the two apart.
    ASSERT_EQ(p.hostLog.count("code:none"), 0) << "the first run reached its code";

    // The close and the retry's hello are both made between hold and release, so that both are
    // waiting when the host goes on. Done without the hold, the host could deal with the close
    // alone first and the case would pass without testing anything.
    p.hold();
    first.reset();
    // These 32 bytes commit to no key, which does not matter here: the test ends at the host's
    // hello, before any reveal is due.
    retry.sendFrame(PairedHello(PairedHello::Mode::pair, "viewer-id", "V", {}, Bytes(32, 8)).encoded());
    p.release();
    const auto answer = retry.readFrame();
    ASSERT_TRUE(answer) << "the retry was refused as a second pairing";
    const auto hello = PairedHello::decode(*answer);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->mode, PairedHello::Mode::pair);
    EXPECT_EQ(p.hostLog.count("code:none"), 1) << "the closed run counts as a failure";
}

TEST(PairedNetworkTest, AnUnreadableStoreFailsAtOnceAndAHostUnderAnotherIdIsRefused)
{
    // Both calls throw, so the viewer can neither read its peers nor store a new one.
    struct Broken : PeerKeyStore {
        std::vector<PairedPeer> load() override { throw std::runtime_error("locked"); }
        void save(const std::vector<PairedPeer>&) override { throw std::runtime_error("locked"); }
    };
    Pair p;
    auto viewer = PairedViewer::make({"v", "V"}, std::make_shared<Broken>(), 1, quick());
    // Filled in by the callback and read straight after pair returns, with no wait and no lock.
    // That works only because this failure is reported on the calling thread, which is what the
    // next assertion checks.
    std::optional<PairedViewer::Outcome> outcome;
    auto attempt = viewer->pair(p.endpoint(), {}, [&](const PairedViewer::Outcome& o) { outcome = o; });
    ASSERT_TRUE(outcome) << "reported before pair returns";
    EXPECT_EQ(std::get<PairedError>(*outcome), PairedError::keychain);
    attempt->cancel();

    p.host->beginPairing();
    auto log = std::make_shared<Log>();
    // The last argument is the id the viewer expects. The host answers as "host-id", so the viewer
    // gives up before it asks for a code, although the window is open.
    p.viewer->pair(
        p.endpoint(), [log] { log->add("code needed"); },
        [log](const PairedViewer::Outcome& o) { log->add(std::holds_alternative<PairedError>(o) ? "failed" : "done"); },
        std::string("some-other-mac"));
    EXPECT_TRUE(log->waitFor("failed"));
    EXPECT_EQ(log->count("code needed"), 0);
}

TEST(PairedNetworkTest, ASessionConnectionReceivesSnapshotsAtOnceOnPushAndOnHeartbeat)
{
    PairedTiming timing = quick();
    timing.heartbeat = 1.5;
    Pair p(timing);
    const auto peer = pairedOnce(p);
    // Five more than a snapshot carries, so the first message shows the cut to 40.
    p.shared = 45;
    // Declared before the viewer made here, so that the viewer goes first and its callbacks never
    // write to a log that is gone.
    Log log;
    auto viewer = PairedViewer::make({"viewer-id", "Mac Viewer"}, p.viewerStore, 5, timing);
    auto h = viewer->connect(
        p.endpoint(), peer, [&](const PairedMessage& m) { log.add("snapshot:" + std::to_string(m.sessions.size())); },
        [&] { log.add("closed"); });
    ASSERT_TRUE(log.waitFor("snapshot:40")) << "45 sessions go out as the first 40";
    // Changing the number sends nothing by itself: the viewer hears of it with the next push or
    // heartbeat.
    p.shared = 3;
    p.host->push();
    ASSERT_TRUE(log.waitFor("snapshot:3"));
    EXPECT_TRUE(log.waitFor("snapshot:3", false, 2)) << "the heartbeat pushes again unasked";
    EXPECT_EQ(p.host->connectionCount(), 1);
    h->cancel();
    // Cancelling twice is allowed and must still give one close report.
    h->cancel();
    ASSERT_TRUE(log.waitFor("closed"));
    // Leaves time for a second, unwanted "closed" to turn up before the lines are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(log.count("closed"), 1);
}

/// A fake host that answers one session hello under the peer's key and then sends what the case asks.
void fakeHost(RawListener& listener, const PairedPeer& peer, const std::function<void(RawPeer&, SecureChannel&)>& then)
{
    auto conn = listener.accept();
    // A failed ASSERT leaves only this function. The calling test goes on to its own checks.
    ASSERT_TRUE(conn);
    const auto frame = conn->readFrame();
    ASSERT_TRUE(frame);
    const auto hello = PairedHello::decode(*frame);
    ASSERT_TRUE(hello);
    const Bytes nonce(16, 0x44);
    conn->sendFrame(PairedHello(PairedHello::Mode::session, peer.id, "fake", nonce).encoded());
    // The key is derived from the peer's stored key and both nonces, the host's first and the
    // viewer's second. Both ends have to use the same order and purpose, or neither can open what
    // the other seals.
    SecureChannel channel(PairingKeys::connectionKey(peer.key, nonce, hello->nonce, PairingKeys::sessionPurpose),
                          SecureChannel::Direction::ownerToViewer);
    const auto marker = conn->readFrame();
    ASSERT_TRUE(marker);
    // The viewer's marker opens only under the same connection key, so this shows that both ends
    // derived it alike before any snapshot is sent.
    EXPECT_EQ(channel.open(*marker), bytesOf("ready"));
    then(*conn, channel);
}

TEST(PairedNetworkTest, TheViewerClosesOnReplayedReorderedOrTamperedSnapshots)
{
    const PairedPeer peer{"host-id", "Host", Bytes(32, 9)};
    const Bytes snapshot = PairedMessage(sessions(2)).encoded();
    struct Case {
        const char* name;
        std::function<void(RawPeer&, SecureChannel&)> send;
    };
    // Each case puts one good snapshot on the wire first and then one the viewer has to refuse.
    // The expected result is therefore the same for all of them: one snapshot handed on, then the
    // close.
    const Case cases[] = {
        {"replayed",
         [&](RawPeer& c, SecureChannel& ch) {
             // Sealed once and sent twice, so the second frame is the same to the last byte and
             // differs only in having been seen before.
             const auto e = ch.seal(snapshot);
             c.sendFrame(e);
             c.sendFrame(e);
         }},
        {"reordered",
         [&](RawPeer& c, SecureChannel& ch) {
             const auto first = ch.seal(snapshot);
             const auto second = ch.seal(snapshot);
             // The later frame goes first and is accepted, although the one sealed before it has
             // not arrived. The older one is refused when it follows: a gap is allowed, a step
             // back is not.
             c.sendFrame(second);
             c.sendFrame(first);
         }},
        {"tampered",
         [&](RawPeer& c, SecureChannel& ch) {
             auto e = ch.seal(snapshot);
             c.sendFrame(ch.seal(snapshot));
             e[e.size() - 4] ^= 1;
             c.sendFrame(e);
         }},
        {"41 sessions",
         [&](RawPeer& c, SecureChannel& ch) {
             c.sendFrame(ch.seal(snapshot));
             // Sealed properly and in order, so the channel lets it through and the limit of 40
             // sessions in the message is what refuses it.
             c.sendFrame(ch.seal(PairedMessage(sessions(41)).encoded()));
         }},
        {"version 3",
         [&](RawPeer& c, SecureChannel& ch) {
             c.sendFrame(ch.seal(snapshot));
             PairedMessage m(sessions(1));
             // Set after construction, since the constructor fills in the current version.
             // Everything else in this message is valid.
             m.v = 3;
             c.sendFrame(ch.seal(m.encoded()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawListener listener;
        // Declared first: the viewer's queue ends with the viewer, before the log goes.
        Log log;
        auto viewer = PairedViewer::make({"viewer-id", "V"}, std::make_shared<MemoryPeerKeyStore>(), 10, quick());
        auto h = viewer->connect(
            {"127.0.0.1", listener.port(), 0}, peer,
            [&](const PairedMessage& m) { log.add("snapshot:" + std::to_string(m.sessions.size())); },
            [&] { log.add("closed"); });
        fakeHost(listener, peer, c.send);
        EXPECT_TRUE(log.waitFor("closed"));
        EXPECT_EQ(log.count("snapshot:", true), 1) << "only the first, good snapshot is handed on";
    }
}

TEST(PairedNetworkTest, TheViewerClosesAHostThatNeverAnswersOrAnswersWrongly)
{
    const PairedPeer peer{"host-id", "Host", Bytes(32, 9)};
    // Apart from the silent one, each answer is wrong in a single point: the id is not the peer's,
    // the mode is pair, or the nonce has 32 bytes where a session uses 16.
    const std::vector<std::pair<const char*, std::optional<PairedHello>>> answers = {
        {"silent", std::nullopt},
        {"other id", PairedHello(PairedHello::Mode::session, "intruder", "x", Bytes(16, 1))},
        {"pair mode", PairedHello(PairedHello::Mode::pair, "host-id", "x", Bytes(16, 1))},
        {"32-byte nonce", PairedHello(PairedHello::Mode::session, "host-id", "x", Bytes(32, 1))},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        RawListener listener;
        // Declared first: the viewer's queue ends with the viewer, before the log goes.
        Log log;
        auto viewer = PairedViewer::make({"viewer-id", "V"}, std::make_shared<MemoryPeerKeyStore>(), 0.3, quick());
        auto h = viewer->connect(
            {"127.0.0.1", listener.port(), 0}, peer, [&](const PairedMessage&) { log.add("snapshot"); },
            [&] { log.add("closed"); });
        auto conn = listener.accept();
        ASSERT_TRUE(conn);
        // Takes the viewer's own hello off the connection, so that a frame read further down could
        // only be the ready marker.
        ASSERT_TRUE(conn->readFrame());
        if (answer) conn->sendFrame(answer->encoded());
        EXPECT_TRUE(log.waitFor("closed"));
        EXPECT_FALSE(conn->readFrame(0.2)) << "no ready marker after a wrong hello";
    }
}

TEST(PairedNetworkTest, TheHostClosesBadHellosAndAnswersGoodOnes)
{
    Pair p;
    const std::string id64(64, 'a'), id65(65, 'a');
    // Both ids are stored with a key, so the 65-character one can be refused only for its length
    // and not as a stranger.
    p.hostStore->save({{id64, "sixty-four", Bytes(32, 1)}, {id65, "sixty-five", Bytes(32, 2)}});
    const auto hello = [](const std::string& id, std::size_t nonce, std::int64_t v = 2) {
        PairedHello h(PairedHello::Mode::session, id, "n", Bytes(nonce, 3));
        h.v = v;
        return h.encoded();
    };
    struct Case {
        const char* name;
        Bytes raw;
        bool answered;
    };
    // The first case is a bare length of 0x8001, or 32769, one past the cap of 32768. No body
    // follows, so the host has to refuse on the length alone. The last id is the longest one
    // allowed and is the one case that gets an answer.
    const Case cases[] = {
        {"length past the cap", {0, 0, 0x80, 0x01}, false},
        {"version 1", PairedWire::frame(hello(id64, 16, 1)), false},
        {"32-byte nonce", PairedWire::frame(hello(id64, 32)), false},
        {"65-character id", PairedWire::frame(hello(id65, 16)), false},
        {"unknown id", PairedWire::frame(hello("stranger", 16)), false},
        {"empty id", PairedWire::frame(hello("", 16)), false},
        {"no json", PairedWire::frame(bytesOf("{{{")), false},
        {"pairing without a window",
         PairedWire::frame(PairedHello(PairedHello::Mode::pair, "v", "n", {}, Bytes(32, 1)).encoded()), false},
        {"64-character id", PairedWire::frame(hello(id64, 16)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto raw = RawPeer::connect(p.port);
        raw.sendRaw(c.raw);
        if (c.answered) {
            const auto answer = raw.readFrame();
            ASSERT_TRUE(answer);
            const auto h = PairedHello::decode(*answer);
            ASSERT_TRUE(h);
            EXPECT_EQ(h->nonce.size(), 16u);
            EXPECT_EQ(h->id, "host-id");
            // A marker sealed under another key closes.
            SecureChannel wrong(Bytes(32, 0), SecureChannel::Direction::viewerToOwner);
            raw.sendFrame(wrong.seal(bytesOf("ready")));
        }
        // Tells whether the host sent anything before it closed. A refused hello gets a silent
        // close, with no reason given. In the answered case the answer has been read by now, so
        // nothing more may come either.
        bool sent = false;
        EXPECT_TRUE(raw.closedWithin(5, &sent));
        EXPECT_FALSE(sent);
    }
    // Silence is closed at the handshake deadline.
    auto silent = RawPeer::connect(p.port);
    EXPECT_TRUE(silent.closedWithin(5));
}

TEST(PairedNetworkTest, StopRacesPushesAndClosesWithoutHarm)
{
    for (int round = 0; round < 3; ++round) {
        Pair p;
        const auto peer = pairedOnce(p);
        std::atomic<int> closes = 0;
        std::vector<std::shared_ptr<PairedViewer::Handle>> handles;
        for (int i = 0; i < 4; ++i)
            handles.push_back(p.viewer->connect(
                p.endpoint(), peer, [](const PairedMessage&) {}, [&] { ++closes; }));
        std::atomic<bool> going = true;
        // Pushes without a pause until after stop has returned, so pushes meet a running, a
        // stopping and a stopped host.
        std::thread pusher([&] {
            while (going) p.host->push();
        });
        // Cancels from the viewers' side while the host stops, so both ends may close the same
        // connection at once.
        std::thread closer([&] {
            for (const auto& h : handles) h->cancel();
        });
        // Waits 0, 20 and 40 ms in the three rounds, so that stop falls at different points in the
        // life of the connections.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * round));
        p.host->stop();
        going = false;
        pusher.join();
        closer.join();
        // Allows up to two seconds (200 times 10 ms) for the reports. A missing report leaves the
        // number below 4, and one given twice can take it above.
        for (int i = 0; i < 200 && closes < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(closes, 4) << "every connection reported its close once";
        EXPECT_EQ(p.host->connectionCount(), 0);
    }
}

TEST(PairedNetworkTest, APeerOutsideTheLocalNetworkIsRefusedBeforeAByteIsRead)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs a network namespace of its own";
    // A child process takes on the new network namespace, so the test process keeps its own
    // network. No gtest result crosses back from the child: its exit status carries the outcome,
    // with 77 for a setup that is not possible here.
    const pid_t child = fork();
    if (child == 0) {
        // A private network namespace with a public address on loopback, so nothing leaves the machine.
        if (unshare(CLONE_NEWNET) != 0) _exit(77);
        if (std::system("ip link set lo up && ip addr add 198.51.100.7/32 dev lo") != 0) _exit(77);
        Pair p;
        // The peer is known and both hellos below are the same, so the source address is the only
        // difference between the connection that is refused and the one that is answered.
        p.hostStore->save({{"viewer", "v", Bytes(32, 1)}});
        int status = 0;
        {
            auto outside = RawPeer::connect(p.port, "127.0.0.1", "198.51.100.7");
            outside.sendFrame(PairedHello(PairedHello::Mode::session, "viewer", "n", Bytes(16, 1)).encoded());
            bool sent = false;
            // Bit 1 is for the outside peer and bit 2 for the inside one. A status of 3 means that
            // both checks failed, and the parent can report each by itself.
            if (!outside.closedWithin(0.4, &sent) || sent) status |= 1;
        }
        {
            auto inside = RawPeer::connect(p.port, "127.0.0.1", "127.0.0.1");
            inside.sendFrame(PairedHello(PairedHello::Mode::session, "viewer", "n", Bytes(16, 1)).encoded());
            if (!inside.readFrame()) status |= 2;
        }
        // Leaves at once without running the test program's own exit handlers, which belong to the
        // parent.
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status to read, so this comes before the bits are
    // looked at.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespace here";
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the outside peer was answered or kept";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the local peer got no answer";
}

}  // namespace
}  // namespace skerrow
