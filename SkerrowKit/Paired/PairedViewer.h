#pragma once

#include "SkerrowKit/Paired/DeviceIdentity.h"
#include "SkerrowKit/Paired/PairedEndpoint.h"
#include "SkerrowKit/Paired/PairedError.h"
#include "SkerrowKit/Paired/PairedMessage.h"
#include "SkerrowKit/Paired/PairedPeer.h"
#include "SkerrowKit/Paired/PairedTiming.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace skerrow {

class FramedConnection;
class PeerKeyStore;
class SerialQueue;

/// The watching side: session connections to paired hosts that hand on their sealed snapshots, and pairing
/// runs with a host that shows a code. Everything runs on its own queue.
class PairedViewer : public std::enable_shared_from_this<PairedViewer> {
public:
    /// One session connection. Releasing it does not close the connection.
    class Handle {
    public:
        explicit Handle(std::shared_ptr<FramedConnection> conn) : m_conn(std::move(conn)) {}
        /// Closes on the queue; the close callback follows. From any thread.
        void cancel();

    private:
        std::shared_ptr<FramedConnection> m_conn;
    };

    /// One pairing run.
    class PairingAttempt : public std::enable_shared_from_this<PairingAttempt> {
    public:
        /// Hands a typed code to the run, on the queue. From any thread.
        void submit(const std::string& code);
        /// Abandons the run: an unfinished one ends `rejected`. From any thread.
        void cancel();

    private:
        friend class PairedViewer;
        explicit PairingAttempt(std::shared_ptr<SerialQueue> queue) : m_queue(std::move(queue)) {}
        std::shared_ptr<SerialQueue> m_queue;
        std::shared_ptr<FramedConnection> m_conn;
        std::optional<std::string> m_typed;
        std::function<void()> m_onSubmit;
    };

    using Outcome = std::variant<PairedPeer, PairedError>;

    static std::shared_ptr<PairedViewer> make(DeviceIdentity identity, std::shared_ptr<PeerKeyStore> store,
                                              double idleTimeout, PairedTiming timing = {});
    ~PairedViewer();

    /// `onSnapshot` for every accepted snapshot, `onClose` once; both on the queue.
    std::shared_ptr<Handle> connect(const PairedEndpoint& endpoint, const PairedPeer& peer,
                                    std::function<void(const PairedMessage&)> onSnapshot,
                                    std::function<void()> onClose);
    /// `completion` once, on the queue; an unreadable key store reports `keychain` at once, on the caller's
    /// thread. With `expectedHostID` a host answering under another id is refused.
    std::shared_ptr<PairingAttempt> pair(const PairedEndpoint& endpoint, std::function<void()> onCodeNeeded,
                                         std::function<void(const Outcome&)> completion,
                                         std::optional<std::string> expectedHostID = std::nullopt);

private:
    PairedViewer(DeviceIdentity identity, std::shared_ptr<PeerKeyStore> store, double idleTimeout, PairedTiming timing);
    std::shared_ptr<FramedConnection> open(const PairedEndpoint& endpoint);

    DeviceIdentity m_identity;
    std::shared_ptr<PeerKeyStore> m_store;
    double m_idleTimeout;
    PairedTiming m_timing;
    std::shared_ptr<SerialQueue> m_queue;
};

}  // namespace skerrow
