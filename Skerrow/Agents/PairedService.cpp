/*
 * Shares this computer's agent sessions with paired computers on the local network and collects
 * theirs. While sharing is on, a host serves the local snapshot, a viewer holds connections to the
 * peers that browsing has found, and a timer expires old entries and retries connections.
 * Callbacks of these parts are posted to this object's thread as queued calls; those of
 * connections and pairing attempts carry a number, so that late ones can be told from current
 * ones. The local snapshot is read by the host directly and therefore sits behind a lock. Any
 * change of peers or results goes through resultsChanged(), which ends in connectPeers().
 */
#include "Skerrow/Agents/PairedService.h"

#include "Skerrow/Agents/KeychainPeerKeyStore.h"
#include "Skerrow/Platform/AvahiDiscovery.h"
#include "Skerrow/Platform/KeychainScope.h"
#include "Skerrow/Platform/LibsecretStore.h"
#include "SkerrowKit/Config/ModuleCost.h"
#include "SkerrowKit/Paired/PairedAdvertiser.h"
#include "SkerrowKit/Paired/PairedBrowser.h"
#include "SkerrowKit/Paired/PairedHost.h"
#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Paired/PairingKeys.h"
#include "SkerrowKit/Paired/PeerKeyStore.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/UUID.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QVariantMap>

#include <chrono>
#include <cmath>
#include <regex>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(pairedLog, "com.vardel.brimlet.paired", QtInfoMsg)

Date systemNow()
{
    using namespace std::chrono;
    return Date{duration<double>(system_clock::now().time_since_epoch()).count()};
}

bool isCanonicalUUID(const std::string& text)
{
    // Static because building a std::regex costs far more than matching with it.
    static const std::regex form("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$");
    return std::regex_match(text, form);
}

const char* networkFailed = "Não deu para abrir a rede local.";
const char* keysUnreadable = "Não deu para ler as chaves do chaveiro.";
const char* keysUnwritable = "Não deu para apagar a chave do chaveiro.";
const char* pairingFailed = "Código errado, expirado ou o outro computador não está mostrando um código.";

}  // namespace

PairedService::Platform PairedService::Platform::system()
{
    Platform p;
    p.store = std::make_shared<KeychainPeerKeyStore>(std::make_shared<LibsecretStore>(),
                                                     KeychainScope::service(keychainService));
    p.computerName = [] { return QSysInfo::machineHostName().toStdString(); };
    // One object both browses and advertises, and the two shared pointers keep it alive together.
    auto discovery = std::make_shared<AvahiDiscovery>();
    p.browser = discovery;
    p.advertiser = discovery;
    return p;
}

PairedService::PairedService(Platform platform, Preferences& preferences, QObject* parent)
    : QObject(parent),
      m_platform(std::move(platform)),
      m_preferences(preferences),
      m_local(std::make_shared<LocalSnapshot>())
{
    // Needed before now(), which calls the clock.
    if (!m_platform.clock) m_platform.clock = systemNow;
    m_local->capturedAt = now();
    // Seconds become milliseconds here: an interval of 2.5 gives 2500. The timer itself is started
    // in start().
    m_timer.setInterval(static_cast<int>(m_platform.tickInterval * 1000));
    connect(&m_timer, &QTimer::timeout, this, &PairedService::tick);
    // Only the wish is read here; nothing opens on the network until start() is called.
    m_enabled = m_preferences.boolean(PairedSharing::enabledKey).value_or(false);
}

void PairedService::setPlatform(Platform platform)
{
    // A running host and viewer were built from the present platform, so it can be exchanged only
    // while there is no host.
    if (m_host) return;
    m_platform = std::move(platform);
    if (!m_platform.clock) m_platform.clock = systemNow;
    m_timer.setInterval(static_cast<int>(m_platform.tickInterval * 1000));
}

PairedService::~PairedService()
{
    // Cleared first because stop() would call it, reaching out to a listener in the middle of
    // destruction.
    onRemoteChange = nullptr;
    stop();
}

Date PairedService::now() const { return m_platform.clock(); }

// The work runs after control returns to the event loop, and is dropped if this object is
// destroyed before then.
void PairedService::later(std::function<void()> work)
{
    QMetaObject::invokeMethod(
        this, [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

DeviceIdentity PairedService::identity()
{
    auto id = m_preferences.string(PairedSharing::deviceIDKey).value_or("");
    // A stored id that is no UUID (an empty one included) would be advertised as nothing.
    if (!isCanonicalUUID(id)) id = newUUID();
    // Stored even when unchanged, so a newly made id is the same at the next start and peers can
    // recognise this computer by it. The name is asked for afresh each time.
    m_preferences.set(PairedSharing::deviceIDKey, id);
    std::string name = m_platform.computerName ? m_platform.computerName() : std::string();
    if (name.empty()) name = QSysInfo::machineHostName().toStdString();
    return {id, name};
}

void PairedService::setMessage(std::optional<std::string> text) { m_message = std::move(text); }

void PairedService::setEnabled(bool on)
{
    m_preferences.set(PairedSharing::enabledKey, on);
    // Has to be set before start(), which returns at once when sharing is not enabled.
    m_enabled = on;
    if (on) start();
    else stop();
    emit changed();
}

bool PairedService::loadPeers()
{
    try {
        // When load() throws, the assignment does not happen and the peers known so far stay in
        // use.
        m_peers = m_platform.store->load();
        emit changed();
        return true;
    } catch (...) {
        // With sharing off, an unreadable keyring is no concern of the user's yet, so no message
        // appears.
        if (m_enabled) {
            setMessage(L(keysUnreadable));
            emit changed();
        }
        return false;
    }
}

void PairedService::start()
{
    // A second call while the host runs does nothing. As m_host is set only after the host has
    // started, a failed start can be tried again.
    if (!m_enabled || m_host) return;
    // The result is not checked: with an unreadable keyring the start goes on with the peers
    // already in memory, and the message tells the user.
    loadPeers();
    const auto me = identity();
    // The snapshot source ages the entries from when they were taken.
    auto host = PairedHost::make(
        me, m_platform.store, m_platform.advertiser, confirmTimeout,
        [weak = std::weak_ptr<LocalSnapshot>(m_local), clock = m_platform.clock] {
            // The source holds the snapshot weakly and never touches the service, so it can still
            // be called after the service has gone and then gives an empty list.
            auto l = weak.lock();
            if (!l) return std::vector<RemoteSessionDTO>{};
            std::lock_guard lock(l->lock);
            const double elapsed = std::trunc(clock() - l->capturedAt);
            // Whole seconds since the capture: taken at 100.0 and asked for at 107.9 gives 7. A
            // clock that was set back gives 0, not a negative age.
            const auto seconds = elapsed > 0 ? static_cast<std::int64_t>(elapsed) : 0;
            std::vector<RemoteSessionDTO> out;
            for (const auto& dto : l->value) out.push_back(dto.aged(seconds));
            return out;
        },
        m_platform.timing, m_platform.clock);
    // The callbacks below hold this guarded pointer and test it twice, before posting and again
    // when the queued call runs, as the service may be destroyed in between. They post instead of
    // acting directly because the members they change have no lock.
    const QPointer<PairedService> self(this);
    host->onPaired = [self](const PairedPeer&) {
        if (self)
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (self) self->pairingEnded(true);
                },
                Qt::QueuedConnection);
    };
    host->onPairingEnded = [self] {
        if (self)
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (self) self->pairingEnded(false);
                },
                Qt::QueuedConnection);
    };
    // Told once for a run of them, on the host's queue.
    host->onRefused = [](const std::string& why) { qCWarning(pairedLog, "Brimlet: rede local: %s", why.c_str()); };
    host->onCode = [self](const std::optional<std::string>& code) {
        if (!self) return;
        QMetaObject::invokeMethod(
            self,
            [self, code] {
                // A code that arrives after pairing was cancelled or has ended would otherwise
                // appear again on screen.
                if (!self || !self->m_pairingOpen) return;
                self->m_pairingCode = code;
                emit self->changed();
            },
            Qt::QueuedConnection);
    };
    try {
        host->start(
            [self, host = std::weak_ptr<PairedHost>(host)](std::optional<std::uint16_t> port) {
                if (!self) return;
                QMetaObject::invokeMethod(
                    self,
                    [self, port, host] {
                        // Ignores the report of a host that has been replaced since. This relies
                        // on queued delivery: m_host is assigned after host->start() returns, so a
                        // report handled at once would not match it.
                        if (!self || self->m_host != host.lock()) return;
                        self->m_port = port;
                        if (!port && self->m_enabled) {
                            self->setMessage(L(networkFailed));
                            emit self->changed();
                        }
                    },
                    Qt::QueuedConnection);
            },
            m_platform.bindAddress);
    } catch (...) {
        // The viewer, the browser and the timer have not been started at this point, so there is
        // nothing to take back.
        setMessage(L(networkFailed));
        emit changed();
        return;
    }
    m_host = host;
    m_viewer = PairedViewer::make(me, m_platform.store, idleTimeout, m_platform.timing);
    if (m_platform.browser) {
        m_browsing = true;
        m_platform.browser->start([self, ownID = me.id](std::vector<PairedServiceRecord> records) {
            auto seen = FoundMac::collect(records, ownID);
            if (!self) return;
            QMetaObject::invokeMethod(
                self,
                [self, seen = std::move(seen)]() mutable {
                    // Results posted before stop() may arrive after it; without this test they
                    // would fill the lists that stop() has emptied.
                    if (self && self->m_browsing) self->resultsChanged(std::move(seen));
                },
                Qt::QueuedConnection);
        });
    }
    m_timer.start();
    // Without a host, localSessionsChanged() keeps nothing, so the sessions have to be delivered
    // again now. This needs m_host to be set already.
    if (onNeedLocalSessions) onNeedLocalSessions();
    emit changed();
}

// Can be called when nothing runs; the destructor does so too. The peers and the retry times are
// kept, so a peer that was waiting for its next try still waits after a restart.
void PairedService::stop()
{
    m_timer.stop();
    if (m_browsing && m_platform.browser) m_platform.browser->stop();
    m_browsing = false;
    if (m_host) m_host->stop();
    m_host.reset();
    m_port.reset();
    // Once the handles are cleared, messages already queued find no matching connection and are
    // dropped in received().
    for (auto& [id, connection] : m_handles) connection.handle->cancel();
    m_handles.clear();
    m_viewer.reset();
    m_results.clear();
    m_found.clear();
    m_connected.clear();
    m_pairingCode.reset();
    m_pairingOpen = false;
    m_awaitingCode = false;
    // Reset before the cancel, so an outcome still on its way counts as outdated: it answers its
    // caller with false and changes nothing else.
    m_attemptToken.reset();
    if (m_attempt) m_attempt->cancel();
    m_attempt.reset();
    m_remote = RemoteSessionStore();
    if (onRemoteChange) onRemoteChange({});
    emit changed();
}

void PairedService::resultsChanged(std::map<std::string, FoundMac::Seen> results)
{
    // The parameter is a copy, which lets callers pass m_results itself to have the lists worked
    // out again after the peers changed.
    m_results = std::move(results);
    std::vector<std::string> paired;
    for (const auto& p : m_peers) paired.push_back(p.id);
    m_found = FoundMac::unpaired(m_results, paired);
    emit changed();
    connectPeers();
}

void PairedService::connectPeers()
{
    if (!m_viewer) return;
    const Date t = now();
    const QPointer<PairedService> self(this);
    for (const auto& peer : m_peers) {
        if (m_handles.contains(peer.id)) continue;
        // After a close, the peer is left alone until the time that closed() has set.
        if (const auto retry = m_retryAt.find(peer.id); retry != m_retryAt.end() && t < retry->second) continue;
        const auto seen = m_results.find(peer.id);
        // A peer that is not on the network now is passed over without a longer delay; the next
        // results bring it back here.
        if (seen == m_results.end()) continue;
        // Tells successive connections to one peer apart, since the peer's id is the same for all
        // of them.
        const auto number = m_nextHandle++;
        auto handle = m_viewer->connect(
            seen->second.endpoint, peer,
            [self, peer, number](const PairedMessage& message) {
                if (!self) return;
                QMetaObject::invokeMethod(
                    self,
                    [self, message, peer, number] {
                        if (self) self->received(message, peer, number);
                    },
                    Qt::QueuedConnection);
            },
            [self, id = peer.id, number] {
                if (!self) return;
                QMetaObject::invokeMethod(
                    self,
                    [self, id, number] {
                        if (self) self->closed(id, number);
                    },
                    Qt::QueuedConnection);
            });
        // The callbacks above are queued, so even one fired inside connect() runs after this entry
        // exists and finds its number.
        m_handles[peer.id] = Connection{number, std::move(handle)};
    }
}

void PairedService::received(const PairedMessage& message, const PairedPeer& peer, std::uint64_t handle)
{
    // A snapshot of a connection that is no longer ours (stopped, unpaired, replaced) is dropped: taking it
    // would show a machine's sessions while sharing is off, with no tick left to expire them.
    const auto it = m_handles.find(peer.id);
    if (!m_host || it == m_handles.end() || it->second.number != handle) return;
    // The name comes from the current list and not from the copy made when connecting.
    const auto stored = std::find_if(m_peers.begin(), m_peers.end(),
                                     [&](const PairedPeer& p) { return p.id == peer.id; });
    if (stored == m_peers.end()) return;
    const Date t = now();
    m_remote.update(peer.id, stored->name, message.sessions, t);
    // Despite its name this is true when the id was not in the set before, that is, at the first
    // snapshot of a connection, so changed() is not sent for each one.
    const bool wasConnected = m_connected.insert(peer.id).second;
    // The delay is forgotten on a snapshot, not on connecting, so a peer that accepts and closes
    // at once keeps getting longer waits.
    m_backoff.erase(peer.id);
    m_retryAt.erase(peer.id);
    if (onRemoteChange) onRemoteChange(m_remote.sessions(t));
    if (wasConnected) emit changed();
}

void PairedService::closed(const std::string& id, std::uint64_t handle)
{
    const auto it = m_handles.find(id);
    // A late close of an earlier connection leaves the current one alone.
    if (it == m_handles.end() || it->second.number != handle) return;
    const auto previous = m_backoff.find(id);
    // Closes in a row without a snapshot between them give waits of 5, 10, 20, 40 and then 60
    // seconds, where it stays.
    const double delay = previous == m_backoff.end() ? 5 : std::min(previous->second * 2, 60.0);
    m_backoff[id] = delay;
    // No timer is set for this moment: the next tick or browsing result after it makes the new
    // try.
    m_retryAt[id] = now() + delay;
    m_handles.erase(it);
    // The peer's sessions stay in m_remote, so a short break does not make them vanish; tick()
    // expires them.
    m_connected.erase(id);
    emit changed();
}

void PairedService::tick()
{
    const Date t = now();
    // Expiry comes before publishing, so the listener does not get entries that have just run out.
    // It is told on each tick, changed or not.
    m_remote.expire(t);
    if (onRemoteChange) onRemoteChange(m_remote.sessions(t));
    connectPeers();
}

void PairedService::localSessionsChanged(std::span<const AgentSession> sessions)
{
    if (!m_host) {
        // Forgetting the shape makes the first list after a restart count as new, unless it is
        // empty, so it is pushed.
        m_lastShape.clear();
        return;
    }
    const Date t = now();
    std::vector<RemoteSessionDTO> shared;
    for (const auto& s : sessions) {
        // Sessions that came from another computer are not passed on, or peers would get their own
        // back.
        if (s.remoteHost) continue;
        // The limit counts shared sessions only; the remote ones skipped above do not use it up.
        if (shared.size() == PairedWire::maxSessions) break;
        shared.emplace_back(s, t);
    }
    // The shape holds what is worth a push: id, project, state and agent, as in "a|web|1|x". Times
    // are left out, otherwise nearly every call would push.
    std::vector<std::string> shape;
    for (const auto& dto : shared)
        shape.push_back(dto.id + "|" + dto.project + "|" + std::to_string(dto.state) + "|" + dto.agent);
    {
        // The block ends before push() because the host's source takes the same lock. The snapshot
        // is replaced even when nothing is pushed, so whoever asks next gets fresh times.
        std::lock_guard lock(m_local->lock);
        m_local->value = std::move(shared);
        m_local->capturedAt = now();
    }
    if (shape == m_lastShape) return;
    m_lastShape = std::move(shape);
    if (m_host) m_host->push();
}

std::vector<RemoteSessionDTO> PairedService::localSnapshot() const
{
    // Ages the entries just as the source given to the host in start() does, so both show the same
    // figures.
    std::lock_guard lock(m_local->lock);
    const double elapsed = std::trunc(now() - m_local->capturedAt);
    const auto seconds = elapsed > 0 ? static_cast<std::int64_t>(elapsed) : 0;
    std::vector<RemoteSessionDTO> out;
    for (const auto& dto : m_local->value) out.push_back(dto.aged(seconds));
    return out;
}

void PairedService::openCode()
{
    if (!m_host) return;
    setMessage(std::nullopt);
    m_pairingCode.reset();
    // The code arrives later through onCode, which drops it unless this is set.
    m_pairingOpen = true;
    m_host->beginPairing();
    emit changed();
}

void PairedService::pairingEnded(bool success)
{
    m_pairingCode.reset();
    m_pairingOpen = false;
    // Peers have to be loaded first: resultsChanged() takes them out of the found list and
    // connects to them. A failed pairing goes the same way.
    loadPeers();
    if (success) setMessage(std::nullopt);
    resultsChanged(m_results);
}

void PairedService::startPairing(const FoundMac& mac, std::function<void(bool)> done)
{
    const auto seen = m_results.find(mac.id);
    // The computer may have left the network since its row was shown. Here done runs before this
    // method returns, while the later outcomes arrive queued.
    if (!m_viewer || seen == m_results.end()) {
        if (done) done(false);
        return;
    }
    setMessage(std::nullopt);
    if (m_attempt) m_attempt->cancel();
    const auto token = m_nextToken++;
    // Replaces the token of an earlier attempt, whose queued calls then no longer match.
    m_attemptToken = token;
    const QPointer<PairedService> self(this);
    emit changed();
    // The outcome always comes back queued, even the keyring failure that the viewer reports at once, so it
    // never runs before the attempt below is kept.
    m_attempt = m_viewer->pair(
        seen->second.endpoint,
        [self, token] {
            if (!self) return;
            QMetaObject::invokeMethod(
                self,
                [self, token] {
                    if (!self || self->m_attemptToken != token) return;
                    self->m_awaitingCode = true;
                    emit self->changed();
                },
                Qt::QueuedConnection);
        },
        [self, token, done](const PairedViewer::Outcome& outcome) {
            if (!self) return;
            QMetaObject::invokeMethod(
                self,
                [self, token, done, outcome] {
                    if (!self) return;
                    // An outdated attempt still answers its caller, but leaves the message and the
                    // state of the current one alone.
                    if (self->m_attemptToken != token) {
                        if (done) done(false);
                        return;
                    }
                    self->m_attemptToken.reset();
                    self->m_attempt.reset();
                    self->m_awaitingCode = false;
                    if (const auto* error = std::get_if<PairedError>(&outcome)) {
                        // A keyring that cannot be read gets its own message, since typing the
                        // code again would not help; other errors share one text.
                        self->setMessage(L(*error == PairedError::keychain ? keysUnreadable : pairingFailed));
                        emit self->changed();
                        if (done) done(false);
                        return;
                    }
                    self->loadPeers();
                    self->resultsChanged(self->m_results);
                    if (done) done(true);
                },
                Qt::QueuedConnection);
        },
        mac.id);
}

void PairedService::startPairing(const QString& macID)
{
    const auto id = macID.toStdString();
    const auto mac = std::find_if(m_found.begin(), m_found.end(), [&](const FoundMac& m) { return m.id == id; });
    const QPointer<PairedService> self(this);
    const auto done = [self](bool success) {
        if (self) emit self->pairingFinished(success);
    };
    // An id that is no longer in the found list ends at once with pairingFinished(false).
    if (mac == m_found.end()) done(false);
    else startPairing(*mac, done);
}

void PairedService::submitCode(const QString& typed)
{
    if (m_attempt) m_attempt->submit(typed.toStdString());
}

void PairedService::cancelCode()
{
    // Covers both directions: the code shown here for others, and the attempt to enter a code
    // shown elsewhere.
    if (m_host) m_host->endPairing();
    m_pairingCode.reset();
    m_pairingOpen = false;
    // Cleared before the cancel for the same reason as in stop().
    m_attemptToken.reset();
    if (m_attempt) m_attempt->cancel();
    m_attempt.reset();
    m_awaitingCode = false;
    emit changed();
}

void PairedService::unpair(const PairedPeer& peer)
{
    std::vector<PairedPeer> rest;
    try {
        // The keyring comes first: if the change throws, the connection, the sessions and the list
        // all stay as they were, and the peer still shows as paired.
        rest = m_platform.store->change([&](std::vector<PairedPeer>& list) {
            std::erase_if(list, [&](const PairedPeer& p) { return p.id == peer.id; });
        });
    } catch (...) {
        setMessage(L(keysUnwritable));
        emit changed();
        return;
    }
    if (const auto it = m_handles.find(peer.id); it != m_handles.end()) {
        it->second.handle->cancel();
        m_handles.erase(it);
    }
    m_connected.erase(peer.id);
    // Removed at once, without waiting for the entries to expire.
    m_remote.remove(peer.id);
    m_peers = rest;
    if (onRemoteChange) onRemoteChange(m_remote.sessions(now()));
    // If the computer is still on the network, it moves back to the found list and can be paired
    // again.
    resultsChanged(m_results);
}

void PairedService::unpair(const QString& peerID)
{
    const auto id = peerID.toStdString();
    const auto it = std::find_if(m_peers.begin(), m_peers.end(), [&](const PairedPeer& p) { return p.id == id; });
    // Passes a copy because unpair() replaces m_peers, which `it` points into.
    if (it != m_peers.end()) unpair(PairedPeer(*it));
}

bool PairedService::isCodeUsable(const QString& typed)
{
    return PairingKeys::normalized(typed.toStdString()).has_value();
}

QVariantList PairedService::peerRows() const
{
    QVariantList rows;
    for (const auto& p : m_peers) {
        const auto id = QString::fromStdString(p.id);
        // Connected here means that a snapshot has arrived over the present connection; an open
        // connection that has sent nothing yet still reads false.
        rows.append(QVariantMap{{QStringLiteral("id"), id},
                                {QStringLiteral("name"), QString::fromStdString(p.name)},
                                {QStringLiteral("connected"), m_connected.contains(p.id)}});
    }
    return rows;
}

QVariantList PairedService::foundRows() const
{
    QVariantList rows;
    // The id is what startPairing() takes back when the user picks a row.
    for (const auto& m : m_found)
        rows.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(m.id)},
                                {QStringLiteral("name"), QString::fromStdString(m.name)}});
    return rows;
}

QStringList PairedService::connectedIDs() const
{
    QStringList ids;
    for (const auto& id : m_connected) ids.append(QString::fromStdString(id));
    return ids;
}

}  // namespace skerrow
