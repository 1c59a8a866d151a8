/*
 * Carries out the verdicts on which unfinished connection gives way, and closes those that overrun
 * their time. The peers in m_peers are listed for HandshakeRoom, and its verdict is then applied
 * to the same map. Separately, a single timer is kept at the earliest deadline; when it fires,
 * late connections are closed and it is set again. Both paths use m_peers without a lock, so they
 * belong on the host's queue.
 */
#include "SkerrowKit/Paired/PairedHost.h"

#include "SkerrowKit/Paired/FramedConnection.h"
#include "SkerrowKit/Paired/SerialQueue.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

// Who gives way among the connections whose handshake is not done, and the deadlines that close them.
namespace skerrow {

static_assert(HandshakeRoom::maxSpoken == static_cast<std::size_t>(PairedHost::maxConnections));

HandshakeRoom::Stage PairedHost::stageOf(Phase phase)
{
    switch (phase) {
    case Phase::awaitHello: return HandshakeRoom::Stage::silent;
    case Phase::awaitProof:
    case Phase::awaitReveal: return HandshakeRoom::Stage::speaking;
    // A peer in awaitConfirm already counts as settled, although its pairing is not complete.
    case Phase::awaitConfirm:
    case Phase::ready:
    case Phase::done: return HandshakeRoom::Stage::settled;
    }
    return HandshakeRoom::Stage::settled;
}

std::vector<HandshakeRoom::Open> PairedHost::openConnections() const
{
    std::vector<HandshakeRoom::Open> open;
    for (const auto& [id, peer] : m_peers) open.push_back({peer->order, peer->origin, stageOf(peer->phase)});
    return open;
}

bool PairedHost::follow(const HandshakeRoom::Verdict& verdict, const std::string& why)
{
    if (!verdict.admitted) {
        refused(why);
        return false;
    }
    if (!verdict.closes) return true;
    // The verdict names a connection by its acceptance order; if no peer has that number, there is
    // nothing to close and the caller still goes on.
    const auto gives = std::find_if(m_peers.begin(), m_peers.end(),
                                    [&](const auto& entry) { return entry.second->order == *verdict.closes; });
    if (gives == m_peers.end()) return true;
    refused("conexão de " + gives->second->address + " fechada para dar lugar a outra: conexões demais sem " +
            "terminar a negociação");
    // Holding a reference keeps the connection alive through close even if its map entry is erased
    // meanwhile.
    auto conn = gives->second->conn;
    conn->close();
    return true;
}

bool PairedHost::mayGoOn(Peer& peer)
{
    return follow(HandshakeRoom::speak(openConnections(), peer.order),
                  "conexão de " + peer.address + " fechada: todos os lugares estão com computadores pareados");
}

std::optional<std::chrono::steady_clock::time_point> PairedHost::dueOf(const Peer& peer) const
{
    using namespace std::chrono;
    const auto after = [&](double seconds) {
        return peer.since + duration_cast<steady_clock::duration>(duration<double>(seconds));
    };
    // The shorter limit wins: with hello at 10 seconds and handshake at 6, a silent peer is due
    // after 6.
    if (peer.phase == Phase::awaitHello) return after(std::min(m_timing.hello, m_timing.handshake));
    if (peer.phase != Phase::awaitConfirm && peer.phase != Phase::ready) return after(m_timing.handshake);
    return std::nullopt;
}

void PairedHost::armDeadlines()
{
    std::optional<std::chrono::steady_clock::time_point> next;
    for (const auto& [id, peer] : m_peers) {
        const auto due = dueOf(*peer);
        if (due && (!next || *due < *next)) next = due;
    }
    // An equal deadline means the pending timer already serves, so it is left alone.
    if (next == m_deadlineAt) return;
    if (m_deadlineAt) m_queue->cancel(m_deadlineTimer);
    m_deadlineAt = next;
    if (!next) return;
    const double in = std::chrono::duration<double>(*next - std::chrono::steady_clock::now()).count();
    std::weak_ptr<PairedHost> weak = shared_from_this();
    m_deadlineTimer = m_queue->schedule(std::max(in, 0.0), [weak] {
        if (auto host = weak.lock()) host->closeLate();
    });
}

void PairedHost::closeLate()
{
    // The timer has fired, so its deadline is forgotten; otherwise armDeadlines could find the
    // same time and set no new timer.
    m_deadlineAt.reset();
    if (m_stopped) return;
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<FramedConnection>> late;
    for (const auto& [id, peer] : m_peers) {
        const auto due = dueOf(*peer);
        if (!due || *due > now) continue;
        refused("conexão de " + peer->address + " fechada: " +
                (peer->phase == Phase::awaitHello ? "nada enviado a tempo" : "a negociação não terminou a tempo"));
        late.push_back(peer->conn);
    }
    // Closing waits until the loop is over, so that a close which changes m_peers cannot
    // invalidate its iterator.
    for (const auto& conn : late) conn->close();
    armDeadlines();
}

void PairedHost::refused(const std::string& why)
{
    if (std::exchange(m_toldRefusal, true)) return;
    if (onRefused) onRefused(why);
}

}  // namespace skerrow
