#pragma once

#include "Skerrow/Agents/HookServer.h"
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/ApprovalShowing.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Agents/PermissionAnswer.h"
#include "SkerrowKit/Agents/PermissionDecision.h"
#include "SkerrowKit/Agents/PermissionQueue.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace skerrow {

/// The agents' waiting permission requests, on the main thread. Each holds its helper's connection until the user
/// answers, or until it is settled: answered in the terminal, its helper gone, held too long, read and then no
/// longer shown for a run nobody answers in its terminal, or the sessions switched off. The sessions service hands
/// it every event.
class PermissionDesk : public QObject {
    Q_OBJECT

public:
    /// Seconds between two expiry ticks while requests wait.
    static constexpr TimeInterval expiryInterval = 5;
    /// Seconds the island may stop showing the requests (a flicker, another tab visited) before a request that
    /// nobody answers in its terminal, and that the user has read, goes back.
    static constexpr TimeInterval hiddenGrace = 2;

    /// `scheduler` runs the expiry ticks; `clock` gives the current time.
    PermissionDesk(Scheduling& scheduler, std::function<Date()> clock, QObject* parent = nullptr);
    ~PermissionDesk() override;

    /// Oldest first.
    const std::vector<PendingPermission>& pendingPermissions() const
    {
        return m_fixture ? *m_fixture : m_queue.pending;
    }

    /// An event from the hook socket: the requests it settles go back to their terminals, and a permission request
    /// is held with `responder` (`request` is the one it asks for, worked out off the main thread). False when the
    /// request is turned away at once (nobody would answer it, or the cap is reached): its agent asks in its
    /// terminal, and the event is not applied either. The change is announced by `announce`.
    bool take(const AgentHookEvent& event, std::optional<PendingPermission> request,
              std::shared_ptr<HookResponder> responder);
    /// Emits `pendingPermissionsChanged` when `take` or `releaseAll` changed the requests since the last time.
    void announce();
    /// Hands every waiting request back to its terminal: the sessions are off. Announced by `announce`.
    void releaseAll();

    /// The one entry for the user's answers, from every place that takes them. An allow is refused (silently)
    /// unless the request may be approved here; an unknown id does nothing. Taken by value: its id may name the very
    /// request it removes.
    void answer(PermissionAnswer answer);

    /// Whether the island shows the waiting requests where the user can answer them; false at first. A request of
    /// a run that cannot ask in its terminal (`SessionOrigins::asksItsUser`) is taken only while they are shown:
    /// otherwise it gets the empty reply at once. Once they are hidden for `hiddenGrace`, such a request goes back
    /// if the user has read it (`ApprovalShowing::read`); one never read waits to be shown again, within the hold
    /// time.
    void setRequestsShown(bool shown);

    /// Which request is on screen and since when, as the approval card tells it; the card's buttons and the approve
    /// and deny hotkeys arm from it alike.
    ApprovalShowing& showing() { return m_showing; }

    /// Hands the request of a helper that closed its connection back at once (it was answered in the terminal,
    /// or the helper gave up).
    void releaseClosed(const std::shared_ptr<HookResponder>& responder);

    /// Why a request got the empty reply at once rather than being held.
    enum class TurnedAway {
        /// `HookSocket::maxHeld` requests wait already.
        cap,
        /// Holding its connection would take the descriptors that ordinary events are read with.
        descriptors,
    };
    /// A request was turned away, here or before it reached the desk: logged once for a run of them, until the
    /// requests held meanwhile have fallen to half.
    void turnedAway(TurnedAway why);

    /// Demonstration requests for screenshots (ids "foto-0", "foto-1" and so on), shown in place of the real ones
    /// until the next change; answering one does nothing.
    void photoFixture(const std::vector<AgentHookEvent>& pending);
    /// Shows the real requests again in place of demonstration ones.
    void dropFixture();

signals:
    void pendingPermissionsChanged(const std::vector<skerrow::PendingPermission>& pending);
    /// After every expiry check of the waiting requests, with those still waiting (none on the check that
    /// emptied them): the phone push's tick.
    void expiryChecked(const std::vector<skerrow::PendingPermission>& pending);
    /// The user answered the last waiting request of a session: its agent goes on at once.
    void resumed(const std::string& sessionID);

private:
    void publish();
    void replyAndForget(const std::string& id, PermissionDecision decision);
    /// A run of turned-away requests ends once the requests held have fallen to half.
    void noteHeldLeft();
    /// Whether any of them was still waiting.
    bool releaseRequests(const std::vector<std::string>& ids);
    void startExpiryTimer();
    void expire();
    /// The requests hidden for the grace that nobody answers in the terminal go back, those the user read.
    void releaseReadUnattended();

    Scheduling& m_scheduler;
    const std::function<Date()> m_clock;
    PermissionQueue m_queue;
    std::map<std::string, std::shared_ptr<HookResponder>> m_responders;
    /// The request each held connection carries, so a closed one is found at once however many are held.
    std::unordered_map<const HookResponder*, std::string> m_heldIDs;
    /// Waiting requests that nobody can answer in the terminal.
    std::set<std::string> m_unattended;
    bool m_requestsShown = false;
    ApprovalShowing m_showing;
    /// Changed by `take` or `releaseAll` since the last announcement.
    bool m_unannounced = false;
    /// How many were held when a turned-away request was last logged.
    std::optional<std::size_t> m_turnedAwayAt;
    CancelAction m_expiryTimer;
    CancelAction m_hiddenTimer;
    std::optional<std::vector<PendingPermission>> m_fixture;
    /// Declared last: timer work sees a whole desk or nothing.
    Liveness m_alive;
};

}  // namespace skerrow
