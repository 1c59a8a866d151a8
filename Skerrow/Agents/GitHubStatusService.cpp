/*
 * Runs the GitHub tool in the folders of local sessions and keeps one badge for each folder that
 * has one. refresh asks the book which folders are due, marks them begun and queues their runs on
 * the pool. A run posts its outcome back to the object's own thread, where finish updates the book
 * and the badges, so neither needs a lock. Each run carries the generation it began in, which lets
 * finish drop results from before a stop.
 */
#include "Skerrow/Agents/GitHubStatusService.h"

#include <QLoggingCategory>
#include <QThread>

#include <functional>
#include <set>
#include <sys/stat.h>

extern char** environ;

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(githubLog, "com.vardel.brimlet.github")

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isPassedOn(std::string_view name)
{
    static const std::set<std::string_view> exact = {"HOME", "USER",   "LOGNAME",         "TMPDIR",
                                                     "LANG", "LC_ALL", "XDG_CONFIG_HOME", "SSH_AUTH_SOCK"};
    return exact.contains(name) || name.starts_with("GH_") || name.starts_with("GITHUB_");
}

const char* outcomeName(GitHubStatus::Outcome::Kind kind)
{
    switch (kind) {
    case GitHubStatus::Outcome::Kind::pr: return "pr";
    case GitHubStatus::Outcome::Kind::noPR: return "sem pr";
    case GitHubStatus::Outcome::Kind::failure: return "falhou";
    }
    return "";
}

}  // namespace

GitHubStatusService::GitHubStatusService(Scheduling& scheduler, std::function<Date()> clock, QObject* parent)
    : GitHubStatusService(scheduler, std::move(clock), Tool{}, parent)
{
}

GitHubStatusService::GitHubStatusService(Scheduling& scheduler, std::function<Date()> clock, Tool tool, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_clock(std::move(clock)), m_tool(std::move(tool))
{
    // The book never lets more than two runs start; the pool keeps it so across a stop and a start too.
    m_runs.setMaxThreadCount(static_cast<int>(GitHubStatus::maxConcurrent));
    m_runs.setThreadPriority(QThread::LowPriority);
}

GitHubStatusService::~GitHubStatusService()
{
    // Cancelling first keeps the wait short; without it a run could go on to its timeout. The pool
    // must be done before the members go, since the runs use m_cancellation.
    m_cancellation.cancel();
    m_runs.waitForDone();
}

void GitHubStatusService::setSessions(const std::vector<AgentSession>& sessions)
{
    // The folders as a set, whatever their order: sessions move in the list with nearly every event.
    int active = 0;
    std::size_t count = 0;
    std::size_t fingerprint = 0;
    for (const AgentSession& session : sessions) {
        if (session.isRemote()) continue;
        if (session.state != AgentState::idle) ++active;
        // Adding the hashes makes order irrelevant: folders a, b and b, a give the same sum, and
        // unsigned overflow just wraps.
        fingerprint += std::hash<std::string>{}(session.cwd);
        ++count;
    }
    const bool sameFolders = count == m_folders.size() && fingerprint == m_fingerprint;
    if (sameFolders && active == m_active) return;
    // A session starting or stopping work leaves the folders as they are: they are copied only when they change.
    if (!sameFolders) {
        m_folders.clear();
        for (const AgentSession& session : sessions) {
            if (!session.isRemote()) m_folders.push_back(session.cwd);
        }
    }
    m_fingerprint = fingerprint;
    // Kept even while stopped, when refresh starts nothing, so a later start has the current
    // folders and count.
    m_active = active;
    refresh();
}

void GitHubStatusService::start()
{
    m_enabled = true;
    if (m_timer) return;
    scheduleTick();
    refresh();
}

void GitHubStatusService::stop()
{
    m_enabled = false;
    // Runs queued or under way carry the old number, and finish drops them by it.
    ++m_generation;
    if (m_timer) (*m_timer)();
    m_timer.reset();
    m_book = GitHubStatusBook();
    if (m_badges.empty()) return;
    m_badges.clear();
    emit badgesChanged(m_badges);
}

void GitHubStatusService::scheduleTick()
{
    // Arms the next tick before refreshing, so polling goes on even when refresh returns early, as
    // with the island closed and no session active.
    m_timer = m_scheduler.schedule(GitHubStatus::interval, m_liveness.guard([this] {
        scheduleTick();
        refresh();
    }));
}

void GitHubStatusService::refresh()
{
    if (!GitHubStatus::shouldPoll(m_enabled, isIslandOpen(), m_active)) return;
    const std::vector<std::string>& folders = m_folders;
    const std::optional<std::string> binary = m_tool.locate();
    if (!binary) return;

    // One time serves the due test and, as started, the record finish makes, so a slow run is
    // dated from its refresh and not from its end.
    const Date now = m_clock();
    m_book.prune(std::set<std::string>(folders.begin(), folders.end()));
    const std::vector<std::string> due = m_book.due(folders, now);
    if (due.empty()) return;
    const std::map<std::string, std::string> variables = environment();
    for (const std::string& folder : due) {
        // A folder that is gone stays due and is looked at again next time.
        if (!isDirectory(folder)) continue;
        // Marked before the run is queued, because it may wait for a pool thread while more
        // refreshes come.
        m_book.begin(folder);
        BoundedProcess::Request request{
            .executable = *binary,
            .arguments = {GitHubStatus::arguments.begin(), GitHubStatus::arguments.end()},
            .workingDirectory = folder,
            .environment = variables,
            .timeout = m_tool.timeout,
            .maxOutput = GitHubStatus::maxOutput,
        };
        m_runs.start([this, folder, now, generation = m_generation, request = std::move(request)]() mutable {
            const GitHubStatus::Outcome outcome = run(std::move(request), m_cancellation);
            QMetaObject::invokeMethod(
                this, [this, folder, outcome, now, generation] { finish(folder, outcome, now, generation); },
                Qt::QueuedConnection);
        });
    }
}

void GitHubStatusService::finish(const std::string& folder, const GitHubStatus::Outcome& outcome, Date started,
                                 std::uint64_t generation)
{
    qCDebug(githubLog, "gh em %s: %s", folder.c_str(), outcomeName(outcome.kind));
    // Stopped since the run began: its folder is in no book of ours any more, or in flight again for a newer run.
    if (generation != m_generation) return;
    using Kind = GitHubStatus::Outcome::Kind;
    // Both noPR and failure leave this empty; the last argument to the book's finish tells them
    // apart.
    std::optional<GitHubStatus::Badge> made;
    if (outcome.kind == Kind::pr) made = GitHubStatus::badge(*outcome.pullRequest);
    m_book.finish(folder, std::move(made), started, outcome.kind == Kind::failure);

    // Read back from the book and not from made, because the book was told of a failure and
    // decides what the folder still shows.
    const std::optional<GitHubStatus::Badge> now = m_book.badge(folder);
    const auto old = m_badges.find(folder);
    // With no old badge, having none now means no change; with one, only an equal badge does. So
    // when the erase is reached, old points to a real entry.
    if (old == m_badges.end() ? !now : now && old->second == *now) return;
    if (now) m_badges[folder] = *now;
    else m_badges.erase(old);
    emit badgesChanged(m_badges);
}

std::optional<GitHubStatus::Badge> GitHubStatusService::badge(const AgentSession& session) const
{
    // A remote path may be spelled the same as a local folder and would otherwise borrow its
    // badge.
    if (session.isRemote()) return std::nullopt;
    const auto found = m_badges.find(session.cwd);
    if (found == m_badges.end()) return std::nullopt;
    return found->second;
}

std::map<std::string, std::string> GitHubStatusService::environment()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text = *entry;
        // Splits at the first equals sign, so a value may hold more of them: GH_X=a=b gives GH_X
        // and a=b.
        const auto equals = text.find('=');
        if (equals == std::string_view::npos || !isPassedOn(text.substr(0, equals))) continue;
        variables.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    // Set after the copying and by assignment, so these win over inherited values;
    // GH_PROMPT_DISABLED, for one, would pass by its GH_ prefix.
    variables["PATH"] = "/home/linuxbrew/.linuxbrew/bin:/usr/local/bin:/usr/bin:/bin";
    variables["GH_PROMPT_DISABLED"] = "1";
    variables["GH_NO_UPDATE_NOTIFIER"] = "1";
    variables["GH_SPINNER_DISABLED"] = "1";
    variables["GIT_TERMINAL_PROMPT"] = "0";
    variables["NO_COLOR"] = "1";
    return variables;
}

GitHubStatus::Outcome GitHubStatusService::run(BoundedProcess::Request request,
                                               const BoundedProcess::Cancellation& cancellation)
{
    const BoundedProcess::Result result = BoundedProcess::run(request, &cancellation);
    // A run stopped at its deadline or for its output fails, whatever it printed first.
    if (!result.finishedInLimits() || !result.exitCode) return GitHubStatus::Outcome::failure();
    return GitHubStatus::classify(*result.exitCode, result.output, result.errors);
}

}  // namespace skerrow
