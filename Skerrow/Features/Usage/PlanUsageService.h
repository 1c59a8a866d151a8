#pragma once

#include "Skerrow/Platform/SecretStore.h"
#include "Skerrow/Platform/WebSession.h"
#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Features/Usage/ClaudeCredentials.h"
#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Features/Usage/PlanUsageStatus.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

class Preferences;

/// Keeps the user's Claude plan usage current: a 30-second tick asks the usage resource with the Claude Code
/// login once the refresh interval has passed. Lives on the main thread; the login lookup runs on a thread of its
/// own and the request on the web session's. The token is held in memory only, and never logged or shown.
class PlanUsageService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr TimeInterval tick = 30;
    /// The largest reply body read; a larger one counts as unreadable.
    static constexpr std::size_t bodyLimit = 1 << 20;

    using Status = PlanUsageStatus;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        WebSession& web;
        /// Where Claude Code's login may be kept before its file is read.
        SecretStore& secrets;
        /// The user's home folder, where ".claude/.credentials.json" lies.
        std::string home;
        std::function<Date()> now;
    };

    explicit PlanUsageService(Context context, QObject* parent = nullptr);
    ~PlanUsageService() override;

    /// No cookies, no cache, 30 s without progress.
    static WebSession::Configuration webConfiguration();
    /// Where the secret store may hold Claude Code's login: its service, under the user's login name.
    static SecretName loginSecret();

    /// The usage of the last good reply, kept through later failures.
    const std::optional<PlanUsage>& usage() const { return m_usage; }
    const std::optional<Date>& fetchedAt() const { return m_fetchedAt; }
    const Status& status() const { return m_status; }
    /// The override of the screenshot mode; none while the preference decides.
    const std::optional<bool>& photoEnabled() const { return m_photoEnabled; }

    /// A request (with its login lookup) is under way.
    bool isFetching() const { return m_inFlight; }
    bool isSuspended() const { return m_suspended; }
    const PollingPolicy& policy() const { return m_policy; }
    /// Stops the tick while the island is concealed and idle; a policy that runs again ticks at once. Switched off,
    /// plan usage has no tick at all.
    void setPolicy(const PollingPolicy& policy);
    void setSuspended(bool suspended);

    /// The first start begins the schedule and fetches at once when enabled; later ones resume.
    void start() override;
    void suspend() override { setSuspended(true); }
    void stop() override { setSuspended(true); }

    /// One request now, unless switched off, one is under way or a rate limit still blocks.
    void fetch();
    /// The switch changed: on, the tick begins and the usage is asked at once; off, what was read is forgotten.
    void enabledChanged();
    /// Switches plan usage off and forgets what was read.
    void disable();
    void photoFixture(const std::optional<PlanUsage>& usage, const Status& status);

signals:
    void usageChanged(const std::optional<skerrow::PlanUsage>& usage);
    /// The status or the time of the last answer changed.
    void statusChanged();
    /// The module switch suspended or resumed the service: the Usage tab hides the figures it still holds.
    void suspendedChanged();

private:
    struct Result;

    bool enabled() const;
    void schedule();
    void dropTimer();
    void tickNow();
    void lookUpAndSend();
    void send(const std::string& token);
    void finish(const Result& result);
    void setStatus(const Status& status, std::optional<Date> fetchedAt);
    void setUsage(const std::optional<PlanUsage>& usage);

    Context m_context;
    std::optional<PlanUsage> m_usage;
    std::optional<Date> m_fetchedAt;
    Status m_status;
    std::optional<std::string> m_token;
    std::optional<Date> m_blockedUntil;
    std::optional<CancelAction> m_timer;
    PollingPolicy m_policy;
    bool m_started = false;
    bool m_suspended = false;
    bool m_inFlight = false;
    std::optional<bool> m_photoEnabled;
    QThreadPool m_lookups;
    Liveness m_liveness;
};

}  // namespace skerrow
