#pragma once

#include "Skerrow/Platform/BoundedProcess.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/GitHubStatus.h"
#include "SkerrowKit/Agents/GitHubStatusBook.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>
#include <QThreadPool>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The pull-request and CI badges of the sessions on this machine: while started, and while the island is open or
/// some local session works, it runs the GitHub command-line tool once per due session folder (two runs at most,
/// each folder at most once per interval) with a clean environment and hard limits, and publishes one badge per
/// folder. Lives on the main thread; the runs block threads of its own pool.
class GitHubStatusService : public QObject, public Service {
    Q_OBJECT

public:
    /// How the tool is found and how long one run may take; the defaults are the real ones. The lookup is a fixed
    /// list of places, never PATH.
    struct Tool {
        std::function<std::optional<std::string>()> locate = [] { return GitHubStatus::binary(); };
        TimeInterval timeout = GitHubStatus::timeout;
    };

    /// Created stopped, with the real tool. `scheduler` paces the polls; `clock` gives the current time.
    GitHubStatusService(Scheduling& scheduler, std::function<Date()> clock, QObject* parent = nullptr);
    GitHubStatusService(Scheduling& scheduler, std::function<Date()> clock, Tool tool, QObject* parent = nullptr);
    /// Stops the runs still under way and waits for them.
    ~GitHubStatusService() override;

    /// Set by the island model.
    std::function<bool()> isIslandOpen = [] { return false; };

    /// Takes the folders and the count of active sessions of the current list, and refreshes when either
    /// changed: a session event that changes neither costs one pass over the list and no copy.
    void setSessions(const std::vector<AgentSession>& sessions);
    /// Starts the runs that are due now; called on every session change and whenever the island opens.
    void refresh();
    /// Polls every interval from now on, refreshing at once; a second start changes nothing.
    void start() override;
    /// Forgets every badge and check; runs under way end unrecorded.
    void stop() override;
    bool isStarted() const { return m_enabled; }

    /// Folder to badge, only for folders that have one.
    const std::map<std::string, GitHubStatus::Badge>& badges() const { return m_badges; }
    /// Nothing for a session of another machine.
    std::optional<GitHubStatus::Badge> badge(const AgentSession& session) const;
    /// Folders whose run is under way since the last start.
    std::size_t runsUnderWay() const { return m_book.inFlight.size(); }

signals:
    /// Only when some folder's badge really changed.
    void badgesChanged(const std::map<std::string, skerrow::GitHubStatus::Badge>& badges);

private:
    void scheduleTick();
    void finish(const std::string& folder, const GitHubStatus::Outcome& outcome, Date started,
                std::uint64_t generation);
    /// What the tool gets of this process's environment, with its prompts, colours and notices turned off.
    static std::map<std::string, std::string> environment();
    static GitHubStatus::Outcome run(BoundedProcess::Request request, const BoundedProcess::Cancellation& cancellation);

    Scheduling& m_scheduler;
    const std::function<Date()> m_clock;
    const Tool m_tool;

    std::map<std::string, GitHubStatus::Badge> m_badges;
    GitHubStatusBook m_book;
    /// The folders of the local sessions, a sum of their hashes, and how many of those sessions are not idle.
    std::vector<std::string> m_folders;
    std::size_t m_fingerprint = 0;
    int m_active = 0;
    std::optional<CancelAction> m_timer;
    bool m_enabled = false;
    /// Counts the stops, so a run begun before one is never recorded in the book that came after it.
    std::uint64_t m_generation = 0;

    BoundedProcess::Cancellation m_cancellation;
    QThreadPool m_runs;
    Liveness m_liveness;
};

}  // namespace skerrow
