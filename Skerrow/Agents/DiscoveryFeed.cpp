/*
 * Runs the scans for sessions and holds the latest result taken. `update()` is where the started
 * flag and the policy meet: it begins a scan and a timer, or cancels the timer. `scan()` copies
 * what it needs, works on the pool and posts to `finish()`, which takes the result only if its id
 * is still the latest and a timer exists. The state is touched on the feed's own thread alone, so
 * it needs no lock.
 */
#include "Skerrow/Agents/DiscoveryFeed.h"

#include "Skerrow/Agents/CodexSessionScanner.h"
#include "Skerrow/Platform/ProcessScanner.h"
#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Agents/SessionDiscovery.h"
#include "SkerrowKit/Support/Calendar.h"

#include <utility>

namespace skerrow {

DiscoveryFeed::DiscoveryFeed(Preferences& preferences, std::string home, Scheduling& scheduler,
                             std::function<Date()> clock, QObject* parent)
    : QObject(parent),
      m_preferences(preferences),
      m_home(std::move(home)),
      m_scheduler(scheduler),
      m_clock(std::move(clock))
{
}

DiscoveryFeed::~DiscoveryFeed()
{
    // The scan under way comes first, because it posts its result to this object; then the pending
    // timer is cancelled.
    m_work.waitForDone();
    if (m_timer) m_timer();
}

std::span<const AgentSession> DiscoveryFeed::codexLogs() const
{
    // Asks the preference itself, so the logs are hidden as soon as the switch is off, even before
    // `preferencesChanged()` arrives.
    if (!codexEnabled()) return {};
    return m_codexLogs;
}

void DiscoveryFeed::start()
{
    if (m_started) return;
    m_started = true;
    // `m_started` must be set by now, or a switch found on would not scan. When this does begin a
    // scan, the one in `update()` finds `m_running` set and returns, and only the timer is added.
    codexOptionChanged();
    update();
}

void DiscoveryFeed::suspend()
{
    m_started = false;
    // The member is emptied before the cancel action runs, so nothing called from there sees a
    // timer that is going away.
    if (m_timer) std::exchange(m_timer, {})();
    // A scan still under way finds a newer id and is dropped.
    m_running = false;
    ++m_scanID;
    m_processes.clear();
    m_codexLogs.clear();
}

void DiscoveryFeed::setPolicy(const PollingPolicy& policy)
{
    m_policy = policy;
    update();
}

void DiscoveryFeed::update()
{
    const PollingPolicy::Interval interval = m_policy.interval(PollingPolicy::Reading::sessionsDiscovery);
    if (m_started && !interval.isStopped()) {
        // A running timer keeps its pace, also when the interval changed.
        if (m_timer) return;
        scan();
        schedule(*interval.seconds);
        return;
    }
    // A scan under way is not stopped, but finds no timer and is dropped.
    if (m_timer) std::exchange(m_timer, {})();
}

void DiscoveryFeed::schedule(TimeInterval interval)
{
    // Each timer fires once and sets up the next with the interval it was given, which is why a
    // new interval takes effect only after the timer has been cancelled and made again.
    m_timer = m_scheduler.schedule(interval, m_alive.guard([this, interval] {
        m_timer = {};
        schedule(interval);
        scan();
    }));
}

void DiscoveryFeed::scan()
{
    // A scan that takes longer than the interval makes ticks pass without effect instead of piling
    // up.
    if (m_running) return;
    m_running = true;
    const std::uint64_t id = ++m_scanID;
    const Date now = m_clock();
    const bool codex = codexEnabled();
    // The time, the switch and the home folder are copied beforehand, so the worker reads no
    // member and uses `this` only to post the result.
    m_work.start([this, id, now, codex, home = m_home] {
        const auto transcripts = [&home](const std::string& folder) {
            return ProcessScanner::transcripts(home, folder);
        };
        std::vector<AgentSession> processes = SessionDiscovery::sessions(ProcessScanner::scan(), transcripts, now);
        std::vector<AgentSession> logs;
        if (codex) logs = CodexSessionLog::sessions(CodexSessionScanner::scan(home, now, Calendar::current()), now);
        QMetaObject::invokeMethod(
            this,
            [this, id, processes = std::move(processes), logs = std::move(logs)]() mutable {
                finish(std::move(processes), std::move(logs), id);
            },
            Qt::QueuedConnection);
    });
}

// Suppose scan 1 is under way when `suspend()` raises the id to 2 and a restart begins scan 3.
// Result 1 then matches nothing and must leave `m_running` alone, as it now belongs to scan 3.
// When only the policy stopped discovery, the id still matches, so `m_running` is released, but
// without a timer the result is dropped.
void DiscoveryFeed::finish(std::vector<AgentSession> processes, std::vector<AgentSession> codex, std::uint64_t id)
{
    // A newer scan owns the state, or discovery stopped meanwhile and what this one found may already be gone.
    if (id == m_scanID) {
        m_running = false;
        if (m_timer) {
            m_processes = std::move(processes);
            m_codexLogs = std::move(codex);
            emit changed();
        }
    }
    emit finished();
}

void DiscoveryFeed::preferencesChanged()
{
    if (m_started) codexOptionChanged();
}

bool DiscoveryFeed::codexEnabled() const
{
    return m_preferences.boolean(CodexSessionLog::enabledKey).value_or(CodexSessionLog::enabledDefault);
}

void DiscoveryFeed::codexOptionChanged()
{
    const bool on = codexEnabled();
    // Changes of other preferences end here, without a scan or a signal.
    if (on == m_codexOptionWas) return;
    m_codexOptionWas = on;
    if (on) {
        if (m_started) scan();
        return;
    }
    // A scan begun while the switch was on may still bring logs back, but `codexLogs()` does not
    // show them while it is off.
    m_codexLogs.clear();
    emit changed();
}

}  // namespace skerrow
