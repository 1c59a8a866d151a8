// The sessions service's feeds beside the hook socket: process and Codex-log discovery at the island's pace, the
// git places of local sessions, and the jump to a session's terminal.
#include "Skerrow/Agents/SessionsService.h"

#include "Skerrow/Agents/CodexSessionScanner.h"
#include "Skerrow/Platform/ProcessScanner.h"
#include "Skerrow/Platform/TerminalFocus.h"
#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Agents/SessionDiscovery.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Localization.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <set>
#include <utility>

namespace skerrow {

void SessionsService::updateDiscovery()
{
    const PollingPolicy::Interval interval = m_policy.interval(PollingPolicy::Reading::sessionsDiscovery);
    if (m_started && !interval.isStopped()) {
        // A running timer keeps its pace, also when the interval changed.
        if (m_discoveryTimer) return;
        discover();
        scheduleDiscovery(*interval.seconds);
        return;
    }
    // A run under way is not stopped, but finds no timer and is dropped.
    if (m_discoveryTimer) std::exchange(m_discoveryTimer, {})();
}

void SessionsService::scheduleDiscovery(TimeInterval interval)
{
    m_discoveryTimer = m_scheduler.schedule(interval, m_alive.guard([this, interval] {
        m_discoveryTimer = {};
        scheduleDiscovery(interval);
        discover();
    }));
}

void SessionsService::discover()
{
    if (m_discoveryRunning) return;
    m_discoveryRunning = true;
    const std::uint64_t id = ++m_discoveryID;
    const Date now = m_clock();
    const bool codex = codexEnabled();
    m_work.start([this, id, now, codex, home = m_folders.home] {
        const auto transcripts = [&home](const std::string& folder) {
            return ProcessScanner::transcripts(home, folder);
        };
        std::vector<AgentSession> claude = SessionDiscovery::sessions(ProcessScanner::scan(), transcripts, now);
        std::vector<AgentSession> logs;
        if (codex) logs = CodexSessionLog::sessions(CodexSessionScanner::scan(home, now, Calendar::current()), now);
        QMetaObject::invokeMethod(
            this,
            [this, id, claude = std::move(claude), logs = std::move(logs)]() mutable {
                finishDiscovery(std::move(claude), std::move(logs), id);
            },
            Qt::QueuedConnection);
    });
}

void SessionsService::finishDiscovery(std::vector<AgentSession> claude, std::vector<AgentSession> codex,
                                      std::uint64_t id)
{
    // A newer run owns the state, or discovery stopped meanwhile and what this one found may already be gone.
    if (id == m_discoveryID) {
        m_discoveryRunning = false;
        if (m_discoveryTimer) {
            m_discovered = std::move(claude);
            m_codexLogs = std::move(codex);
            publish();
        }
    }
    emit discoveryFinished();
}

void SessionsService::preferencesChanged()
{
    if (!m_started) return;
    codexOptionChanged();
    vpsOptionChanged();
}

bool SessionsService::codexEnabled() const
{
    return m_preferences.boolean(CodexSessionLog::enabledKey).value_or(CodexSessionLog::enabledDefault);
}

void SessionsService::codexOptionChanged()
{
    const bool on = codexEnabled();
    if (on == m_codexOptionWas) return;
    m_codexOptionWas = on;
    if (on) {
        if (m_started) discover();
        return;
    }
    m_codexLogs.clear();
    publish();
}

bool SessionsService::hasFeedSessions() const
{
    return !m_discovered.empty() || (!m_codexLogs.empty() && codexEnabled());
}

std::vector<AgentSession> SessionsService::localSessions()
{
    std::vector<AgentSession> local = SessionDiscovery::merge(m_board.ordered(), m_discovered);
    if (codexEnabled()) {
        std::set<std::string> ids;
        for (const auto& session : local) ids.insert(session.id);
        for (const auto& session : m_codexLogs) {
            if (!ids.count(session.id)) local.push_back(session);
        }
    }
    const Date now = m_clock();
    std::set<std::string> folders;
    for (auto& session : local) {
        session.gitPlace = gitPlace(session.cwd, now);
        folders.insert(session.cwd);
    }
    std::erase_if(m_gitPlaces, [&folders](const auto& entry) { return !folders.count(entry.first); });
    return local;
}

std::optional<GitPlace> SessionsService::gitPlace(const std::string& cwd, Date now)
{
    const auto cached = m_gitPlaces.find(cwd);
    const bool stale = cached == m_gitPlaces.end() || now - cached->second.at >= gitPlaceLifetime;
    if (stale && !cwd.empty() && m_gitReading.insert(cwd).second) {
        m_work.start([this, cwd] {
            std::optional<GitPlace> place = GitPlace::read(cwd);
            QMetaObject::invokeMethod(
                this, [this, cwd, place = std::move(place)] { gitPlaceRead(cwd, place); }, Qt::QueuedConnection);
        });
    }
    // The previous place while a new one is read.
    if (cached == m_gitPlaces.end()) return std::nullopt;
    return cached->second.place;
}

void SessionsService::gitPlaceRead(const std::string& cwd, std::optional<GitPlace> place)
{
    m_gitReading.erase(cwd);
    auto& entry = m_gitPlaces[cwd];
    const bool changed = entry.place != place;
    entry = {std::move(place), m_clock()};
    if (changed) publish();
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
