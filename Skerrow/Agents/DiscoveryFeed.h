#pragma once

#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace skerrow {

/// The sessions found beside the hook socket, on the main thread: the running `claude` processes paired with
/// their transcripts, and the Codex logs while their switch is on. One scan finds both, on a thread of the feed's
/// own, while the polling policy lets discovery run: at once, then at its interval. A scan's result is taken on
/// the main thread only while discovery still runs and no newer scan has begun.
class DiscoveryFeed : public QObject {
    Q_OBJECT

public:
    /// Scans nothing until `start()`. `home` holds the transcripts and the Codex logs; `scheduler` runs the scans'
    /// timer; `clock` gives the time a scan reads at.
    DiscoveryFeed(Preferences& preferences, std::string home, Scheduling& scheduler, std::function<Date()> clock,
                  QObject* parent = nullptr);
    ~DiscoveryFeed() override;

    /// The agent processes the latest scan taken found.
    const std::vector<AgentSession>& processes() const { return m_processes; }
    /// The Codex sessions the latest scan taken read; none while their switch is off.
    std::span<const AgentSession> codexLogs() const;
    /// Neither processes nor Codex sessions are shown.
    bool isEmpty() const { return m_processes.empty() && codexLogs().empty(); }

    /// Scans as the policy allows; does nothing when already started.
    void start();
    /// Stops scanning and forgets what was found, without `changed`: the sessions service publishes after.
    void suspend();
    /// Discovery runs while the policy's `sessionsDiscovery` reading does; a running timer keeps its pace.
    void setPolicy(const PollingPolicy& policy);
    /// The Codex logs' switch may have changed, once started: switched on, a scan begins; off, the logs go at once.
    void preferencesChanged();

signals:
    /// What is shown changed: a scan's result was taken, or the Codex logs went.
    void changed();
    /// After every scan, whether its result was taken or dropped.
    void finished();

private:
    void update();
    void schedule(TimeInterval interval);
    void scan();
    void finish(std::vector<AgentSession> processes, std::vector<AgentSession> codex, std::uint64_t id);
    void codexOptionChanged();
    bool codexEnabled() const;

    Preferences& m_preferences;
    const std::string m_home;
    Scheduling& m_scheduler;
    const std::function<Date()> m_clock;

    PollingPolicy m_policy;
    bool m_started = false;
    CancelAction m_timer;
    bool m_running = false;
    /// The latest scan; a result of an older one is dropped.
    std::uint64_t m_scanID = 0;
    std::vector<AgentSession> m_processes;
    std::vector<AgentSession> m_codexLogs;
    bool m_codexOptionWas = false;
    /// The scans; waited for before the feed goes.
    QThreadPool m_work;
    /// Declared last: timer work sees a whole feed or nothing.
    Liveness m_alive;
};

}  // namespace skerrow
