#pragma once

#include "Skerrow/Agents/HookInbox.h"
#include "Skerrow/Agents/HookServer.h"
#include "Skerrow/Agents/PairedService.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionFeeds.h"
#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/SessionBoard.h"
#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skerrow {

/// The app's hub of agent sessions, on the main thread: it listens on the hook socket, folds every event into the
/// session board and the alerts, hands it to the permission desk, which holds the requests, and publishes the
/// merged sessions. Published values change only when they really change, each with its signal.
/// Beside the hook sessions it publishes those of its feeds (the agent processes and Codex logs found while the
/// island is open, and the sessions the remote bridge forwards) and of paired machines, and gives local sessions
/// their git place. Jumps to a terminal run on its own threads; their results are taken on the main thread.
class SessionsService : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(bool needsAttention READ needsAttention NOTIFY needsAttentionChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    /// Seconds between two prunes of the boards while the polling policy allows them.
    static constexpr TimeInterval pruneInterval = 60;
    /// The most hook arrivals taken in one turn of the main thread; the list is published once a turn, and
    /// whatever else waits (a quit first of all) is served before the next.
    static constexpr std::size_t arrivalsPerTurn = 256;

    /// Opens nothing. `clock` gives the current time; `scheduler` runs the prune timer; `desk` holds the permission
    /// requests the hook socket brings, and outlives the service; `feeds` are started and stopped with it.
    SessionsService(Preferences& preferences, UserFolders folders, Scheduling& scheduler, std::function<Date()> clock,
                    PermissionDesk& desk, SessionFeeds feeds, QObject* parent = nullptr);
    ~SessionsService() override;

    const std::vector<AgentSession>& sessions() const { return m_sessions; }
    /// Some hook session waits for the user; sessions from elsewhere never count.
    bool needsAttention() const { return m_needsAttention; }
    bool isWorking() const { return m_isWorking; }
    /// The latest status-line report.
    const std::optional<RateLimits>& rateLimits() const { return m_rateLimits; }
    /// The last error to show the user; empty when there was none.
    QString lastError() const { return m_lastError; }

    /// Shows a neighbour's text (the Claude hook settings') as the last error; empty clears it.
    void reportError(const QString& text) { setLastError(text); }
    /// Our status line is gone: the last report no longer stands.
    void forgetRateLimits();

    /// Opens the hook socket and starts the feeds and the paired machines; does nothing when already started.
    void start() override;
    /// Closes what `start()` opened, suspends the feeds and has the desk hand every waiting request back to its
    /// terminal; nothing when not started.
    void suspend() override;
    /// The same as `suspend()`: nothing of the sessions runs while they are off.
    void stop() override { suspend(); }
    bool isStarted() const { return m_started; }

    const PollingPolicy& policy() const { return m_policy; }
    /// Re-plans the prune timer when the policy really changes, and hands the policy to discovery.
    void setPolicy(const PollingPolicy& policy);

    /// Brings the session's terminal or editor to the front: an editor opens the folder, a session whose terminal
    /// is a tmux pane gets that pane selected, and the window of the terminal that shows it is activated. When a
    /// terminal tab was to be chosen and neither could be done, or no terminal of the session is known,
    /// `lastError` says so.
    void jump(const TerminalJump::Target& target);
    /// How a jump brings the terminal forward, off the main thread: true when it did. The desktop's own unless
    /// replaced.
    std::function<bool(const TerminalJump::Target&)> focus = focusTerminal;

    /// Demonstration data for screenshots, shown in place of the published sessions, the desk's requests (ids
    /// "foto-0", "foto-1" and so on) and rate limits; the service's own board, queue and connections stay as
    /// they are, so answering a demonstration request does nothing. The next publish shows the real state again.
    void photoFixture(std::vector<AgentSession> sessions, const std::vector<AgentHookEvent>& pending,
                      std::optional<RateLimits> rateLimits);

    /// Set by the island model; called with every alert the events raise.
    std::function<void(const AgentAlert&)> onAlert;

    /// The desk that holds the requests the hook socket brings.
    PermissionDesk& permissions() const { return m_desk; }
    /// The agent processes and Codex logs found beside the hook socket.
    DiscoveryFeed& discovery() const { return m_feeds.discovery; }
    /// The sessions a remote server forwards.
    RemoteBridge& bridge() const { return m_feeds.bridge; }

    PairedService& paired() { return m_paired; }
    /// The server of the hook socket while started.
    HookServer* server() const { return m_server.get(); }

signals:
    void sessionsChanged(const std::vector<skerrow::AgentSession>& sessions);
    /// After a jump has been carried out, successful or not.
    void jumped();
    void needsAttentionChanged(bool needsAttention);
    void isWorkingChanged(bool isWorking);
    /// Also for a report equal to the previous one.
    void rateLimitsChanged(const std::optional<skerrow::RateLimits>& rateLimits);
    void lastErrorChanged(const QString& lastError);

private:
    /// Where a session stood in the order, by state and last update, before an event moved it.
    using Standing = std::pair<AgentState, Date>;
    /// The sessions a turn changed, each with its standing before the turn (none for a new one).
    using Changes = std::map<std::string, std::optional<Standing>>;

    /// Runs on the server's thread: decodes and hands over to the main thread, touching no state.
    static void onMessage(const QPointer<SessionsService>& service, const std::shared_ptr<HookInbox>& inbox,
                          std::string message, std::shared_ptr<HookResponder> responder);
    /// Any thread: queues the arrival and wakes the main thread when no turn is due yet.
    static void arrive(const QPointer<SessionsService>& service, const std::shared_ptr<HookInbox>& inbox,
                       HookInbox::Arrival arrival, std::size_t bytes);
    static void wake(const QPointer<SessionsService>& service, const std::shared_ptr<HookInbox>& inbox);
    /// Takes the oldest arrivals, at most `arrivalsPerTurn`, and publishes what they changed.
    void takeTurn();
    void take(HookInbox::Event& arrival, const AgentAlertSettings& settings, Changes& changes);
    void take(HookInbox::Report& arrival);
    void take(HookInbox::Closed& arrival);
    void take(HookInbox::TurnedAway& arrival);
    /// Everything published anew from the board, the feeds and the paired machines.
    void publish();
    /// After a turn: only the sessions it changed move in the published list, so its cost grows with the number
    /// of sessions only once, however many events the turn took.
    void publishSessions(const Changes& changes);
    /// Takes the local sessions at these places (in rising order) out of the published list.
    void closeUp(const std::vector<std::size_t>& dropped);
    /// Puts these sessions (in the board's order) at their places in the published local list.
    void mergeIn(std::vector<AgentSession>& joined);
    /// After one event: only its session moves, shifting only the sessions it passes.
    void publishSession(const std::string& id, const std::optional<Standing>& before);
    /// The board's session as published, with its git place; nothing when it left the board.
    std::optional<AgentSession> publishedCopy(const std::string& id);
    /// Where the session stands in the published local list, found by its standing; `m_localCount` when it is
    /// not listed.
    std::size_t listedAt(const std::string& id, const std::optional<Standing>& before) const;
    /// A session gone from the board, and from the remote ones too, leaves the alert tracker.
    void forgetAlertsIfGone(const std::string& id);
    /// The published local sessions have changed: the paired machines and the neighbours hear of them.
    void announceLocalChange();
    void publishFlags();
    void announceSessions();
    /// Shows the real sessions and requests again in place of demonstration data.
    void dropFixture();
    /// The desk's answer let a session's agent go on.
    void resume(const std::string& sessionID);
    void setLastError(const QString& error);

    /// The local list as published: hook sessions, then discovered and Codex sessions, with their git places.
    std::vector<AgentSession> localSessions();
    /// Runs on a worker thread.
    static bool focusTerminal(const TerminalJump::Target& target);

    /// The prune runs every `pruneInterval` while a board holds a session and the policy allows: with none, a
    /// closed island has nothing to wake the program for.
    void followPrune();
    void pruneBoards();
    /// Plans the end of the earliest compaction still showing, if any.
    void scheduleCompactionEnd();
    /// Ends the compactions that reached their bound and publishes their sessions.
    void endCompactions();

    Preferences& m_preferences;
    const UserFolders m_folders;
    Scheduling& m_scheduler;
    const std::function<Date()> m_clock;
    PermissionDesk& m_desk;
    const SessionFeeds m_feeds;

    /// The board's sessions in its order, then the remote ones.
    std::vector<AgentSession> m_sessions;
    std::size_t m_localCount = 0;
    bool m_needsAttention = false;
    bool m_isWorking = false;
    std::optional<RateLimits> m_rateLimits;
    QString m_lastError;

    PairedService m_paired;
    std::vector<AgentSession> m_remoteSessions;
    SessionBoard m_board;
    AgentAlertTracker m_alerts;
    CancelAction m_pruneTimer;
    CancelAction m_compactionTimer;
    /// What the server handed over and the main thread has not taken yet; one for each start.
    std::shared_ptr<HookInbox> m_inbox;
    std::unique_ptr<HookServer> m_server;
    /// Jumps; waited for before the service goes.
    QThreadPool m_work;

    /// Demonstration data stands in for the real sessions.
    bool m_fixture = false;

    PollingPolicy m_policy;
    bool m_started = false;
    /// Declared last: timer work sees a whole service or nothing.
    Liveness m_alive;
};

}  // namespace skerrow
