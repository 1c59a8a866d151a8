#include "Skerrow/Agents/SessionsService.h"

#include "Skerrow/Agents/DiscoveryFeed.h"
#include "Skerrow/Agents/GitPlaceCache.h"
#include "Skerrow/Agents/RemoteBridge.h"
#include "Skerrow/Platform/TerminalFocus.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/SessionDiscovery.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <set>
#include <span>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(hooksLog, "com.vardel.brimlet.hooks")
// Off unless asked for: one line per change of the published list, for following the app from outside.
Q_LOGGING_CATEGORY(sessionsLog, "com.vardel.brimlet.sessions", QtInfoMsg)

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
}

void SessionsService::start()
{
    if (m_started) return;
    const QPointer<SessionsService> service(this);
    auto server = std::make_unique<HookServer>(
        HookSocket::path(m_folders), HookSocket::maxMessage, "skerrow.hooks",
        [service](std::string message, std::shared_ptr<HookResponder> responder) {
            onMessage(service, std::move(message), std::move(responder));
        },
        [service](const std::shared_ptr<HookResponder>& responder) {
            onMainThread([service, responder] {
                if (service && service->m_started) service->m_desk.releaseClosed(responder);
            });
        });
    try {
        server->start();
        m_server = std::move(server);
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
    if (!m_policy.interval(PollingPolicy::Reading::sessionsPrune).isStopped()) schedulePrune();
}

void SessionsService::onMessage(const QPointer<SessionsService>& service, std::string message,
                                std::shared_ptr<HookResponder> responder)
{
    if (auto event = AgentHookEvent::parse(message)) {
        // A request's preview and risk grow with its input: they are worked out here, off the main thread.
        std::optional<PendingPermission> request;
        const bool waits = event->kind == AgentHookEvent::Kind::permissionRequest;
        if (waits) request = PermissionQueue::requestFor(*event);
        // A request's responder travels with it: a connection the service does not keep closes once it ran.
        onMainThread([service, event = std::move(*event), request = std::move(request),
                      responder = waits ? std::move(responder) : nullptr]() mutable {
            // An event accepted just before the module was switched off is not applied: it gets the empty reply.
            if (service && service->m_started) service->handle(event, std::move(request), std::move(responder));
        });
        // Every other event's answer is the empty one whatever it sets off: it is given once the event is queued
        // (the queue keeps the events in order), so the agent does not wait for the alerts, sounds and views.
        responder.reset();
        return;
    }
    // A status-line report, or nothing we read: either way its connection closes now, without a reply.
    if (const auto limits = RateLimits::parse(message)) {
        onMainThread([service, limits = *limits] {
            if (!service || !service->m_started) return;
            service->m_rateLimits = limits;
            emit service->rateLimitsChanged(service->m_rateLimits);
        });
    }
}

void SessionsService::handle(const AgentHookEvent& event, std::optional<PendingPermission> request,
                             std::shared_ptr<HookResponder> responder)
{
    const Date now = m_clock();
    // The requests change before the sessions, but are announced after them.
    if (!m_desk.take(event, std::move(request), std::move(responder))) return m_desk.announce();
    const AgentAlertSettings settings(m_preferences.object(AgentAlertSettings::finishedKey),
                                      m_preferences.object(AgentAlertSettings::failedKey),
                                      m_preferences.object(AgentAlertSettings::needsYouKey),
                                      m_preferences.object(AgentAlertSettings::minimumTurnKey));
    // No frontmost application is known here yet, so no alert is held back for it.
    const std::optional<std::string> frontmostBundleID;
    if (const auto alert = m_alerts.apply(event, now, settings, frontmostBundleID); alert && onAlert) onAlert(*alert);
    std::optional<std::pair<AgentState, Date>> before;
    if (const AgentSession* session = m_board.session(event.sessionID)) before = {session->state, session->updatedAt};
    m_board.apply(event, now);
    publishSession(event.sessionID, before);
    publishFlags();
    m_desk.announce();
}

void SessionsService::resume(const std::string& sessionID)
{
    std::optional<std::pair<AgentState, Date>> before;
    if (const AgentSession* session = m_board.session(sessionID)) before = {session->state, session->updatedAt};
    m_board.resume(sessionID, m_clock());
    publishSession(sessionID, before);
    publishFlags();
}

void SessionsService::schedulePrune()
{
    cancel(m_pruneTimer);
    m_pruneTimer = m_scheduler.schedule(pruneInterval, m_alive.guard([this] {
        m_pruneTimer = {};
        schedulePrune();
        pruneBoards();
        publish();
    }));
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
        schedulePrune();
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
    m_feeds.discovery.suspend();
    m_server.reset();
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

void SessionsService::publish()
{
    dropFixture();
    std::vector<AgentSession> published = localSessions();
    const std::size_t localCount = published.size();
    m_paired.localSessionsChanged(std::span(published).first(localCount));
    for (auto& session : AgentSession::byAttention(m_remoteSessions)) published.push_back(std::move(session));
    for (auto& session : m_feeds.bridge.sessions()) published.push_back(std::move(session));

    m_localCount = localCount;
    if (published != m_sessions) {
        m_sessions = std::move(published);
        announceSessions();
    }
    std::set<std::string> ids;
    for (const auto& session : m_sessions) ids.insert(session.id);
    m_alerts.prune(ids);
    publishFlags();
}

std::vector<AgentSession> SessionsService::localSessions()
{
    std::vector<AgentSession> local = SessionDiscovery::merge(m_board.ordered(), m_feeds.discovery.processes());
    std::set<std::string> ids;
    for (const auto& session : local) ids.insert(session.id);
    for (const auto& session : m_feeds.discovery.codexLogs()) {
        if (!ids.count(session.id)) local.push_back(session);
    }
    const Date now = m_clock();
    std::set<std::string> folders;
    for (auto& session : local) {
        session.gitPlace = m_feeds.gitPlaces.place(session.cwd, now);
        folders.insert(session.cwd);
    }
    m_feeds.gitPlaces.keepOnly(folders);
    return local;
}

void SessionsService::publishSession(const std::string& id, std::optional<std::pair<AgentState, Date>> before)
{
    // Found sessions may stand for this one, or stop doing so, and demonstration data goes: the whole list is
    // published again.
    if (!m_feeds.discovery.isEmpty() || m_fixture) return publish();
    const auto local = [this] { return std::span(m_sessions).first(m_localCount); };
    std::optional<AgentSession> fresh;
    if (const AgentSession* session = m_board.session(id)) {
        fresh = *session;
        fresh->gitPlace = m_feeds.gitPlaces.place(fresh->cwd, m_clock());
    }
    const AgentSession* after = fresh ? &*fresh : nullptr;
    auto old = local().end();
    if (before) {
        // Where the published copy stands: the list is in the board's order, so it is found by its place in it.
        old = std::lower_bound(local().begin(), local().end(), *before, [&](const AgentSession& s, const auto& key) {
            if (s.state != key.first) return s.state < key.first;
            if (s.updatedAt != key.second) return s.updatedAt > key.second;
            return s.id < id;
        });
        if (old != local().end() && old->id != id) old = local().end();
    }
    const bool wasListed = old != local().end();
    // Only this session can have left the published list, and only it can have joined the alert tracker.
    if (!after && std::none_of(m_sessions.begin() + static_cast<std::ptrdiff_t>(m_localCount), m_sessions.end(),
                               [&](const AgentSession& s) { return s.id == id; })) {
        m_alerts.forget(id);
    }
    if (wasListed && after && *old == *after) return;

    const auto begin = m_sessions.begin();
    if (wasListed && after) {
        // Moved to its new place, shifting only the sessions it passes.
        auto at = begin + (old - local().begin());
        *at = *after;
        const auto localEnd = begin + static_cast<std::ptrdiff_t>(m_localCount);
        const auto left = std::lower_bound(begin, at, *at, SessionBoard::before);
        if (left != at) {
            std::rotate(left, at, at + 1);
        } else {
            const auto right = std::lower_bound(at + 1, localEnd, *at, SessionBoard::before);
            std::rotate(at, at + 1, right);
        }
    } else if (wasListed) {
        m_sessions.erase(begin + (old - local().begin()));
        --m_localCount;
    } else if (after) {
        const auto localEnd = begin + static_cast<std::ptrdiff_t>(m_localCount);
        m_sessions.insert(std::lower_bound(begin, localEnd, *after, SessionBoard::before), *after);
        ++m_localCount;
    } else {
        return;
    }
    m_paired.localSessionsChanged(local());
    announceSessions();
}

void SessionsService::announceSessions()
{
    if (sessionsLog().isDebugEnabled()) {
        std::string line;
        for (const auto& session : m_sessions) {
            line += " " + session.id + " " + std::string(AgentStates::name(session.state));
            if (session.isDiscovered) line += " discovered";
            if (session.remoteHost) line += " remote=" + *session.remoteHost;
            if (session.gitPlace && session.gitPlace->branch) line += " branch=" + *session.gitPlace->branch;
            line += ";";
        }
        qCDebug(sessionsLog, "sessions:%s", line.c_str());
    }
    emit sessionsChanged(m_sessions);
}

void SessionsService::publishFlags()
{
    if (m_board.needsAttention() != m_needsAttention) {
        m_needsAttention = !m_needsAttention;
        emit needsAttentionChanged(m_needsAttention);
    }
    if (m_board.isWorking() != m_isWorking) {
        m_isWorking = !m_isWorking;
        emit isWorkingChanged(m_isWorking);
    }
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
