/*
 * Keeps one answer about the plan's usage and asks for a new one over the web when it is due. A
 * timer that renews itself every 30 seconds runs tickNow, which calls fetch once the chosen
 * interval has passed; fetch sends with the token in memory, or first has a pool thread find the
 * login. A failed lookup and a web reply both end in finish, which frees m_inFlight and publishes
 * usage before status. Preference, suspension and polling policy decide whether the timer exists;
 * a screenshot override outranks the first two.
 */
#include "Skerrow/Features/Usage/PlanUsageService.h"

#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QPointer>

#include <pwd.h>
#include <unistd.h>

#include <utility>

namespace skerrow {

// What one request came to, handed from lookup or reply to finish. Beside kind, the fields belong
// to single kinds: usage and token to ok, retryAfter to rateLimited, message to failed.
struct PlanUsageService::Result {
    enum class Kind { ok, rateLimited, failed, noCredentials, expired, missingScope, unauthorized };
    Kind kind = Kind::failed;
    std::optional<PlanUsage> usage;
    std::string token;
    std::optional<std::string> retryAfter;
    std::string message;

    static Result of(Kind kind)
    {
        Result result;
        result.kind = kind;
        return result;
    }
    static Result failure(std::string message)
    {
        Result result = of(Kind::failed);
        result.message = std::move(message);
        return result;
    }
};

namespace {

using Kind = PlanUsageService::Status::Kind;

/// The account Claude Code files its login under: the user's login name.
std::string userName()
{
    // The entry lies in storage the C library may overwrite, so the name is returned as a copy.
    // With no entry, USER stands in, and without that the name is empty.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name) return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

/// The secret store first; its file only when the store gives no login.
std::optional<ClaudeCredentials> findLogin(SecretStore& secrets, const std::string& home)
{
    const auto stored = secrets.read(PlanUsageService::loginSecret());
    if (stored.status == SecretStore::Status::ok) {
        // A stored secret that does not parse falls through to the file, just like a store that
        // gave no secret.
        if (auto login = ClaudeCredentials::parse(stored.secret)) return login;
    }
    const auto file = readWholeFile(home + "/" + std::string(ClaudeCredentials::file));
    return file.readable ? ClaudeCredentials::parse(file.bytes) : std::nullopt;
}

}  // namespace

PlanUsageService::PlanUsageService(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    m_lookups.setMaxThreadCount(1);
}

PlanUsageService::~PlanUsageService()
{
    dropTimer();
    // A lookup in progress uses the secret store by reference; waiting here keeps it from
    // outliving the service.
    m_lookups.waitForDone();
}

WebSession::Configuration PlanUsageService::webConfiguration()
{
    return {.requestTimeout = 30, .resourceTimeout = 7 * 24 * 3600, .testEndpoint = std::nullopt};
}

SecretName PlanUsageService::loginSecret() { return {std::string(ClaudeCredentials::keychainService), userName()}; }

bool PlanUsageService::enabled() const
{
    // The screenshot override wins over both the preference and the suspension.
    if (m_photoEnabled) return *m_photoEnabled;
    return m_context.defaults.boolean(PlanUsageSettings::enabledKey).value_or(false) && !m_suspended;
}

void PlanUsageService::setPolicy(const PollingPolicy& policy)
{
    if (policy == m_policy) return;
    m_policy = policy;
    if (m_policy.interval(PollingPolicy::Reading::planUsage).isStopped()) {
        dropTimer();
    } else if (!m_timer && m_started && !m_suspended) {
        schedule();
        tickNow();
    }
}

void PlanUsageService::setSuspended(bool suspended)
{
    if (suspended == m_suspended) return;
    // Set before schedule and tickNow, since both go through enabled(), which reads it.
    m_suspended = suspended;
    if (m_suspended) {
        dropTimer();
    } else if (!m_timer && m_started && !m_policy.interval(PollingPolicy::Reading::planUsage).isStopped()) {
        schedule();
        tickNow();
    }
    emit suspendedChanged();
}

void PlanUsageService::start()
{
    if (m_started) {
        setSuspended(false);
        return;
    }
    m_started = true;
    m_suspended = false;
    if (!m_policy.interval(PollingPolicy::Reading::planUsage).isStopped()) schedule();
    if (enabled()) fetch();
}

void PlanUsageService::schedule()
{
    dropTimer();
    if (!enabled()) return;
    m_timer = m_context.scheduler.schedule(tick, m_liveness.guard([this] {
        // This action has already fired, so it is forgotten first; schedule would otherwise cancel
        // it while it runs. The next tick is set before tickNow, so the chain goes on before any
        // request starts.
        m_timer.reset();
        schedule();
        tickNow();
    }));
}

void PlanUsageService::dropTimer()
{
    if (m_timer) std::exchange(m_timer, std::nullopt).value()();
}

void PlanUsageService::tickNow()
{
    if (!enabled()) return;
    const auto interval = UsageRefreshIntervals::fromStored(
        m_context.defaults.number(UsageRefreshIntervals::storageKey));
    const Date now = m_context.now();
    // The last answer's time, any block and the interval give the due time; with none, the tick
    // asks for nothing. A due time of 12:00:10 is passed over by a tick at 12:00:00 and met by the
    // one at 12:00:30.
    const auto due = UsageRefreshIntervals::nextFetch(interval, m_fetchedAt, m_blockedUntil, now);
    if (due && *due <= now) fetch();
}

void PlanUsageService::fetch()
{
    if (!enabled() || m_inFlight) return;
    if (m_blockedUntil && *m_blockedUntil > m_context.now()) {
        setStatus({Kind::rateLimited, m_blockedUntil, {}}, m_fetchedAt);
        return;
    }
    // Taken before the lookup, not just the request, so a second fetch during either returns
    // early; finish releases it.
    m_inFlight = true;
    // Loading shows only while there are no figures; later requests leave the old figures and
    // status on view.
    if (!m_usage) setStatus({Kind::loading, std::nullopt, {}}, m_fetchedAt);
    if (m_token) send(*m_token);
    else lookUpAndSend();
}

void PlanUsageService::lookUpAndSend()
{
    // The secret service may have to be started, and the file may lie on a slow disk: never on the main thread.
    QPointer<PlanUsageService> self(this);
    m_lookups.start([self, &secrets = m_context.secrets, home = m_context.home, now = m_context.now] {
        const auto login = findLogin(secrets, home);
        const auto problem = login ? login->problem(now()) : std::nullopt;
        QMetaObject::invokeMethod(
            self,
            [self, login, problem] {
                if (!self) return;
                if (!login) self->finish(Result::of(Result::Kind::noCredentials));
                else if (problem == ClaudeCredentials::Problem::expired)
                    self->finish(Result::of(Result::Kind::expired));
                else if (problem) self->finish(Result::of(Result::Kind::missingScope));
                else self->send(login->accessToken);
            },
            Qt::QueuedConnection);
    });
}

void PlanUsageService::send(const std::string& token)
{
    HttpRequest request{
        .method = "GET",
        .url = PlanUsage::endpoint(),
        .headers = {{"Authorization", "Bearer " + token},
                    {"anthropic-beta", std::string(PlanUsage::betaHeader)},
                    {"Accept", "application/json"},
                    {"User-Agent", "Brimlet"}},
        .body = {},
        .timeout = 60,
        .keepBody = bodyLimit,
    };
    // The token is copied into the callback because the argument may refer to m_token, which can
    // be reset before the reply comes.
    m_context.web.send(request, this, [this, token](const WebSession::Result& reply) {
        using Kind = Result::Kind;
        Result result;
        if (reply.error || !reply.status) {
            result = Result::failure(L("Sem conexão com a Anthropic"));
        } else if (*reply.status == 200) {
            if (auto usage = PlanUsage::parse(reply.body)) {
                result = Result::of(Kind::ok);
                result.usage = std::move(usage);
                result.token = token;
            } else {
                result = Result::failure(L("Resposta em formato desconhecido"));
            }
        } else if (*reply.status == 429) {
            result = Result::of(Kind::rateLimited);
            result.retryAfter = reply.header("retry-after");
        } else if (*reply.status == 403) {
            result = Result::of(Kind::missingScope);
        } else if (*reply.status == 401) {
            result = Result::of(Kind::unauthorized);
        } else {
            result = Result::failure(L("O servidor respondeu %@", std::to_string(*reply.status)));
        }
        finish(result);
    });
}

void PlanUsageService::finish(const Result& result)
{
    // Released before any signal goes out, so a listener that calls fetch is not turned away.
    m_inFlight = false;
    const Date now = m_context.now();
    switch (result.kind) {
    case Result::Kind::ok:
        m_token = result.token;
        m_blockedUntil.reset();
        setUsage(result.usage);
        setStatus({Kind::ok, std::nullopt, {}}, now);
        break;
    case Result::Kind::rateLimited:
        // m_fetchedAt is passed on unchanged here and for noCredentials; the other kinds move it
        // to now, and tickNow reckons the next due time from it.
        m_blockedUntil = UsageRefreshIntervals::blockedUntil(result.retryAfter, now);
        setStatus({Kind::rateLimited, m_blockedUntil, {}}, m_fetchedAt);
        break;
    case Result::Kind::failed: setStatus({Kind::failed, std::nullopt, result.message}, now); break;
    case Result::Kind::noCredentials: setStatus({Kind::noCredentials, std::nullopt, {}}, m_fetchedAt); break;
    case Result::Kind::expired:
    case Result::Kind::unauthorized:
        // Forgotten so that the next fetch looks the login up anew and can pick up one renewed by
        // Claude Code.
        m_token.reset();
        setStatus({Kind::expired, std::nullopt, {}}, now);
        break;
    case Result::Kind::missingScope: setStatus({Kind::missingScope, std::nullopt, {}}, now); break;
    }
}

void PlanUsageService::enabledChanged()
{
    if (!enabled()) {
        dropTimer();
        if (m_status.kind != Kind::off) disable();
        return;
    }
    // enabled() can be true through the screenshot override even while suspended, so the
    // suspension is checked here by itself.
    if (!m_timer && m_started && !m_suspended && !m_policy.interval(PollingPolicy::Reading::planUsage).isStopped())
        schedule();
    fetch();
}

void PlanUsageService::disable()
{
    dropTimer();
    m_context.defaults.set(PlanUsageSettings::enabledKey, false);
    m_token.reset();
    setUsage(std::nullopt);
    setStatus({Kind::off, std::nullopt, {}}, std::nullopt);
}

void PlanUsageService::photoFixture(const std::optional<PlanUsage>& usage, const Status& status)
{
    m_photoEnabled = status.kind != Kind::off;
    setUsage(usage);
    setStatus(status, usage ? std::optional(m_context.now()) : std::nullopt);
}

void PlanUsageService::setStatus(const Status& status, std::optional<Date> fetchedAt)
{
    // The time counts as a change too: two ok answers in a row differ only in fetchedAt, and the
    // page still has to show the new age.
    if (status == m_status && fetchedAt == m_fetchedAt) return;
    m_status = status;
    m_fetchedAt = fetchedAt;
    emit statusChanged();
}

void PlanUsageService::setUsage(const std::optional<PlanUsage>& usage)
{
    if (usage == m_usage) return;
    m_usage = usage;
    emit usageChanged(m_usage);
}

}  // namespace skerrow
