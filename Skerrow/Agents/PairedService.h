#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Paired/DeviceIdentity.h"
#include "SkerrowKit/Paired/FoundMac.h"
#include "SkerrowKit/Paired/PairedMessage.h"
#include "SkerrowKit/Paired/PairedPeer.h"
#include "SkerrowKit/Paired/PairedTiming.h"
#include "SkerrowKit/Paired/PairedViewer.h"
#include "SkerrowKit/Paired/RemoteSessionStore.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace skerrow {

class PairedAdvertiser;
class PairedBrowser;
class PairedHost;
class PeerKeyStore;

/// Sharing sessions, read-only, with the user's other machines on the local network: runs this machine's host
/// and viewer, finds other hosts, keeps the paired machines in the keyring, connects to every paired machine it
/// sees and hands their sessions on, and drives both ends of pairing for the settings. Main thread only; the
/// host's and the viewer's callbacks come back to it queued. Writes nothing to the log.
class PairedService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(QVariantList peers READ peerRows NOTIFY changed)
    Q_PROPERTY(QVariantList found READ foundRows NOTIFY changed)
    Q_PROPERTY(QStringList connected READ connectedIDs NOTIFY changed)
    Q_PROPERTY(QString pairingCode READ pairingCodeText NOTIFY changed)
    Q_PROPERTY(bool pairingOpen READ pairingOpen NOTIFY changed)
    Q_PROPERTY(bool awaitingCode READ awaitingCode NOTIFY changed)
    Q_PROPERTY(QString message READ messageText NOTIFY changed)

public:
    static constexpr std::string_view keychainService = "com.vardel.brimlet.paired";
    static constexpr double idleTimeout = 25;
    static constexpr double confirmTimeout = 60;

    /// What the service runs on; the system's by default, fakes in tests.
    struct Platform {
        std::shared_ptr<PeerKeyStore> store;
        /// Either may be null: then nothing is found or advertised.
        std::shared_ptr<PairedBrowser> browser;
        std::shared_ptr<PairedAdvertiser> advertiser;
        std::function<std::string()> computerName;
        std::function<Date()> clock;
        PairedTiming timing{};
        double tickInterval = 5;
        /// Where the host listens; every address when empty.
        std::string bindAddress;

        /// The keyring of the desktop and the local network's discovery.
        static Platform system();
    };

    PairedService(Platform platform, Preferences& preferences, QObject* parent = nullptr);
    /// Replaces what the service runs on; only while it is stopped (tests of the views use it).
    void setPlatform(Platform platform);
    ~PairedService() override;

    // The owner's side.
    std::function<void(const std::vector<AgentSession>&)> onRemoteChange;
    /// Asked at every start for the owner's local sessions (through `localSessionsChanged`): while stopped the
    /// service keeps no snapshot, so a publish costs nothing then.
    std::function<void()> onNeedLocalSessions;
    void start();
    void stop();
    void localSessionsChanged(std::span<const AgentSession> sessions);
    bool running() const { return m_host != nullptr; }
    const std::shared_ptr<PeerKeyStore>& store() const { return m_platform.store; }

    // The settings' side.
    Q_INVOKABLE void setEnabled(bool on);
    Q_INVOKABLE bool loadPeers();
    void startPairing(const FoundMac& mac, std::function<void(bool)> done);
    /// The same for the views, which hear the end through `pairingFinished`.
    Q_INVOKABLE void startPairing(const QString& macID);
    Q_INVOKABLE void openCode();
    Q_INVOKABLE void submitCode(const QString& typed);
    Q_INVOKABLE void cancelCode();
    void unpair(const PairedPeer& peer);
    Q_INVOKABLE void unpair(const QString& peerID);
    /// Whether the typed text is a usable code: six ASCII digits once white space is dropped.
    Q_INVOKABLE static bool isCodeUsable(const QString& typed);

    bool enabled() const { return m_enabled; }
    const std::vector<PairedPeer>& peers() const { return m_peers; }
    const std::vector<FoundMac>& found() const { return m_found; }
    const std::set<std::string>& connected() const { return m_connected; }
    const std::optional<std::string>& pairingCode() const { return m_pairingCode; }
    bool pairingOpen() const { return m_pairingOpen; }
    bool awaitingCode() const { return m_awaitingCode; }
    const std::optional<std::string>& message() const { return m_message; }
    /// This machine's pairing id and name, as the next start uses them.
    DeviceIdentity identity();
    /// The port the host listens on, once it does.
    std::optional<std::uint16_t> port() const { return m_port; }
    /// The snapshot the host sends now, with ages brought up to date.
    std::vector<RemoteSessionDTO> localSnapshot() const;

signals:
    void changed();
    void pairingFinished(bool success);

private:
    struct LocalSnapshot {
        mutable std::mutex lock;
        std::vector<RemoteSessionDTO> value;
        Date capturedAt;
    };

    QVariantList peerRows() const;
    QVariantList foundRows() const;
    QStringList connectedIDs() const;
    QString pairingCodeText() const { return QString::fromStdString(m_pairingCode.value_or("")); }
    QString messageText() const { return QString::fromStdString(m_message.value_or("")); }

    Date now() const;
    void resultsChanged(std::map<std::string, FoundMac::Seen> results);
    void connectPeers();
    void received(const PairedMessage& message, const PairedPeer& peer, std::uint64_t handle);
    void closed(const std::string& id, std::uint64_t handle);
    void tick();
    void pairingEnded(bool success);
    void setMessage(std::optional<std::string> text);
    /// Runs `work` on the main thread while the service exists.
    void later(std::function<void()> work);

    Platform m_platform;
    Preferences& m_preferences;
    bool m_enabled = false;
    std::vector<PairedPeer> m_peers;
    std::vector<FoundMac> m_found;
    std::set<std::string> m_connected;
    std::optional<std::string> m_pairingCode;
    bool m_pairingOpen = false;
    bool m_awaitingCode = false;
    std::optional<std::string> m_message;

    std::shared_ptr<LocalSnapshot> m_local;
    std::shared_ptr<PairedHost> m_host;
    std::shared_ptr<PairedViewer> m_viewer;
    std::optional<std::uint16_t> m_port;
    bool m_browsing = false;
    std::map<std::string, FoundMac::Seen> m_results;
    struct Connection {
        /// Tells a late close of an earlier connection to the same machine from this one's.
        std::uint64_t number;
        std::shared_ptr<PairedViewer::Handle> handle;
    };
    std::map<std::string, Connection> m_handles;
    std::uint64_t m_nextHandle = 1;
    std::shared_ptr<PairedViewer::PairingAttempt> m_attempt;
    std::optional<std::uint64_t> m_attemptToken;
    std::uint64_t m_nextToken = 1;
    RemoteSessionStore m_remote;
    QTimer m_timer;
    std::vector<std::string> m_lastShape;
    std::map<std::string, double> m_backoff;
    std::map<std::string, Date> m_retryAt;
};

}  // namespace skerrow
