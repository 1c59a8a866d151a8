/*
 * Runs the sharing side: listens on TCP, takes local peers and leads each through its phases.
 * `accept` makes a `Peer`, whose frames `handle` passes on by phase: a session goes from `hello`
 * through `proof` to ready, a pairing from `hello` through `reveal` and `confirm` to done. Ready
 * peers get the sealed session list from `pushLocked`. Peers, pairing window and running pairing
 * are worked on in `m_queue`, so the public methods post or sync there. Closing a connection runs
 * `closed`, which erases its `Peer`: copy `conn` first and leave the `Peer` alone afterwards.
 */
#include "SkerrowKit/Paired/PairedHost.h"

#include "SkerrowKit/Paired/FramedConnection.h"
#include "SkerrowKit/Paired/LocalNetwork.h"
#include "SkerrowKit/Paired/PairConfirm.h"
#include "SkerrowKit/Paired/PairReveal.h"
#include "SkerrowKit/Paired/PairWrap.h"
#include "SkerrowKit/Paired/PairedAdvertiser.h"
#include "SkerrowKit/Paired/PairedMessage.h"
#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Paired/PairingKeys.h"
#include "SkerrowKit/Paired/PeerKeyStore.h"
#include "SkerrowKit/Paired/SerialQueue.h"
#include "SkerrowKit/Paired/WireError.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

namespace skerrow {
namespace {

Date systemNow()
{
    using namespace std::chrono;
    return Date{duration<double>(system_clock::now().time_since_epoch()).count()};
}

// Gives an empty text for any other address family, which `accept` refuses.
std::string addressText(const sockaddr_storage& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    }
    return text;
}

// Returns a non-blocking listening socket or throws `std::system_error`. With no address it tries
// IPv6 for both families, then IPv4 alone; a given address is tried in its own family only.
int listenOn(const std::string& bindAddress)
{
    const auto fail = [](int fd) {
        // Saved first, since `::close` may overwrite errno.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        throw std::system_error(error, std::generic_category(), "listener");
    };
    const int one = 1, zero = 0;
    // Room for every connection the host may keep, so that a viewer's is not dropped behind a burst of others.
    constexpr int backlog = static_cast<int>(HandshakeRoom::maxSilent + HandshakeRoom::maxSpoken) * 2;
    in_addr v4{};
    in6_addr v6{};
    const bool onlyV4 = !bindAddress.empty() && inet_pton(AF_INET, bindAddress.c_str(), &v4) == 1;
    if (!onlyV4) {
        if (!bindAddress.empty() && inet_pton(AF_INET6, bindAddress.c_str(), &v6) != 1) {
            // `inet_pton` returns 0 for malformed text without setting errno, so the reason is set
            // here for `fail` to report.
            errno = EINVAL;
            fail(-1);
        }
        const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd >= 0) {
            // With this off, the one socket takes IPv4 clients too; they appear as mapped
            // addresses such as ::ffff:192.168.1.5.
            setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            // The port stays 0, so the system picks a free one; `portOf` reads it back after the
            // bind.
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_addr = bindAddress.empty() ? in6addr_any : v6;
            if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, backlog) == 0) return fd;
            // A requested address must not fall through to IPv4 below, which would listen on every
            // interface instead.
            if (!bindAddress.empty()) fail(fd);
            ::close(fd);
        } else if (!bindAddress.empty()) {
            fail(fd);
        }
    }
    // No IPv6 on this machine: IPv4 alone.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) fail(fd);
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr = onlyV4 ? v4 : in_addr{htonl(INADDR_ANY)};
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0) fail(fd);
    return fd;
}

std::optional<std::uint16_t> portOf(int fd)
{
    sockaddr_storage a{};
    socklen_t length = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) return std::nullopt;
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6&>(a).sin6_port);
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in&>(a).sin_port);
    return std::nullopt;
}

}  // namespace

std::shared_ptr<PairedHost> PairedHost::make(DeviceIdentity identity, std::shared_ptr<PeerKeyStore> store,
                                             std::shared_ptr<PairedAdvertiser> advertiser, double confirmTimeout,
                                             Snapshot snapshot, PairedTiming timing, WallClock clock)
{
    return std::shared_ptr<PairedHost>(new PairedHost(std::move(identity), std::move(store), std::move(advertiser),
                                                      confirmTimeout, std::move(snapshot), timing, std::move(clock)));
}

PairedHost::PairedHost(DeviceIdentity identity, std::shared_ptr<PeerKeyStore> store,
                       std::shared_ptr<PairedAdvertiser> advertiser, double confirmTimeout, Snapshot snapshot,
                       PairedTiming timing, WallClock clock)
    : m_identity(std::move(identity)),
      m_store(std::move(store)),
      m_advertiser(std::move(advertiser)),
      m_confirmTimeout(confirmTimeout),
      m_snapshot(std::move(snapshot)),
      m_timing(timing),
      m_clock(clock ? std::move(clock) : WallClock(systemNow)),
      m_queue(SerialQueue::make("brimlet.paired.host"))
{
}

// `stop` sets `m_listener` to -1, so after it neither the withdrawal nor the close is repeated
// here.
PairedHost::~PairedHost()
{
    if (m_advertiser && m_listener >= 0) m_advertiser->withdraw();
    if (m_listener >= 0) ::close(m_listener);
    m_queue->shutdown();
}

// Binds and publishes on the caller's thread, so a failed bind throws from here before anything is
// advertised. Connections that come before the watch is set wait in the backlog. If the port
// cannot be read, nothing is published and `onReady` gets nothing.
void PairedHost::start(std::function<void(std::optional<std::uint16_t>)> onReady, const std::string& bindAddress)
{
    const int fd = listenOn(bindAddress);
    m_listener = fd;
    const auto port = portOf(fd);
    if (m_advertiser && port) m_advertiser->publish(m_identity, *port);
    // Queue callbacks hold the host weakly, so that a watch or timer does not keep a dropped host
    // alive.
    std::weak_ptr<PairedHost> weak = shared_from_this();
    m_queue->post([weak, fd, port, onReady = std::move(onReady)] {
        auto host = weak.lock();
        if (!host || host->m_stopped) return;
        host->m_queue->watch(fd, POLLIN, [weak, fd](short) {
            if (auto h = weak.lock()) h->acceptAll(fd);
        });
        host->scheduleHeartbeat();
        if (onReady) onReady(port);
    });
}

void PairedHost::scheduleHeartbeat()
{
    std::weak_ptr<PairedHost> weak = shared_from_this();
    m_timer = m_queue->schedule(m_timing.heartbeat, [weak] {
        auto host = weak.lock();
        if (!host || host->m_stopped) return;
        // The next beat is set before the push, so `m_timer` already names it if a callback run by
        // the push stops the host.
        host->scheduleHeartbeat();
        host->pushLocked();
    });
}

void PairedHost::stop()
{
    if (m_advertiser && m_listener >= 0) m_advertiser->withdraw();
    const int listener = m_listener;
    m_listener = -1;
    auto work = [this, listener] {
        m_stopped = true;
        m_queue->cancel(m_timer);
        if (m_deadlineAt) m_queue->cancel(m_deadlineTimer);
        m_deadlineAt.reset();
        if (listener >= 0) {
            m_queue->unwatch(listener);
            ::close(listener);
        }
        // Each close erases its entry from `m_peers` through `closed`, which would break a loop
        // over the map, so the connections are copied out first.
        std::vector<std::shared_ptr<FramedConnection>> open;
        for (const auto& [id, peer] : m_peers) open.push_back(peer->conn);
        for (const auto& conn : open) conn->close();
        m_peers.clear();
        m_window.reset();
        m_pairing.reset();
    };
    // Already on the queue, the work runs directly; waiting there for the queue would mean waiting
    // for itself.
    if (m_queue->isCurrent()) work();
    else m_queue->sync(work);
}

void PairedHost::acceptAll(int listener)
{
    // A few at a time: connections opened as fast as they are closed must leave the queue to the open ones.
    for (std::size_t taken = 0; taken < acceptsPerWake; ++taken) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&address), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        // Covers an empty backlog as well as a failed accept; both wait for the next wake.
        if (fd < 0) return;
        accept(fd, addressText(address));
    }
}

void PairedHost::accept(int fd, const std::string& address)
{
    // Refused before a byte is read: a peer outside the local network, or one when every place is taken.
    if (m_stopped || address.empty() || !LocalNetwork::isLocal(address)) {
        ::close(fd);
        return;
    }
    const std::string origin = LocalNetwork::origin(address);
    auto verdict = HandshakeRoom::arrive(openConnections(), origin);
    // With 64 silent connections the first verdict names one to close. If `catchUp` finds a hello
    // in one of them and it moves on, 63 remain, and the second verdict admits the newcomer with
    // nobody closed.
    if (verdict.closes) {
        // A viewer's hello may have come since its connection was taken: what the silent ones hold is read
        // first, so that only those still silent are weighed as such.
        std::vector<std::shared_ptr<FramedConnection>> silent;
        for (const auto& [id, peer] : m_peers)
            if (peer->phase == Phase::awaitHello) silent.push_back(peer->conn);
        for (const auto& conn : silent) conn->catchUp();
        verdict = HandshakeRoom::arrive(openConnections(), origin);
    }
    if (!follow(verdict, "conexão de " + address + " recusada: todos os lugares estão com computadores pareados")) {
        ::close(fd);
        return;
    }
    auto peer = std::make_unique<Peer>();
    peer->conn = FramedConnection::make(fd, *m_queue, false);
    peer->address = address;
    peer->origin = origin;
    peer->order = ++m_accepted;
    peer->since = std::chrono::steady_clock::now();
    // The id is the address of the `Peer`, which stays the same when the pointer moves into the
    // map. It can be reused once the peer is gone.
    const PeerID id = peer.get();
    std::weak_ptr<PairedHost> weak = shared_from_this();
    // The host owns the connection and the connection owns this callback, so a strong reference to
    // the host would be a cycle.
    peer->conn->onClose = [weak, id] {
        if (auto host = weak.lock()) host->closed(id);
    };
    peer->conn->onFrame = [weak, id](const Bytes& frame) {
        auto host = weak.lock();
        if (!host) return;
        const auto it = host->m_peers.find(id);
        if (it != host->m_peers.end()) host->handle(frame, *it->second);
    };
    auto conn = peer->conn;
    // The peer is in the map before the connection starts, because both callbacks look it up
    // there. `conn` is held apart, since the first frame may already close it and erase the peer.
    m_peers.emplace(id, std::move(peer));
    conn->start();
    armDeadlines();
    // A viewer sends its hello at once: taken now, it is no longer a silent connection a newer one may replace.
    conn->catchUp();
}

void PairedHost::closed(PeerID id)
{
    const auto it = m_peers.find(id);
    if (it == m_peers.end()) return;
    const Phase phase = it->second->phase;
    // Keep the peer alive until its close callback has returned.
    auto peer = std::move(it->second);
    m_peers.erase(it);
    // Also true when no peer is left.
    if (std::all_of(m_peers.begin(), m_peers.end(),
                    [](const auto& entry) { return stageOf(entry.second->phase) == HandshakeRoom::Stage::settled; })) {
        m_toldRefusal = false;
    }
    if (m_pairing == id) {
        m_pairing.reset();
        // Only a pairing that has shown its code counts a failure on closing, whatever closed it:
        // a wrong code, the timeout or the viewer leaving. `reveal` counts its own failures while
        // the phase is still `awaitReveal`, so none is counted twice.
        if (phase == Phase::awaitConfirm) recordPairingFailure();
    }
}

// The phase alone decides how a frame is read. A ready or done viewer has nothing more to say, so
// any further frame closes it.
void PairedHost::handle(const Bytes& frame, Peer& peer)
{
    switch (peer.phase) {
    case Phase::awaitHello: return hello(frame, peer);
    case Phase::awaitProof: return proof(frame, peer);
    case Phase::awaitReveal: return reveal(frame, peer);
    case Phase::awaitConfirm: return confirm(frame, peer);
    case Phase::ready:
    case Phase::done: return peer.conn->close();
    }
}

// A session hello must name a stored peer and is answered with a fresh nonce. A pairing hello
// needs an open window, no other pairing running and a 32-byte commitment, and is answered with a
// nonce and an ephemeral public key. Every refusal is a plain close that gives no reason.
void PairedHost::hello(const Bytes& frame, Peer& peer)
{
    auto conn = peer.conn;
    auto hello = PairedHello::decode(frame);
    if (!hello || hello->v != PairedWire::version || hello->id.empty() ||
        !TextUnits::hasAtMostCharacters(hello->id, 64))
        return conn->close();
    peer.hello = hello;
    if (hello->mode == PairedHello::Mode::session) {
        if (hello->nonce.size() != 16) return conn->close();
        std::vector<PairedPeer> stored;
        try {
            stored = m_store->load();
        } catch (...) {
            return conn->close();
        }
        const auto known = std::find_if(stored.begin(), stored.end(),
                                        [&](const PairedPeer& p) { return p.id == hello->id; });
        if (known == stored.end()) return conn->close();
        if (!mayGoOn(peer)) return conn->close();
        try {
            // The connection key comes from the stored key and both nonces, so a fresh nonce gives
            // each connection its own key.
            peer.hostNonce = PairedWire::randomBytes(16);
            const auto key = PairingKeys::connectionKey(known->key, peer.hostNonce, hello->nonce,
                                                        PairingKeys::sessionPurpose);
            peer.channel.emplace(key, SecureChannel::Direction::ownerToViewer);
        } catch (...) {
            return conn->close();
        }
        // Set before the send: a failed send closes at once and erases `peer`.
        peer.phase = Phase::awaitProof;
        conn->send(PairedHello(PairedHello::Mode::session, m_identity.id, m_identity.name, peer.hostNonce).encoded());
        return;
    }
    // The running pairing may have ended already, its close waiting behind this hello in the same round (the
    // viewer closes before it retries): take that close, and the failure it counts, first.
    if (m_pairing && *m_pairing != &peer) {
        const auto running = m_peers.find(*m_pairing);
        if (running != m_peers.end()) {
            auto runningConn = running->second->conn;
            runningConn->catchUp();
        }
    }
    // Checked after the catch-up above, which may have ended the running pairing and, by counting
    // its failure, the window too.
    if (!m_window || !m_window->isOpen(m_clock()) || m_pairing || !hello->commit || hello->commit->size() != 32)
        return conn->close();
    if (!mayGoOn(peer)) return conn->close();
    try {
        peer.ephemeral = X25519PrivateKey::generate();
        peer.hostNonce = PairedWire::randomBytes(PairingProtocol::nonceLength);
        peer.phase = Phase::awaitReveal;
        // Set before the send, so that `closed` finds it and frees the place if the send fails.
        m_pairing = &peer;
        conn->send(PairedHello(PairedHello::Mode::pair, m_identity.id, m_identity.name, peer.hostNonce, std::nullopt,
                               peer.ephemeral->publicKey())
                       .encoded());
    } catch (...) {
        conn->close();
    }
}

void PairedHost::proof(const Bytes& frame, Peer& peer)
{
    if (!peer.channel) return peer.conn->close();
    // Opened on a copy: whatever `open` changes in the channel is kept only once the marker has
    // matched.
    auto channel = *peer.channel;
    try {
        if (channel.open(frame) != bytesOf(readyMarker)) return peer.conn->close();
    } catch (...) {
        return peer.conn->close();
    }
    peer.channel = channel;
    peer.phase = Phase::ready;
    // Sends the list at once, to every ready peer and not just this one.
    pushLocked();
}

// Derives the pair key and the code from the viewer's revealed key and the transcript, then shows
// the code and waits for the confirmation. From the decoding on, each failure counts against the
// window.
void PairedHost::reveal(const Bytes& frame, Peer& peer)
{
    auto conn = peer.conn;
    if (!peer.hello || !peer.hello->commit || !peer.ephemeral) return conn->close();
    const auto reveal = PairReveal::decode(frame);
    const auto failed = [&] {
        // This may close the window and with it this very connection; the close that follows then
        // does nothing, because `conn` keeps the object alive and `close` may be repeated.
        recordPairingFailure();
        conn->close();
    };
    if (!reveal) return failed();
    PairingProtocol::Transcript t;
    t.viewerID = peer.hello->id;
    t.hostID = m_identity.id;
    t.commit = *peer.hello->commit;
    t.hostPub = peer.ephemeral->publicKey();
    t.hostNonce = peer.hostNonce;
    t.viewerPub = reveal->pub;
    t.viewerNonce = reveal->nonce;
    // The window may have run out since the hello. `recordPairingFailure` then finds it shut and
    // ends the pairing.
    if (!m_window || !m_window->isOpen(m_clock())) return failed();
    PairingProtocol::Derived derived;
    try {
        derived = PairingProtocol::derive(*peer.ephemeral, reveal->pub, t);
    } catch (...) {
        return failed();
    }
    // The private key has served its one derivation and is dropped before the wait for the user.
    peer.ephemeral.reset();
    peer.transcript = t;
    peer.pairKey = derived.key;
    peer.phase = Phase::awaitConfirm;
    if (onCode) onCode(derived.code);
    std::weak_ptr<PairedHost> weak = shared_from_this();
    const PeerID id = &peer;
    m_queue->schedule(m_confirmTimeout, [weak, id, conn = std::weak_ptr<FramedConnection>(conn)] {
        auto host = weak.lock();
        if (!host) return;
        const auto it = host->m_peers.find(id);
        // The timer is not cancelled, so it checks that it still concerns the same pairing. The
        // connection is compared too, because a later `Peer` may have been given the same address.
        if (it != host->m_peers.end() && it->second->conn == conn.lock() && it->second->phase == Phase::awaitConfirm)
            it->second->conn->close();
    });
}

// Checks the viewer's proof of the code, stores a new key and sends it wrapped. The closes before
// the phase becomes done count as a failure through `closed`, which limits the guesses at a code.
void PairedHost::confirm(const Bytes& frame, Peer& peer)
{
    auto conn = peer.conn;
    if (!peer.hello || !peer.transcript || peer.pairKey.empty()) return conn->close();
    const auto confirmation = PairConfirm::decode(frame);
    if (!confirmation) return conn->close();
    if (!PairingProtocol::checkConfirm(confirmation->mac, peer.pairKey, PairingProtocol::viewerConfirmLabel,
                                       *peer.transcript))
        return conn->close();
    if (!m_window || !m_window->isOpen(m_clock())) return conn->close();
    PairedPeer added;
    Bytes wrap, mac;
    try {
        added = PairedPeer{peer.hello->id, peer.hello->name, PairedWire::randomBytes(32)};
        // Wrapped before the store is changed, so a failed wrap leaves no new key behind.
        wrap = PairingProtocol::wrap(added.key, peer.pairKey, *peer.transcript);
        m_store->change([&](std::vector<PairedPeer>& stored) {
            // Pairing again with a known id replaces its key and name instead of adding a second
            // entry.
            std::erase_if(stored, [&](const PairedPeer& p) { return p.id == added.id; });
            stored.push_back(added);
        });
        mac = PairingProtocol::confirm(peer.pairKey, PairingProtocol::hostConfirmLabel, *peer.transcript);
    } catch (...) {
        // The store or the wrapping failed: no failure counted, the window and its code stay.
        peer.phase = Phase::done;
        return conn->close();
    }
    // Phase, pairing and window are settled before the send, which may close at once and erase
    // `peer`; `closed` then counts no failure. From here on only locals are used.
    peer.phase = Phase::done;
    m_pairing.reset();
    m_window.reset();
    conn->send(PairWrap{wrap, mac}.encoded(), true);
    if (onCode) onCode(std::nullopt);
    if (onPaired) onPaired(added);
    if (onPairingEnded) onPairingEnded();
}

// While the window stays open, only the shown code is cleared and the viewer may try again;
// otherwise the whole pairing ends. Without a window there is nothing to count.
void PairedHost::recordPairingFailure()
{
    if (!m_window) return;
    m_window->recordFailure();
    if (!m_window->isOpen(m_clock())) closeWindow();
    else if (onCode) onCode(std::nullopt);
}

void PairedHost::closePairingConnection()
{
    if (!m_pairing) return;
    const auto it = m_peers.find(*m_pairing);
    if (it != m_peers.end()) it->second->conn->close();
}

void PairedHost::closeWindow()
{
    // The window goes first: closing the connection may lead back through `closed` into
    // `recordPairingFailure`, which returns at once when there is none.
    m_window.reset();
    closePairingConnection();
    if (onCode) onCode(std::nullopt);
    if (onPairingEnded) onPairingEnded();
}

// Runs on the queue. It is also where an expired window is noticed when no viewer is active, at
// the latest on the next heartbeat.
void PairedHost::pushLocked()
{
    if (m_window && !m_window->isOpen(m_clock())) closeWindow();
    auto sessions = m_snapshot ? m_snapshot() : std::vector<RemoteSessionDTO>{};
    // A longer list keeps its first `maxSessions` entries.
    if (sessions.size() > PairedWire::maxSessions) sessions.resize(PairedWire::maxSessions);
    const Bytes json = PairedMessage(std::move(sessions)).encoded();
    // Sending may close a connection and so change the peers: go over the ready ones as they were.
    std::vector<std::pair<PeerID, std::shared_ptr<FramedConnection>>> ready;
    for (const auto& [id, peer] : m_peers)
        if (peer->phase == Phase::ready) ready.emplace_back(id, peer->conn);
    for (const auto& [id, conn] : ready) {
        const auto it = m_peers.find(id);
        // An earlier close in this loop may have removed this peer.
        if (it == m_peers.end() || it->second->conn != conn) continue;
        Peer& peer = *it->second;
        if (!peer.channel) {
            conn->close();
            continue;
        }
        Bytes envelope;
        try {
            // The message is encoded once but sealed for each peer, since each channel has its own
            // key.
            envelope = peer.channel->seal(json);
        } catch (...) {
            conn->close();
            continue;
        }
        conn->send(envelope);
    }
}

void PairedHost::beginPairing()
{
    m_queue->sync([this] {
        // The old window is dropped before its connection is closed, so the interrupted pairing
        // counts no failure and calls neither `onCode` nor `onPairingEnded`; the new window starts
        // fresh.
        m_window.reset();
        closePairingConnection();
        m_window.emplace(m_clock());
    });
}

// Ends pairing at the caller's wish, so the callbacks stay silent here too. On return the window
// is gone.
void PairedHost::endPairing()
{
    m_queue->sync([this] {
        m_window.reset();
        closePairingConnection();
    });
}

// Returns without waiting, and does nothing if the host is gone or stopped by the time the queue
// gets to it.
void PairedHost::push()
{
    m_queue->post([weak = weak_from_this()] {
        if (auto host = weak.lock(); host && !host->m_stopped) host->pushLocked();
    });
}

// Counts connections in every phase, the silent ones included.
int PairedHost::connectionCount()
{
    int count = 0;
    m_queue->sync([&] { count = static_cast<int>(m_peers.size()); });
    return count;
}

}  // namespace skerrow
