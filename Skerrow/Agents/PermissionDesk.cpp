/*
 * Holds agents' permission requests open until each gets its reply: a queue keeps what the user
 * sees, and maps beside it keep the connection waiting on each id. Events enter through take,
 * which only marks a change, so announce must follow for listeners to hear of it; answers, closed
 * connections and timer ticks publish by themselves. Except in releaseAll, which empties
 * everything in one go, the desk replies through replyAndForget, which keeps the maps in step.
 */
#include "Skerrow/Agents/PermissionDesk.h"

#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/SessionOrigin.h"

#include <QLoggingCategory>
#include <QUuid>

#include <algorithm>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(deskLog, "com.vardel.brimlet.sessions", QtInfoMsg)

const char* answeredText(PermissionDecision decision)
{
    switch (decision) {
    case PermissionDecision::allow: return "permitido";
    case PermissionDecision::deny: return "negado";
    case PermissionDecision::terminal: return "devolvido ao terminal";
    }
    return "";
}

/// Stops a timer and forgets it.
void cancel(CancelAction& timer)
{
    if (!timer) return;
    timer();
    timer = {};
}

}  // namespace

PermissionDesk::PermissionDesk(Scheduling& scheduler, std::function<Date()> clock, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_clock(std::move(clock))
{
}

PermissionDesk::~PermissionDesk()
{
    cancel(m_expiryTimer);
    cancel(m_hiddenTimer);
}

bool PermissionDesk::take(const AgentHookEvent& event, std::optional<PendingPermission> request,
                          std::shared_ptr<HookResponder> responder)
{
    // Runs for every kind of event and before any refusal below, so the requests it settles are
    // released even when this one is turned away.
    for (const auto& id : m_queue.resolve(event)) {
        replyAndForget(id, PermissionDecision::terminal);
        m_unannounced = true;
    }
    if (event.kind != AgentHookEvent::Kind::permissionRequest) return true;
    const bool unattended = !SessionOrigins::asksItsUser(event.entrypoint);
    // Nobody would answer it: the agent's own rule decides at once, not after the whole hold time.
    if (unattended && !m_requestsShown) return false;
    // Beyond the cap the agent asks in its terminal: the app's memory and work stay bounded.
    if (m_responders.size() >= HookSocket::maxHeld) {
        turnedAway(TurnedAway::cap);
        return false;
    }
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    m_queue.add(id, request ? std::move(*request) : PermissionQueue::requestFor(event), m_clock());
    // Keyed by the raw pointer, so this has to come before the move into m_responders empties
    // responder.
    m_heldIDs[responder.get()] = id;
    if (responder) responder->hold();
    m_responders[id] = std::move(responder);
    if (unattended) m_unattended.insert(id);
    startExpiryTimer();
    m_unannounced = true;
    return true;
}

void PermissionDesk::announce()
{
    if (!std::exchange(m_unannounced, false)) return;
    publish();
}

void PermissionDesk::turnedAway(TurnedAway why)
{
    if (m_turnedAwayAt) return;
    m_turnedAwayAt = m_responders.size();
    const char* reason = why == TurnedAway::cap ? "o limite de pedidos esperando foi atingido"
                                                : "poucos descritores livres para segurar a conexão";
    qCWarning(deskLog, "Brimlet: pedido de permissão devolvido ao terminal: %s (%zu esperando)", reason,
              m_responders.size());
}

void PermissionDesk::noteHeldLeft()
{
    // Integer halving: a run logged with 9 held ends at 4 or fewer. The gap keeps a desk that
    // hovers around the cap from logging every refusal.
    if (m_turnedAwayAt && m_responders.size() <= *m_turnedAwayAt / 2) m_turnedAwayAt.reset();
}

void PermissionDesk::releaseAll()
{
    // Replies directly, because replyAndForget would erase from the map being walked.
    for (auto& [id, responder] : m_responders) responder->reply(PermissionDecision::terminal);
    m_responders.clear();
    m_turnedAwayAt.reset();
    m_heldIDs.clear();
    m_unattended.clear();
    if (!m_queue.pending.empty()) m_unannounced = true;
    m_queue.pending.clear();
    cancel(m_expiryTimer);
    cancel(m_hiddenTimer);
}

void PermissionDesk::answer(PermissionAnswer answer)
{
    const std::string& id = answer.id;
    const PermissionDecision decision = answer.decision;
    const auto& pending = m_queue.pending;
    const auto request = std::find_if(pending.begin(), pending.end(), [&id](const auto& p) { return p.id == id; });
    // An allow for an unknown id stops here; a deny or a return to the terminal for one stops at
    // the remove below.
    if (decision == PermissionDecision::allow && (request == pending.end() || !request->canApproveHere())) return;
    // Copied now, since remove takes the request out of the vector this iterator points into.
    const std::string sessionID = request == pending.end() ? std::string() : request->sessionID;
    if (!m_queue.remove(id)) return;
    // Logged once the answer really goes out, whatever place it came from.
    qCInfo(deskLog, "Brimlet: pedido %s %s", answeredText(decision),
           std::string(PermissionAnswer::sourceText(answer.source)).c_str());
    replyAndForget(id, decision);
    publish();
    // Handed back to the terminal, the question waits there; answered, the agent goes on at once.
    const bool othersWait = std::any_of(pending.begin(), pending.end(),
                                        [&](const PendingPermission& p) { return p.sessionID == sessionID; });
    // pending refers to the live queue, so the answered request no longer counts. With two
    // requests of one session, allowing the first emits nothing more, and allowing or denying the
    // second emits resumed.
    if (decision == PermissionDecision::terminal || othersWait) return;
    emit resumed(sessionID);
}

void PermissionDesk::setRequestsShown(bool shown)
{
    if (shown == m_requestsShown) return;
    m_requestsShown = shown;
    cancel(m_hiddenTimer);
    // While hidden, take refuses unattended requests, so an empty set cannot grow and needs no
    // timer.
    if (shown || m_unattended.empty()) return;
    // Not at once: an island that flickers, or comes back from another tab, shows them again in a moment.
    m_hiddenTimer = m_scheduler.schedule(hiddenGrace, m_alive.guard([this] {
        m_hiddenTimer = {};
        releaseReadUnattended();
    }));
}

void PermissionDesk::releaseReadUnattended()
{
    const Date now = m_clock();
    std::vector<std::string> read;
    for (const auto& id : m_unattended) {
        if (m_showing.read(id, now)) read.push_back(id);
    }
    if (releaseRequests(read)) publish();
}

void PermissionDesk::releaseClosed(const std::shared_ptr<HookResponder>& responder)
{
    const auto held = m_heldIDs.find(responder.get());
    // An answered request has already left m_heldIDs, so a close that follows its reply ends here.
    if (held == m_heldIDs.end()) return;
    if (releaseRequests({held->second})) publish();
}

bool PermissionDesk::releaseRequests(const std::vector<std::string>& ids)
{
    const std::vector<std::string> released = m_queue.release(ids);
    for (const auto& id : released) replyAndForget(id, PermissionDecision::terminal);
    return !released.empty();
}

void PermissionDesk::replyAndForget(const std::string& id, PermissionDecision decision)
{
    m_unattended.erase(id);
    const auto found = m_responders.find(id);
    if (found == m_responders.end()) return;
    // Taken out of both maps before the reply goes out: the local pointer keeps the responder
    // alive for it, and a close reported meanwhile finds nothing to release.
    const auto responder = std::move(found->second);
    m_responders.erase(found);
    m_heldIDs.erase(responder.get());
    responder->reply(decision);
    noteHeldLeft();
}

void PermissionDesk::startExpiryTimer()
{
    if (m_expiryTimer) return;
    m_expiryTimer = m_scheduler.schedule(expiryInterval, m_alive.guard([this] {
        // Cleared so that startExpiryTimer does not return early. The next tick is scheduled
        // before expire runs, because expire cancels it again when nothing is left waiting.
        m_expiryTimer = {};
        startExpiryTimer();
        expire();
    }));
}

void PermissionDesk::expire()
{
    std::vector<std::string> gone;
    for (const auto& [id, responder] : m_responders) {
        if (responder->helperGone()) gone.push_back(id);
    }
    bool changed = releaseRequests(gone);
    for (const auto& id : m_queue.expire(m_clock())) {
        replyAndForget(id, PermissionDecision::terminal);
        changed = true;
    }
    // Every request leaves the queue through one of the ways above, each with its reply; a responder left over
    // would hold its agent until the helper gave up.
    if (m_responders.size() > m_queue.pending.size()) {
        std::set<std::string> waiting;
        for (const auto& request : m_queue.pending) waiting.insert(request.id);
        std::vector<std::string> strays;
        for (const auto& [id, responder] : m_responders) {
            if (!waiting.count(id)) strays.push_back(id);
        }
        for (const auto& id : strays) replyAndForget(id, PermissionDecision::terminal);
    }
    if (m_queue.pending.empty()) cancel(m_expiryTimer);
    emit expiryChecked(m_queue.pending);
    if (changed) publish();
}

void PermissionDesk::publish()
{
    m_fixture.reset();
    // Clears the mark too, so an announce after this does not send the same list twice.
    m_unannounced = false;
    emit pendingPermissionsChanged(m_queue.pending);
}

void PermissionDesk::photoFixture(const std::vector<AgentHookEvent>& pending)
{
    // A queue of its own, so the real requests and their connections stay untouched.
    PermissionQueue queue;
    const Date now = m_clock();
    for (std::size_t i = 0; i < pending.size(); ++i) queue.add("foto-" + std::to_string(i), pending[i], now);
    m_fixture = std::move(queue.pending);
    emit pendingPermissionsChanged(*m_fixture);
}

void PermissionDesk::dropFixture()
{
    if (!m_fixture) return;
    const std::vector<PendingPermission> shown = std::move(*m_fixture);
    // Reset before the signal, so a listener that calls pendingPermissions gets the real list.
    m_fixture.reset();
    if (shown != m_queue.pending) emit pendingPermissionsChanged(m_queue.pending);
}

}  // namespace skerrow
