#include "Skerrow/Agents/SessionsService.h"

#include "Skerrow/Agents/DiscoveryFeed.h"
#include "Skerrow/Agents/GitPlaceCache.h"
#include "Skerrow/Agents/RemoteBridge.h"
#include "Skerrow/Platform/TerminalFocus.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <span>
#include <type_traits>
#include <variant>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(hooksLog, "com.vardel.brimlet.hooks")

/// Stops a timer and forgets it.
void cancel(CancelAction& timer)
{
    if (!timer) return;
    timer();
    timer = {};
}

template <typename Work>
void onMainThread(Work work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

}  // namespace

SessionsService::SessionsService(Preferences& preferences, UserFolders folders, Scheduling& scheduler,
                                 std::function<Date()> clock, PermissionDesk& desk, SessionFeeds feeds, QObject* parent)
    : QObject(parent),
      m_preferences(preferences),
      m_folders(std::move(folders)),
      m_scheduler(scheduler),
      m_clock(std::move(clock)),
      m_desk(desk),
      m_feeds(feeds),
      m_paired(PairedService::Platform::system(), preferences)
{
    connect(&m_desk, &PermissionDesk::resumed, this, &SessionsService::resume);
    connect(&m_feeds.discovery, &DiscoveryFeed::changed, this, &SessionsService::publish);
    connect(&m_feeds.gitPlaces, &GitPlaceCache::changed, this, &SessionsService::publish);
    connect(&m_feeds.bridge, &RemoteBridge::changed, this, &SessionsService::publish);
    connect(&m_feeds.bridge, &RemoteBridge::errorReported, this, &SessionsService::setLastError);
}

SessionsService::~SessionsService()
{
    // The server's thread ends before anything it could hand over goes away.
    m_server.reset();
    m_work.waitForDone();
    cancel(m_pruneTimer);
    cancel(m_compactionTimer);
}

void SessionsService::start()
{
    if (m_started) return;
    const QPointer<SessionsService> service(this);
    auto inbox = std::make_shared<HookInbox>();
    auto server = std::make_unique<HookServer>(
        HookSocket::path(m_folders), HookSocket::maxMessage, "skerrow.hooks",
        [service, inbox](std::string message, std::shared_ptr<HookResponder> responder) {
            onMessage(service, inbox, std::move(message), std::move(responder));
        },
        [service, inbox](const std::shared_ptr<HookResponder>& responder) {
            arrive(service, inbox, HookInbox::Closed{responder}, 0);
        },
        [inbox] { return inbox->full(); });
    try {
        server->start();
        m_server = std::move(server);
        m_inbox = std::move(inbox);
    } catch (const std::exception& error) {
        qCWarning(hooksLog, "not listening for hooks: %s", error.what());
        setLastError(
            QString::fromStdString(L("Não deu para abrir o canal dos hooks (%@).", HookServer::openFailure(error))));
    }
    m_started = true;
    m_feeds.bridge.start();
    m_paired.onRemoteChange = [this](const std::vector<AgentSession>& sessions) {
        if (sessions == m_remoteSessions) return;
        m_remoteSessions = sessions;
        publish();
    };
    m_paired.onNeedLocalSessions = [this] {
        m_paired.localSessionsChanged(std::span(m_sessions).first(std::min(m_localCount, m_sessions.size())));
    };
    m_paired.start();
    m_feeds.discovery.start();
    followPrune();
}

void SessionsService::onMessage(const QPointer<SessionsService>& service, const std::shared_ptr<HookInbox>& inbox,
                                std::string message, std::shared_ptr<HookResponder> responder)
{
    if (auto event = AgentHookEvent::parse(message)) {
        const bool waits = event->kind == AgentHookEvent::Kind::permissionRequest;
        // Held, its descriptors would be taken from the ordinary events: it gets the empty reply now and its
        // agent asks in its terminal; the event is not applied, as for any request turned away.
        if (waits && responder && !responder->mayHold()) return arrive(service, inbox, HookInbox::TurnedAway{}, 0);
        // A request's preview and risk grow with its input: they are worked out here, off the main thread.
        std::optional<PendingPermission> request;
        if (waits) request = PermissionQueue::requestFor(*event);
        // A request's responder travels with it: a connection the service does not keep closes once it ran.
        arrive(service, inbox,
               HookInbox::Event{std::move(*event), std::move(request), waits ? std::move(responder) : nullptr},
               message.size());
        // Every other event's answer is the empty one whatever it sets off: it is given once the event is queued
        // (the queue keeps the events in order), so the agent does not wait for the alerts, sounds and views.
        responder.reset();
        return;
    }
    // A status-line report, or nothing we read: either way its connection closes now, without a reply.
    if (const auto limits = RateLimits::parse(message))
        arrive(service, inbox, HookInbox::Report{*limits}, message.size());
}

void SessionsService::arrive(const QPointer<SessionsService>& service, const std::shared_ptr<HookInbox>& inbox,
                             HookInbox::Arrival arrival, std::size_t bytes)
{
    if (inbox->put(std::move(arrival), bytes)) wake(service, inbox);
}

void SessionsService::wake(const QPointer<SessionsService>& service, const std::shared_ptr<HookInbox>& inbox)
{
    // Arrivals of an earlier start are dropped with its inbox: accepted just before the module was switched off,
    // they are not applied and their connections get the empty reply.
    onMainThread([service, inbox] {
        if (service && service->m_started && service->m_inbox == inbox) service->takeTurn();
    });
}

void SessionsService::takeTurn()
{
    const std::shared_ptr<HookInbox> inbox = m_inbox;
    const AgentAlertSettings settings(m_preferences.object(AgentAlertSettings::finishedKey),
                                      m_preferences.object(AgentAlertSettings::failedKey),
                                      m_preferences.object(AgentAlertSettings::needsYouKey),
                                      m_preferences.object(AgentAlertSettings::minimumTurnKey));
    Changes changes;
    for (auto& arrival : inbox->take(arrivalsPerTurn)) {
        // Switched off by what an arrival set off: the rest is not applied, as after any suspend.
        if (!m_started) return;
        std::visit(
            [&](auto& taken) {
                if constexpr (std::is_same_v<std::decay_t<decltype(taken)>, HookInbox::Event>) {
                    take(taken, settings, changes);
                } else {
                    take(taken);
                }
            },
            arrival);
    }
    // The requests change before the sessions, but are announced after them.
    publishSessions(changes);
    publishFlags();
    m_desk.announce();
    followPrune();
    if (!changes.empty()) scheduleCompactionEnd();
    // The next turn comes after whatever else waits on this thread.
    if (inbox->turnEnds()) wake(this, inbox);
}

void SessionsService::take(HookInbox::Event& arrival, const AgentAlertSettings& settings, Changes& changes)
{
    const AgentHookEvent& event = arrival.event;
    const Date now = m_clock();
    if (!m_desk.take(event, std::move(arrival.request), std::move(arrival.responder))) return;
    // No frontmost application is known here yet, so no alert is held back for it.
    const std::optional<std::string> frontmostBundleID;
    if (const auto alert = m_alerts.apply(event, now, settings, frontmostBundleID); alert && onAlert) onAlert(*alert);
    const AgentSession* session = m_board.session(event.sessionID);
    changes.try_emplace(event.sessionID,
                        session ? std::optional<Standing>(Standing{session->state, session->updatedAt}) : std::nullopt);
    m_board.apply(event, now);
}

void SessionsService::take(HookInbox::Report& arrival)
{
    m_rateLimits = arrival.limits;
    emit rateLimitsChanged(m_rateLimits);
}

void SessionsService::take(HookInbox::Closed& arrival) { m_desk.releaseClosed(arrival.responder); }

void SessionsService::take(HookInbox::TurnedAway&) { m_desk.turnedAway(PermissionDesk::TurnedAway::descriptors); }

void SessionsService::resume(const std::string& sessionID)
{
    std::optional<Standing> before;
    if (const AgentSession* session = m_board.session(sessionID)) before = Standing{session->state, session->updatedAt};
    m_board.resume(sessionID, m_clock());
    publishSession(sessionID, before);
    publishFlags();
}

void SessionsService::followPrune()
{
    const bool due = m_started && !m_policy.interval(PollingPolicy::Reading::sessionsPrune).isStopped() &&
                     (!m_board.sessions().empty() || m_feeds.bridge.hasSessions());
    if (!due) return cancel(m_pruneTimer);
    if (m_pruneTimer) return;
    m_pruneTimer = m_scheduler.schedule(pruneInterval, m_alive.guard([this] {
        m_pruneTimer = {};
        pruneBoards();
        // Publishing arms the next prune while a session is left.
        publish();
    }));
}

void SessionsService::scheduleCompactionEnd()
{
    cancel(m_compactionTimer);
    const std::optional<Date> end = m_board.nextCompactionEnd();
    if (!end) return;
    m_compactionTimer = m_scheduler.schedule(std::max(0.0, *end - m_clock()), m_alive.guard([this] {
        m_compactionTimer = {};
        endCompactions();
    }));
}

void SessionsService::endCompactions()
{
    Changes changes;
    for (const std::string& id : m_board.endCompactions(m_clock())) {
        // A compacting session works, and its last event stays its last.
        changes.try_emplace(id, Standing{AgentState::working, m_board.session(id)->updatedAt});
    }
    publishSessions(changes);
    publishFlags();
    scheduleCompactionEnd();
}

void SessionsService::pruneBoards()
{
    m_board.prune(m_clock());
    m_feeds.bridge.prune(m_clock());
}

void SessionsService::setPolicy(const PollingPolicy& policy)
{
    if (policy == m_policy) return;
    m_policy = policy;
    m_feeds.discovery.setPolicy(m_policy);
    if (m_policy.interval(PollingPolicy::Reading::sessionsPrune).isStopped()) {
        cancel(m_pruneTimer);
    } else if (!m_pruneTimer && m_started) {
        pruneBoards();
        publish();
    }
}

void SessionsService::suspend()
{
    if (!m_started) return;
    m_started = false;
    m_desk.releaseAll();
    cancel(m_pruneTimer);
    cancel(m_compactionTimer);
    m_feeds.discovery.suspend();
    m_server.reset();
    // What the server handed over and no turn took is not applied: its connections get the empty reply.
    m_inbox.reset();
    m_feeds.bridge.suspend();
    m_paired.stop();
    m_board = SessionBoard{};
    if (m_rateLimits) {
        m_rateLimits.reset();
        emit rateLimitsChanged(m_rateLimits);
    }
    publish();
    m_desk.announce();
}

void SessionsService::photoFixture(std::vector<AgentSession> sessions, const std::vector<AgentHookEvent>& pending,
                                   std::optional<RateLimits> rateLimits)
{
    m_fixture = true;
    m_sessions = std::move(sessions);
    m_localCount = m_sessions.size();
    announceSessions();
    m_desk.photoFixture(pending);
    m_rateLimits = std::move(rateLimits);
    emit rateLimitsChanged(m_rateLimits);
    const auto any = [this](AgentState state) {
        return std::any_of(m_sessions.begin(), m_sessions.end(), [state](const auto& s) { return s.state == state; });
    };
    if (any(AgentState::waiting) != m_needsAttention) emit needsAttentionChanged(m_needsAttention = !m_needsAttention);
    if (any(AgentState::working) != m_isWorking) emit isWorkingChanged(m_isWorking = !m_isWorking);
}

void SessionsService::dropFixture()
{
    if (!std::exchange(m_fixture, false)) return;
    m_desk.dropFixture();
}

void SessionsService::forgetRateLimits()
{
    if (!m_rateLimits) return;
    m_rateLimits.reset();
    emit rateLimitsChanged(m_rateLimits);
}

void SessionsService::setLastError(const QString& error)
{
    if (error == m_lastError) return;
    m_lastError = error;
    emit lastErrorChanged(m_lastError);
}

void SessionsService::jump(const TerminalJump::Target& target)
{
    setLastError({});
    const TerminalJump::Action action = TerminalJump::action(target);
    if (const auto* open = std::get_if<TerminalJump::OpenURL>(&action)) {
        // A link nothing opens falls back to bringing the session's terminal forward.
        if (QDesktopServices::openUrl(QUrl(QString::fromStdString(open->url)))) {
            emit jumped();
            return;
        }
    }
    const bool choseTab = std::holds_alternative<TerminalJump::Script>(action);
    const bool knowsTerminal = target.tty && TerminalJump::validTTY(*target.tty);
    m_work.start([this, target, choseTab, knowsTerminal, focus = focus] {
        const bool focused = focus(target);
        QMetaObject::invokeMethod(
            this,
            [this, focused, choseTab, knowsTerminal] {
                // No terminal here can be told to pick a tab; when neither a tmux pane nor the terminal's window
                // could stand in, the user hears why.
                if (!focused && choseTab) {
                    setLastError(QString::fromStdString(
                        L("Não deu para escolher a aba no terminal. Rode o agente dentro do tmux para o Brimlet "
                          "achar o painel, ou abra a aba à mão.")));
                } else if (!focused && !knowsTerminal) {
                    // Nothing to bring forward: a jump that cannot happen says so rather than nothing.
                    setLastError(QString::fromStdString(L("Nenhum terminal conhecido para esta sessão.")));
                }
                emit jumped();
            },
            Qt::QueuedConnection);
    });
}

bool SessionsService::focusTerminal(const TerminalJump::Target& target)
{
    const auto tty = target.tty ? TerminalJump::validTTY(*target.tty) : std::nullopt;
    if (!tty) return false;
    // A pane shown by a tmux client: the client's terminal is the window to bring forward.
    const TerminalFocus::TmuxSelection tmux = TerminalFocus::selectTmuxPane(*tty);
    const bool raised = TerminalFocus::raiseTerminalWindow(tmux.clientTerminal.value_or(*tty));
    return tmux.selected || raised;
}

}  // namespace skerrow
