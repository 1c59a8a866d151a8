#pragma once

#include "SkerrowKit/Paired/Bytes.h"
#include "SkerrowKit/Paired/DeviceIdentity.h"
#include "SkerrowKit/Paired/PairedHello.h"
#include "SkerrowKit/Paired/PairedPeer.h"
#include "SkerrowKit/Paired/PairedTiming.h"
#include "SkerrowKit/Paired/PairingProtocol.h"
#include "SkerrowKit/Paired/PairingWindow.h"
#include "SkerrowKit/Paired/RemoteSessionDTO.h"
#include "SkerrowKit/Paired/SecureChannel.h"
#include "SkerrowKit/Paired/X25519PrivateKey.h"
#include "SkerrowKit/Support/Date.h"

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
/// pairs a new viewer while a pairing window is open. Everything runs on its own queue.
class PairedHost : public std::enable_shared_from_this<PairedHost> {
public:
    static constexpr int maxConnections = 8;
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
        Phase phase = Phase::awaitHello;
        std::optional<SecureChannel> channel;
        std::optional<PairedHello> hello;
        std::optional<X25519PrivateKey> ephemeral;
        Bytes hostNonce;
        std::optional<PairingProtocol::Transcript> transcript;
        Bytes pairKey;
    };
    using PeerID = const Peer*;

    PairedHost(DeviceIdentity identity, std::shared_ptr<PeerKeyStore> store,
               std::shared_ptr<PairedAdvertiser> advertiser, double confirmTimeout, Snapshot snapshot,
               PairedTiming timing, WallClock clock);

    void acceptAll(int listener);
    void accept(int fd, const std::string& address);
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
    std::optional<PairingWindow> m_window;
    std::optional<PeerID> m_pairing;
};

}  // namespace skerrow
