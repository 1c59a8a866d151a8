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

using test::RawListener;
using test::RawPeer;

/// What the callbacks reported, in order, from whichever thread.
class Log {
public:
    void add(std::string line)
    {
        std::lock_guard lock(m_lock);
        m_lines.push_back(std::move(line));
        m_changed.notify_all();
    }
    /// Waits until a line equal to `line` (or starting with it) has come; false after five seconds.
    bool waitFor(const std::string& line, bool prefix = false, int count = 1)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return countLocked(line, prefix) >= count; });
    }
    /// Waits until `done` holds for the lines so far; false after five seconds.
    bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& done)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return done(m_lines); });
    }
    /// Waits for a line that starts with either prefix.
    bool waitForEither(const std::string& a, const std::string& b)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return countLocked(a, true) + countLocked(b, true) > 0; });
    }
    int count(const std::string& line, bool prefix = false)
    {
        std::lock_guard lock(m_lock);
        return countLocked(line, prefix);
    }
    std::vector<std::string> lines()
    {
        std::lock_guard lock(m_lock);
        return m_lines;
    }
    /// The text after the last line that starts with `prefix`.
    std::string last(const std::string& prefix)
    {
        std::lock_guard lock(m_lock);
        for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
            if (it->starts_with(prefix)) return it->substr(prefix.size());
        return {};
    }

private:
    int countLocked(const std::string& line, bool prefix)
    {
        int n = 0;
        for (const auto& l : m_lines) n += prefix ? l.starts_with(line) : l == line;
        return n;
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

PairedTiming quick()
{
    PairedTiming t;
    t.heartbeat = 60;
    t.handshake = 0.5;
    t.pairingDeadline = 20;
    t.connectTimeout = 5;
    return t;
}

std::vector<RemoteSessionDTO> sessions(int n)
{
    std::vector<RemoteSessionDTO> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back("000000000000" + std::to_string(1000 + i), "proj", 1, "Claude Code", 3);
    return out;
}

struct Pair {
    std::shared_ptr<MemoryPeerKeyStore> hostStore = std::make_shared<MemoryPeerKeyStore>();
    std::shared_ptr<MemoryPeerKeyStore> viewerStore = std::make_shared<MemoryPeerKeyStore>();
    std::atomic<int> shared{2};
    Log hostLog;
    // `hold` keeps the host's queue in its next snapshot until `release`, so that events pile up for one round.
    std::mutex holdLock;
    std::condition_variable holdChanged;
    bool holding = false;
    bool held = false;
    std::shared_ptr<PairedHost> host;
    std::shared_ptr<PairedViewer> viewer;
    std::uint16_t port = 0;

    explicit Pair(PairedTiming timing = quick(), double confirmTimeout = 10)
    {
        host = PairedHost::make(
            {"host-id", "Mac Host"}, hostStore, nullptr, confirmTimeout,
            [this] {
                std::unique_lock lock(holdLock);
                if (holding) {
                    held = true;
                    holdChanged.notify_all();
                    holdChanged.wait(lock, [this] { return !holding; });
                }
                return sessions(shared.load());
            },
            timing);
        host->onCode = [this](const std::optional<std::string>& code) { hostLog.add("code:" + code.value_or("none")); };
        host->onPaired = [this](const PairedPeer& p) { hostLog.add("paired:" + p.id); };
        host->onPairingEnded = [this] { hostLog.add("ended"); };
        std::promise<std::optional<std::uint16_t>> ready;
        host->start([&](std::optional<std::uint16_t> p) { ready.set_value(p); });
        port = ready.get_future().get().value_or(0);
        viewer = PairedViewer::make({"viewer-id", "Mac Viewer"}, viewerStore, 0.5, timing);
    }
    ~Pair()
    {
        release();
        host->stop();
    }
    void hold()
    {
        {
            std::lock_guard lock(holdLock);
            holding = true;
        }
        host->push();
        std::unique_lock lock(holdLock);
        holdChanged.wait(lock, [this] { return held; });
    }
    void release()
    {
        std::lock_guard lock(holdLock);
        holding = held = false;
        holdChanged.notify_all();
    }
    PairedEndpoint endpoint() const { return {"127.0.0.1", port, 0}; }

    /// One pairing run that types `typed` once the host shows its code ("" types the right code). The viewer's
    /// callbacks hold the log, which may outlive the call.
    std::string pairOnce(const std::string& typed, const std::shared_ptr<Log>& viewerLog)
    {
        // Counts shown codes only: the last run's "code:none" may come after this run has begun.
        const auto shown = [](const std::vector<std::string>& lines) {
            return std::count_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.starts_with("code:") && l != "code:none"; });
        };
        const auto shownBefore = shown(hostLog.lines());
        auto attempt = viewer->pair(
            endpoint(), [viewerLog] { viewerLog->add("code needed"); },
            [viewerLog](const PairedViewer::Outcome& o) {
                if (std::holds_alternative<PairedPeer>(o)) viewerLog->add("done:" + std::get<PairedPeer>(o).id);
                else viewerLog->add("failed:" + std::to_string(int(std::get<PairedError>(o))));
            });
        const auto outcome = [&]() -> std::string {
            if (!viewerLog->waitFor("code needed") ||
                !hostLog.waitUntil([&](const auto& lines) { return shown(lines) > shownBefore; }))
                return "no code";
            const auto code = hostLog.last("code:");
            attempt->submit(typed.empty() ? code.substr(0, 3) + " " + code.substr(3) : typed);
            if (!viewerLog->waitForEither("done:", "failed:")) return "no outcome";
            return viewerLog->lines().back();
        }();
        // A run that went wrong does not carry on into the next one.
        attempt->cancel();
        return outcome;
    }
};

TEST(PairedNetworkTest, PairingByTheShownCodeStoresTheSameKeyOnBothSides)
{
    Pair p;
    p.host->beginPairing();
    EXPECT_EQ(p.pairOnce("", std::make_shared<Log>()), "done:host-id");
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
    EXPECT_EQ(again->count("code needed"), 0);
}

TEST(PairedNetworkTest, ThreeWrongCodesCloseTheWindow)
{
    Pair p;
    p.host->beginPairing();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.pairOnce("000000x", std::make_shared<Log>()),
                  "failed:" + std::to_string(int(PairedError::rejected)))
            << "attempt " << i + 1;
    EXPECT_TRUE(p.hostLog.waitFor("ended"));
    EXPECT_EQ(p.hostLog.count("paired:", true), 0);
    EXPECT_TRUE(p.hostStore->load().empty());
    EXPECT_TRUE(p.viewerStore->load().empty());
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
    timing.handshake = 5;
    Pair p(timing);
    p.host->beginPairing();
    // The retry's connection is accepted first, so its hello comes before the first run's close in a round that
    // holds both.
    auto retry = RawPeer::connect(p.port);
    for (int i = 0; i < 100 && p.host->connectionCount() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::optional<RawPeer> first = RawPeer::connect(p.port);
    const auto key = X25519PrivateKey::generate();
    const Bytes nonce(PairingProtocol::nonceLength, 5);
    first->sendFrame(
        PairedHello(PairedHello::Mode::pair, "viewer-id", "V", {}, PairingProtocol::commitment(key.publicKey(), nonce))
            .encoded());
    ASSERT_TRUE(first->readFrame());
    first->sendFrame(PairReveal{key.publicKey(), nonce}.encoded());
    ASSERT_TRUE(p.hostLog.waitFor("code:", true));
    ASSERT_EQ(p.hostLog.count("code:none"), 0) << "the first run reached its code";

    p.hold();
    first.reset();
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
    struct Broken : PeerKeyStore {
        std::vector<PairedPeer> load() override { throw std::runtime_error("locked"); }
        void save(const std::vector<PairedPeer>&) override { throw std::runtime_error("locked"); }
    };
    Pair p;
    auto viewer = PairedViewer::make({"v", "V"}, std::make_shared<Broken>(), 1, quick());
    std::optional<PairedViewer::Outcome> outcome;
    auto attempt = viewer->pair(p.endpoint(), {}, [&](const PairedViewer::Outcome& o) { outcome = o; });
    ASSERT_TRUE(outcome) << "reported before pair returns";
    EXPECT_EQ(std::get<PairedError>(*outcome), PairedError::keychain);
    attempt->cancel();

    p.host->beginPairing();
    auto log = std::make_shared<Log>();
    p.viewer->pair(
        p.endpoint(), [log] { log->add("code needed"); },
        [log](const PairedViewer::Outcome& o) { log->add(std::holds_alternative<PairedError>(o) ? "failed" : "done"); },
        std::string("some-other-mac"));
    EXPECT_TRUE(log->waitFor("failed"));
    EXPECT_EQ(log->count("code needed"), 0);
}

PairedPeer pairedOnce(Pair& p)
{
    p.host->beginPairing();
    EXPECT_EQ(p.pairOnce("", std::make_shared<Log>()), "done:host-id");
    return p.viewerStore->load().at(0);
}

TEST(PairedNetworkTest, ASessionConnectionReceivesSnapshotsAtOnceOnPushAndOnHeartbeat)
{
    PairedTiming timing = quick();
    timing.heartbeat = 1.5;
    Pair p(timing);
    const auto peer = pairedOnce(p);
    p.shared = 45;
    Log log;
    auto viewer = PairedViewer::make({"viewer-id", "Mac Viewer"}, p.viewerStore, 5, timing);
    auto h = viewer->connect(
        p.endpoint(), peer, [&](const PairedMessage& m) { log.add("snapshot:" + std::to_string(m.sessions.size())); },
        [&] { log.add("closed"); });
    ASSERT_TRUE(log.waitFor("snapshot:40")) << "45 sessions go out as the first 40";
    p.shared = 3;
    p.host->push();
    ASSERT_TRUE(log.waitFor("snapshot:3"));
    EXPECT_TRUE(log.waitFor("snapshot:3", false, 2)) << "the heartbeat pushes again unasked";
    EXPECT_EQ(p.host->connectionCount(), 1);
    h->cancel();
    h->cancel();
    ASSERT_TRUE(log.waitFor("closed"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(log.count("closed"), 1);
}

/// A fake host that answers one session hello under the peer's key and then sends what the case asks.
void fakeHost(RawListener& listener, const PairedPeer& peer, const std::function<void(RawPeer&, SecureChannel&)>& then)
{
    auto conn = listener.accept();
    ASSERT_TRUE(conn);
    const auto frame = conn->readFrame();
    ASSERT_TRUE(frame);
    const auto hello = PairedHello::decode(*frame);
    ASSERT_TRUE(hello);
    const Bytes nonce(16, 0x44);
    conn->sendFrame(PairedHello(PairedHello::Mode::session, peer.id, "fake", nonce).encoded());
    SecureChannel channel(PairingKeys::connectionKey(peer.key, nonce, hello->nonce, PairingKeys::sessionPurpose),
                          SecureChannel::Direction::ownerToViewer);
    const auto marker = conn->readFrame();
    ASSERT_TRUE(marker);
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
    const Case cases[] = {
        {"replayed",
         [&](RawPeer& c, SecureChannel& ch) {
             const auto e = ch.seal(snapshot);
             c.sendFrame(e);
             c.sendFrame(e);
         }},
        {"reordered",
         [&](RawPeer& c, SecureChannel& ch) {
             const auto first = ch.seal(snapshot);
             const auto second = ch.seal(snapshot);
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
             c.sendFrame(ch.seal(PairedMessage(sessions(41)).encoded()));
         }},
        {"version 3",
         [&](RawPeer& c, SecureChannel& ch) {
             c.sendFrame(ch.seal(snapshot));
             PairedMessage m(sessions(1));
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
        std::thread pusher([&] {
            while (going) p.host->push();
        });
        std::thread closer([&] {
            for (const auto& h : handles) h->cancel();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * round));
        p.host->stop();
        going = false;
        pusher.join();
        closer.join();
        for (int i = 0; i < 200 && closes < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(closes, 4) << "every connection reported its close once";
        EXPECT_EQ(p.host->connectionCount(), 0);
    }
}

TEST(PairedNetworkTest, ANinthConnectionIsRefused)
{
    Pair p;
    std::vector<RawPeer> open;
    for (int i = 0; i < PairedHost::maxConnections; ++i) open.push_back(RawPeer::connect(p.port));
    for (int i = 0; i < 100 && p.host->connectionCount() < PairedHost::maxConnections; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(p.host->connectionCount(), PairedHost::maxConnections);
    auto ninth = RawPeer::connect(p.port);
    EXPECT_TRUE(ninth.closedWithin(0.4)) << "closed well before the handshake deadline would";
    EXPECT_EQ(p.host->connectionCount(), PairedHost::maxConnections);
}

TEST(PairedNetworkTest, APeerOutsideTheLocalNetworkIsRefusedBeforeAByteIsRead)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs a network namespace of its own";
    const pid_t child = fork();
    if (child == 0) {
        // A private network namespace with a public address on loopback, so nothing leaves the machine.
        if (unshare(CLONE_NEWNET) != 0) _exit(77);
        if (std::system("ip link set lo up && ip addr add 198.51.100.7/32 dev lo") != 0) _exit(77);
        Pair p;
        p.hostStore->save({{"viewer", "v", Bytes(32, 1)}});
        int status = 0;
        {
            auto outside = RawPeer::connect(p.port, "127.0.0.1", "198.51.100.7");
            outside.sendFrame(PairedHello(PairedHello::Mode::session, "viewer", "n", Bytes(16, 1)).encoded());
            bool sent = false;
            if (!outside.closedWithin(0.4, &sent) || sent) status |= 1;
        }
        {
            auto inside = RawPeer::connect(p.port, "127.0.0.1", "127.0.0.1");
            inside.sendFrame(PairedHello(PairedHello::Mode::session, "viewer", "n", Bytes(16, 1)).encoded());
            if (!inside.readFrame()) status |= 2;
        }
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespace here";
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the outside peer was answered or kept";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the local peer got no answer";
}

}  // namespace
}  // namespace skerrow
