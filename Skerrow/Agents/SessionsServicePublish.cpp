// The sessions service's published list: built whole from the board and the feeds, or moved only where the
// sessions of a turn changed.
#include "Skerrow/Agents/DiscoveryFeed.h"
#include "Skerrow/Agents/GitPlaceCache.h"
#include "Skerrow/Agents/RemoteBridge.h"
#include "Skerrow/Agents/SessionsService.h"
#include "SkerrowKit/Agents/SessionDiscovery.h"

#include <QLoggingCategory>

#include <algorithm>
#include <set>
#include <span>

namespace skerrow {
namespace {
// Off unless asked for: one line per change of the published list, for following the app from outside.
Q_LOGGING_CATEGORY(sessionsLog, "com.vardel.brimlet.sessions", QtInfoMsg)
}  // namespace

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
    followPrune();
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

void SessionsService::publishSessions(const Changes& changes)
{
    if (changes.empty()) return;
    // Found sessions may stand for these, or stop doing so, and demonstration data goes: the whole list is
    // published again.
    if (!m_feeds.discovery.isEmpty() || m_fixture) return publish();
    if (changes.size() == 1) return publishSession(changes.begin()->first, changes.begin()->second);

    // Many sessions changed: they leave their places and join at their new ones in two passes over the list, each
    // moving only the sessions after the first place it touches, rather than each shifting the list on its own.
    std::vector<std::size_t> dropped;
    std::vector<AgentSession> joined;
    for (const auto& [id, before] : changes) {
        std::optional<AgentSession> fresh = publishedCopy(id);
        if (!fresh) forgetAlertsIfGone(id);
        const std::size_t at = listedAt(id, before);
        const bool listed = at < m_localCount;
        if (listed && fresh && m_sessions[at] == *fresh) continue;
        if (listed) dropped.push_back(at);
        if (fresh) joined.push_back(std::move(*fresh));
    }
    if (dropped.empty() && joined.empty()) return;
    std::sort(dropped.begin(), dropped.end());
    std::sort(joined.begin(), joined.end(), SessionBoard::before);
    closeUp(dropped);
    mergeIn(joined);
    announceLocalChange();
}

void SessionsService::closeUp(const std::vector<std::size_t>& dropped)
{
    if (dropped.empty()) return;
    auto drop = dropped.begin();
    std::size_t to = dropped.front();
    for (std::size_t from = to; from < m_sessions.size(); ++from) {
        if (drop != dropped.end() && *drop == from) {
            ++drop;
            continue;
        }
        m_sessions[to++] = std::move(m_sessions[from]);
    }
    m_sessions.erase(m_sessions.begin() + static_cast<std::ptrdiff_t>(to), m_sessions.end());
    m_localCount -= dropped.size();
}

void SessionsService::mergeIn(std::vector<AgentSession>& joined)
{
    if (joined.empty()) return;
    const auto localEnd = m_sessions.begin() + static_cast<std::ptrdiff_t>(m_localCount);
    m_sessions.insert(localEnd, joined.size(), AgentSession{});
    // From the back: the later of the two heads goes to the last free place, until the joined ones are all in.
    auto old = static_cast<std::ptrdiff_t>(m_localCount) - 1;
    auto next = static_cast<std::ptrdiff_t>(joined.size()) - 1;
    auto to = static_cast<std::ptrdiff_t>(m_localCount + joined.size()) - 1;
    while (next >= 0) {
        if (old >= 0 && SessionBoard::before(joined[std::size_t(next)], m_sessions[std::size_t(old)])) {
            m_sessions[std::size_t(to--)] = std::move(m_sessions[std::size_t(old--)]);
        } else {
            m_sessions[std::size_t(to--)] = std::move(joined[std::size_t(next--)]);
        }
    }
    m_localCount += joined.size();
}

void SessionsService::publishSession(const std::string& id, const std::optional<Standing>& before)
{
    if (!m_feeds.discovery.isEmpty() || m_fixture) return publish();
    const std::optional<AgentSession> fresh = publishedCopy(id);
    if (!fresh) forgetAlertsIfGone(id);
    const std::size_t listed = listedAt(id, before);
    const bool wasListed = listed < m_localCount;
    if (wasListed && fresh && m_sessions[listed] == *fresh) return;

    const auto begin = m_sessions.begin();
    const auto localEnd = begin + static_cast<std::ptrdiff_t>(m_localCount);
    const auto at = begin + static_cast<std::ptrdiff_t>(listed);
    if (wasListed && fresh) {
        // Moved to its new place, shifting only the sessions it passes.
        *at = *fresh;
        const auto left = std::lower_bound(begin, at, *at, SessionBoard::before);
        if (left != at) {
            std::rotate(left, at, at + 1);
        } else {
            const auto right = std::lower_bound(at + 1, localEnd, *at, SessionBoard::before);
            std::rotate(at, at + 1, right);
        }
    } else if (wasListed) {
        m_sessions.erase(at);
        --m_localCount;
    } else if (fresh) {
        m_sessions.insert(std::lower_bound(begin, localEnd, *fresh, SessionBoard::before), *fresh);
        ++m_localCount;
    } else {
        return;
    }
    announceLocalChange();
}

std::optional<AgentSession> SessionsService::publishedCopy(const std::string& id)
{
    const AgentSession* session = m_board.session(id);
    if (!session) return std::nullopt;
    AgentSession copy = *session;
    copy.gitPlace = m_feeds.gitPlaces.place(copy.cwd, m_clock());
    return copy;
}

std::size_t SessionsService::listedAt(const std::string& id, const std::optional<Standing>& before) const
{
    if (!before) return m_localCount;
    // The list is in the board's order, so the published copy is found by its place in it.
    const auto local = std::span(m_sessions).first(m_localCount);
    const auto found = std::lower_bound(local.begin(), local.end(), *before,
                                        [&](const AgentSession& s, const auto& key) {
                                            if (s.state != key.first) return s.state < key.first;
                                            if (s.updatedAt != key.second) return s.updatedAt > key.second;
                                            return s.id < id;
                                        });
    return found != local.end() && found->id == id ? static_cast<std::size_t>(found - local.begin()) : m_localCount;
}

void SessionsService::forgetAlertsIfGone(const std::string& id)
{
    // Only this session can have left the published list, and only it can have joined the alert tracker.
    if (std::none_of(m_sessions.begin() + static_cast<std::ptrdiff_t>(m_localCount), m_sessions.end(),
                     [&](const AgentSession& s) { return s.id == id; })) {
        m_alerts.forget(id);
    }
}

void SessionsService::announceLocalChange()
{
    m_paired.localSessionsChanged(std::span(m_sessions).first(m_localCount));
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

}  // namespace skerrow
