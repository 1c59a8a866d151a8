/*
 * Opens outgoing connections to hosts and drives two exchanges over them: a session that receives
 * sealed snapshots, and a pairing run that ends with a new key in the store. Both first build
 * their state and callbacks on the caller's thread, then post the start to the serial queue, where
 * frames, timers and submitted codes are handled one after another without locks. Callbacks refer
 * to their connection weakly and share one state object per exchange. The first frame from the
 * host is its hello, and the state it leaves behind decides how later frames are read.
 */
#include "SkerrowKit/Paired/PairedViewer.h"

#include "SkerrowKit/Paired/FramedConnection.h"
#include "SkerrowKit/Paired/PairConfirm.h"
#include "SkerrowKit/Paired/PairReveal.h"
#include "SkerrowKit/Paired/PairWrap.h"
#include "SkerrowKit/Paired/PairedHello.h"
#include "SkerrowKit/Paired/PairedHost.h"
#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Paired/PairingKeys.h"
#include "SkerrowKit/Paired/PairingProtocol.h"
#include "SkerrowKit/Paired/PeerKeyStore.h"
#include "SkerrowKit/Paired/SecureChannel.h"
#include "SkerrowKit/Paired/SerialQueue.h"
#include "SkerrowKit/Paired/X25519PrivateKey.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>

namespace skerrow {

void PairedViewer::Handle::cancel() { m_conn->closeOnQueue(); }

void PairedViewer::PairingAttempt::submit(const std::string& code)
{
    // The attempt is held weakly, so a code posted just before the last reference goes away is
    // dropped instead of prolonging the run.
    m_queue->post([weak = weak_from_this(), code] {
        auto a = weak.lock();
        if (!a) return;
        a->m_typed = code;
        if (a->m_onSubmit) {
            // The call goes through a copy because `finish` clears `m_onSubmit` while the function
            // is still running; without the copy it would destroy its own captures.
            auto run = a->m_onSubmit;
            run();
        }
    });
}

void PairedViewer::PairingAttempt::cancel()
{
    m_queue->post([weak = weak_from_this()] {
        if (auto a = weak.lock(); a && a->m_conn) a->m_conn->close();
    });
}

std::shared_ptr<PairedViewer> PairedViewer::make(DeviceIdentity identity, std::shared_ptr<PeerKeyStore> store,
                                                 double idleTimeout, PairedTiming timing)
{
    // The constructor is private, which rules out `std::make_shared`; the object must still be
    // owned by a shared pointer, since `pair` calls `shared_from_this`.
    return std::shared_ptr<PairedViewer>(new PairedViewer(std::move(identity), std::move(store), idleTimeout, timing));
}

PairedViewer::PairedViewer(DeviceIdentity identity, std::shared_ptr<PeerKeyStore> store, double idleTimeout,
                           PairedTiming timing)
    : m_identity(std::move(identity)),
      m_store(std::move(store)),
      m_idleTimeout(idleTimeout),
      m_timing(timing),
      m_queue(SerialQueue::make("brimlet.paired.viewer"))
{
}

PairedViewer::~PairedViewer() { m_queue->shutdown(); }

std::shared_ptr<FramedConnection> PairedViewer::open(const PairedEndpoint& endpoint)
{
    sockaddr_storage address{};
    socklen_t length = 0;
    auto& v4 = reinterpret_cast<sockaddr_in&>(address);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
    // `inet_pton` does not take a zone suffix, so `fe80::1%eth0` is cut to `fe80::1`; for IPv6 the
    // interface comes from `interfaceIndex` instead.
    const std::string host = endpoint.address.substr(0, endpoint.address.find('%'));
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(endpoint.port);
        length = sizeof v4;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(endpoint.port);
        v6.sin6_scope_id = endpoint.interfaceIndex;
        length = sizeof v6;
    }
    // A length of 0 means the text was neither an IPv4 nor an IPv6 address. No name lookup is
    // tried; such an endpoint takes the failure path below.
    int fd = ::socket(length ? address.ss_family : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bool failed = fd < 0 || length == 0 || endpoint.port == 0;
    // On a non-blocking socket EINPROGRESS means that the connect is under way, so it does not
    // count as a failure.
    if (!failed && ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 && errno != EINPROGRESS)
        failed = true;
    // Without a socket, /dev/null supplies a descriptor, so the caller gets a connection object in
    // this case too and failure is told through `onClose` rather than by a null return.
    if (fd < 0) fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    auto conn = FramedConnection::make(fd, *m_queue, true);
    // A connection that cannot even begin closes as soon as it is started.
    if (failed) conn->closeOnQueue();
    return conn;
}

namespace {

// The state of one session connection. An empty `channel` means the host's hello is still awaited.
struct Session {
    Bytes nonce;
    std::optional<SecureChannel> channel;
    SerialQueue::Clock::time_point lastSnapshot;
    SerialQueue::TimerID idleTimer = 0;
    std::function<void()> idleCheck;
};

}  // namespace

// Once connected, the viewer sends a hello with its nonce and the host answers with its own. Both
// nonces and the stored key give the channel, the viewer sends the sealed ready marker, and from
// then on each frame must open as a snapshot. A frame that fails a check closes the connection.
std::shared_ptr<PairedViewer::Handle> PairedViewer::connect(const PairedEndpoint& endpoint, const PairedPeer& peer,
                                                            std::function<void(const PairedMessage&)> onSnapshot,
                                                            std::function<void()> onClose)
{
    auto conn = open(endpoint);
    auto state = std::make_shared<Session>();
    try {
        state->nonce = PairedWire::randomBytes(16);
    } catch (...) {
        conn->closeOnQueue();
    }
    state->lastSnapshot = SerialQueue::Clock::now();
    // Five checks fall into one idle timeout: with 30 seconds a check runs every 6, so a silent
    // connection closes after roughly 30 to 36 seconds. The floor of 0.05 keeps a tiny timeout
    // from making the timer spin.
    const double every = std::max(m_idleTimeout / 5, 0.05);
    const double idle = m_idleTimeout;
    std::weak_ptr<FramedConnection> weakConn = conn;
    std::weak_ptr<Session> weakState = state;
    auto queue = m_queue;
    // The function is stored in the very state it works on, so it holds that state weakly; a
    // strong reference would be a cycle that keeps both alive.
    state->idleCheck = [weakConn, weakState, queue, every, idle] {
        auto s = weakState.lock();
        auto c = weakConn.lock();
        if (!s || !c || c->closed()) return;
        if (std::chrono::duration<double>(SerialQueue::Clock::now() - s->lastSnapshot).count() > idle)
            return c->close();
        s->idleTimer = queue->schedule(every, s->idleCheck);
    };
    // Clearing `idleCheck` also stops a start of the timer that is still waiting in the queue,
    // since that step tests it first.
    conn->onClose = [state, queue, onClose = std::move(onClose)] {
        queue->cancel(state->idleTimer);
        state->idleCheck = nullptr;
        if (onClose) onClose();
    };
    conn->onFrame = [weakConn, state, peer, onSnapshot = std::move(onSnapshot)](const Bytes& frame) {
        auto c = weakConn.lock();
        if (!c) return;
        if (!state->channel) {
            // The peer's id must be the one this key was stored for, so another paired host
            // answering at the address is refused.
            const auto hello = PairedHello::decode(frame);
            if (!hello || hello->v != PairedWire::version || hello->mode != PairedHello::Mode::session ||
                hello->id != peer.id || hello->nonce.size() != 16)
                return c->close();
            try {
                SecureChannel channel(
                    PairingKeys::connectionKey(peer.key, hello->nonce, state->nonce, PairingKeys::sessionPurpose),
                    SecureChannel::Direction::viewerToOwner);
                const auto marker = channel.seal(bytesOf(PairedHost::readyMarker));
                // The channel is copied after sealing, so the stored one carries the advanced send
                // counter and the marker's number is not used again. If sealing throws, no channel
                // is stored.
                state->channel = channel;
                c->send(marker);
            } catch (...) {
                c->close();
            }
            return;
        }
        std::optional<PairedMessage> message;
        try {
            message = PairedMessage::decode(state->channel->open(frame));
        } catch (...) {
            return c->close();
        }
        if (!message || message->v != PairedWire::version || message->sessions.size() > PairedWire::maxSessions)
            return c->close();
        // The idle clock restarts here, after all checks, and not for the hello: a host that
        // completes the handshake but sends no snapshot still times out.
        state->lastSnapshot = SerialQueue::Clock::now();
        if (onSnapshot) onSnapshot(*message);
    };
    const auto identity = m_identity;
    const auto nonce = state->nonce;
    // The first check is scheduled from the queue, where `onClose` also runs, so the two cannot
    // touch `idleTimer` at the same time.
    m_queue->post([weakState, queue, every] {
        if (auto s = weakState.lock(); s && s->idleCheck) s->idleTimer = queue->schedule(every, s->idleCheck);
    });
    // The posted task owns the connection until `start` has been called; the callback given to
    // `start` holds it weakly, so the connection does not own itself.
    m_queue->post([conn, identity, nonce, timeout = m_timing.connectTimeout] {
        std::weak_ptr<FramedConnection> weak = conn;
        conn->start(
            [weak, identity, nonce] {
                if (auto c = weak.lock())
                    c->send(PairedHello(PairedHello::Mode::session, identity.id, identity.name, nonce).encoded());
            },
            timeout);
    });
    return std::make_shared<Handle>(conn);
}

namespace {

// The state of one pairing run, shared by its callbacks. `hostHello`, `derived` and `transcript`
// are filled together by the first accepted frame; `confirmationSent` then opens the way for the
// host's wrapped key.
struct Run {
    std::optional<X25519PrivateKey> key;
    Bytes pub;
    Bytes nonce;
    Bytes commit;
    std::optional<PairedHello> hostHello;
    std::optional<PairingProtocol::Transcript> transcript;
    std::optional<PairingProtocol::Derived> derived;
    bool confirmationSent = false;
    bool finished = false;
    std::function<void(const PairedViewer::Outcome&)> completion;
};

}  // namespace

// The viewer's hello carries a commitment, the host's hello brings its key and nonce, and the
// reveal follows. A matching code sends the viewer's confirmation; the host replies with its own
// and the wrapped long-term key, which is stored before success is reported.
std::shared_ptr<PairedViewer::PairingAttempt> PairedViewer::pair(const PairedEndpoint& endpoint,
                                                                 std::function<void()> onCodeNeeded,
                                                                 std::function<void(const Outcome&)> completion,
                                                                 std::optional<std::string> expectedHostID)
{
    auto attempt = std::shared_ptr<PairingAttempt>(new PairingAttempt(m_queue));
    try {
        // Loading first finds an unreadable store before a connection is opened. The attempt
        // returned then has no connection and no submit function, so `submit` and `cancel` on it
        // have no effect.
        m_store->load();
    } catch (...) {
        if (completion) completion(PairedError::keychain);
        return attempt;
    }
    auto run = std::make_shared<Run>();
    run->completion = std::move(completion);
    auto conn = open(endpoint);
    attempt->m_conn = conn;
    try {
        run->key = X25519PrivateKey::generate();
        run->pub = run->key->publicKey();
        run->nonce = PairedWire::randomBytes(PairingProtocol::nonceLength);
        // The hash is sent before the host's values are known and the key and nonce after them, so
        // the viewer is bound to its choice while the host has to choose without seeing it.
        run->commit = PairingProtocol::commitment(run->pub, run->nonce);
    } catch (...) {
        conn->closeOnQueue();
    }
    std::weak_ptr<PairingAttempt> weakAttempt = attempt;
    std::weak_ptr<FramedConnection> weakConn = conn;
    // The run's state holds the attempt's fields alive through the callbacks below; `finish` ends them. The
    // connection closes before the outcome is told, so a retry made on hearing it reaches the host after the
    // close that counts this run.
    auto finish = [run, weakAttempt, weakConn](const Outcome& outcome) {
        if (run->finished) return;
        // The flag is set before the connection closes, because `onClose` calls `finish` again
        // with `rejected`; the first outcome stands.
        run->finished = true;
        if (auto a = weakAttempt.lock()) a->m_onSubmit = nullptr;
        auto done = std::move(run->completion);
        run->completion = nullptr;
        if (auto c = weakConn.lock()) c->close();
        if (done) done(outcome);
    };
    // Closing before another outcome counts as a rejection, which also covers `cancel`, a failed
    // connect and a failure to generate the keys.
    conn->onClose = [finish] { finish(PairedError::rejected); };
    attempt->m_onSubmit = [run, weakConn, weakAttempt, finish, identity = m_identity] {
        auto c = weakConn.lock();
        auto a = weakAttempt.lock();
        if (!c || !a) return;
        // A code typed before the host's hello stays in `m_typed`, and the frame handler runs this
        // function again once the code is derived. After the confirmation has gone out, further
        // codes are ignored.
        if (run->confirmationSent || !a->m_typed || !run->derived || !run->transcript) return;
        // The typed code is compared on this side and is not sent. A mismatch ends the run, so
        // another try needs a new attempt with fresh keys.
        if (PairingProtocol::codesMatch(*a->m_typed, run->derived->code)) {
            try {
                const auto mac = PairingProtocol::confirm(run->derived->key, PairingProtocol::viewerConfirmLabel,
                                                          *run->transcript);
                run->confirmationSent = true;
                c->send(PairConfirm{mac}.encoded());
                return;
            } catch (...) {
            }
        }
        finish(PairedError::rejected);
    };
    std::weak_ptr<PairedViewer> weakViewer = shared_from_this();
    conn->onFrame = [run, weakConn, weakAttempt, weakViewer, finish, onCodeNeeded, expectedHostID,
                     identity = m_identity](const Bytes& frame) {
        auto c = weakConn.lock();
        auto viewer = weakViewer.lock();
        if (!c || !viewer) return;
        const auto reject = [&] { finish(PairedError::rejected); };
        if (!run->hostHello) {
            auto hello = PairedHello::decode(frame);
            // The id must be present and of bounded length because it becomes the key for
            // replacing stored peers; `expectedHostID` narrows it to one host.
            if (!hello || hello->v != PairedWire::version || hello->mode != PairedHello::Mode::pair ||
                hello->id.empty() || !hello->pub || !TextUnits::hasAtMostCharacters(hello->id, 64) ||
                (expectedHostID && hello->id != *expectedHostID) || !run->key)
                return reject();
            PairingProtocol::Transcript t{identity.id,  hello->id, run->commit, *hello->pub,
                                          hello->nonce, run->pub,  run->nonce};
            try {
                run->derived = PairingProtocol::derive(*run->key, *hello->pub, t);
            } catch (...) {
                return reject();
            }
            run->transcript = t;
            run->hostHello = std::move(hello);
            // The reveal goes out after the host's key and nonce are fixed in the transcript, as
            // the commitment requires.
            c->send(PairReveal{run->pub, run->nonce}.encoded());
            if (onCodeNeeded) onCodeNeeded();
            if (auto a = weakAttempt.lock(); a && a->m_onSubmit) {
                auto submit = a->m_onSubmit;
                submit();
            }
            return;
        }
        // A second frame that arrives before the user's code was confirmed ends the run, so no key
        // is accepted without that step.
        if (!run->confirmationSent || !run->derived || !run->transcript) return reject();
        const auto wrap = PairWrap::decode(frame);
        if (!wrap) return reject();
        // The host's label differs from the viewer's, so sending the viewer's own confirmation
        // back does not pass.
        if (!PairingProtocol::checkConfirm(wrap->mac, run->derived->key, PairingProtocol::hostConfirmLabel,
                                           *run->transcript))
            return reject();
        Bytes key;
        try {
            key = PairingProtocol::unwrap(wrap->wrap, run->derived->key, *run->transcript);
        } catch (...) {
            return reject();
        }
        // `decodeList` refuses a list holding a key of another length, so storing one would make
        // all the stored peers unreadable.
        if (key.size() != PairedPeer::keyLength) return reject();
        PairedPeer added{run->hostHello->id, run->hostHello->name, key};
        try {
            viewer->m_store->change([&](std::vector<PairedPeer>& stored) {
                // Pairing again with a known host replaces its entry and moves it to the end, so
                // an id is not stored twice.
                std::erase_if(stored, [&](const PairedPeer& p) { return p.id == added.id; });
                stored.push_back(added);
            });
        } catch (...) {
            return reject();
        }
        finish(added);
    };
    const Bytes commit = run->commit;
    m_queue->post([conn, identity = m_identity, commit, timeout = m_timing.connectTimeout] {
        std::weak_ptr<FramedConnection> weak = conn;
        conn->start(
            [weak, identity, commit] {
                if (auto c = weak.lock())
                    c->send(PairedHello(PairedHello::Mode::pair, identity.id, identity.name, {}, commit).encoded());
            },
            timeout);
    });
    // The deadline covers the whole run, including the time the user takes to type. If the run has
    // already ended, `finish` returns at once.
    m_queue->schedule(m_timing.pairingDeadline, [finish] { finish(PairedError::timeout); });
    return attempt;
}

}  // namespace skerrow
