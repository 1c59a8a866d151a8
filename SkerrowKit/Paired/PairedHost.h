#pragma once

#include "SkerrowKit/Paired/Bytes.h"
#include "SkerrowKit/Paired/DeviceIdentity.h"
#include "SkerrowKit/Paired/HandshakeRoom.h"
#include "SkerrowKit/Paired/PairedHello.h"
#include "SkerrowKit/Paired/PairedPeer.h"
#include "SkerrowKit/Paired/PairedTiming.h"
#include "SkerrowKit/Paired/PairingProtocol.h"
#include "SkerrowKit/Paired/PairingWindow.h"
#include "SkerrowKit/Paired/RemoteSessionDTO.h"
#include "SkerrowKit/Paired/SecureChannel.h"
#include "SkerrowKit/Paired/X25519PrivateKey.h"
#include "SkerrowKit/Support/Date.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class FramedConnection;
class PairedAdvertiser;
class PeerKeyStore;
class SerialQueue;

/// The sharing side: listens on TCP, serves session connections of paired viewers with sealed snapshots, and
/// pairs a new viewer while a pairing window is open. Everything runs on its own queue. Who gives way when a
/// connection arrives or speaks is `HandshakeRoom`'s: silent connections never shut a viewer out, and a silent one
/// is closed after `PairedTiming::hello`.
class PairedHost : public std::enable_shared_from_this<PairedHost> {
public:
    /// The most connections past their hello.
    static constexpr int maxConnections = 8;
    /// The most connections taken at one wake of the listener.
    static constexpr std::size_t acceptsPerWake = 16;
    /// The viewer's first sealed plaintext, its proof that it holds the key.
    static constexpr std::string_view readyMarker = "ready";

    using Snapshot = std::function<std::vector<RemoteSessionDTO>()>;
    using WallClock = std::function<Date()>;

    /// `advertiser` may be null (no advertisement); `snapshot` is called on the host's queue.
    static std::shared_ptr<PairedHost> make(DeviceIdentity identity, std::shared_ptr<PeerKeyStore> store,
                                            std::shared_ptr<PairedAdvertiser> advertiser, double confirmTimeout,
                                            Snapshot snapshot, PairedTiming timing = {}, WallClock clock = {});
    ~PairedHost();

    /// Set before `start`; all three are called on the host's queue.
    std::function<void(const PairedPeer&)> onPaired;
    std::function<void()> onPairingEnded;
    std::function<void(const std::optional<std::string>&)> onCode;
    /// Why a connection was closed before its handshake ended, for the log: told once for a run of them, until
    /// no handshake is left open. Called on the host's queue.
    std::function<void(const std::string&)> onRefused;

    /// Listens on every address (IPv6 with IPv4 mapped, else IPv4) or on `bindAddress`, on a port the system
    /// picks; `onReady` gets the port. Throws `std::system_error` when the listener cannot be made.
    void start(std::function<void(std::optional<std::uint16_t>)> onReady, const std::string& bindAddress = {});
    void stop();
    /// Both wait for the queue; never call them from it.
    void beginPairing();
    void endPairing();
    void push();
    int connectionCount();

private:
    enum class Phase { awaitHello, awaitProof, awaitReveal, awaitConfirm, ready, done };
    struct Peer {
        std::shared_ptr<FramedConnection> conn;
        /// The peer's address, and `LocalNetwork::origin` of it.
        std::string address;
        std::string origin;
        /// Its place in the order of acceptance.
        std::uint64_t order = 0;
        std::chrono::steady_clock::time_point since;
        Phase phase = Phase::awaitHello;
        std::optional<SecureChannel> channel;
        std::optional<PairedHello> hello;
        std::optional<X25519PrivateKey> ephemeral;
        Bytes hostNonce;
        std::optional<PairingProtocol::Transcript> transcript;
        Bytes pairKey;
    };
    using PeerID = const Peer*;
    static HandshakeRoom::Stage stageOf(Phase phase);

    PairedHost(DeviceIdentity identity, std::shared_ptr<PeerKeyStore> store,
               std::shared_ptr<PairedAdvertiser> advertiser, double confirmTimeout, Snapshot snapshot,
               PairedTiming timing, WallClock clock);

    void acceptAll(int listener);
    void accept(int fd, const std::string& address);
    /// What is open, as `HandshakeRoom` reads it.
    std::vector<HandshakeRoom::Open> openConnections() const;
    /// Closes what the verdict says gives way; whether the newcomer or speaker may go on.
    bool follow(const HandshakeRoom::Verdict& verdict, const std::string& why);
    /// A hello was taken from `peer`: room is made for it among those that spoke; false when it is closed.
    bool mayGoOn(Peer& peer);
    /// When the peer's handshake is late: its hello, or the whole of it; none once it is done.
    std::optional<std::chrono::steady_clock::time_point> dueOf(const Peer& peer) const;
    /// One timer for every handshake's deadline, set to the nearest.
    void armDeadlines();
    void closeLate();
    void refused(const std::string& why);
    void handle(const Bytes& frame, Peer& peer);
    void hello(const Bytes& frame, Peer& peer);
    void proof(const Bytes& frame, Peer& peer);
    void reveal(const Bytes& frame, Peer& peer);
    void confirm(const Bytes& frame, Peer& peer);
    void closed(PeerID id);
    void recordPairingFailure();
    void closeWindow();
    void pushLocked();
    void closePairingConnection();
    void scheduleHeartbeat();

    DeviceIdentity m_identity;
    std::shared_ptr<PeerKeyStore> m_store;
    std::shared_ptr<PairedAdvertiser> m_advertiser;
    double m_confirmTimeout;
    Snapshot m_snapshot;
    PairedTiming m_timing;
    WallClock m_clock;
    std::shared_ptr<SerialQueue> m_queue;
    int m_listener = -1;
    std::uint64_t m_timer = 0;
    bool m_stopped = false;
    std::map<PeerID, std::unique_ptr<Peer>> m_peers;
    std::uint64_t m_accepted = 0;
    std::uint64_t m_deadlineTimer = 0;
    std::optional<std::chrono::steady_clock::time_point> m_deadlineAt;
    /// A refusal was told and handshakes have stayed open since.
    bool m_toldRefusal = false;
    std::optional<PairingWindow> m_window;
    std::optional<PeerID> m_pairing;
};

}  // namespace skerrow
