/*
 * Keeps the weather report of one city up to date. The refresh call, the timer and a change of
 * policy lead to fetch, which decides whether a load is due; load settles the city's place, from
 * the preferences or by a search, and forecast then asks for the report, saves it and publishes
 * it. Replies come later, so a load carries a number that current compares with m_task before the
 * reply may change anything. While m_taskCity is set a load is running; finish clears it on
 * success and failure alike.
 */
#include "Skerrow/Features/Calendar/WeatherService.h"

#include "SkerrowKit/Features/Calendar/OpenMeteo.h"
#include "SkerrowKit/Features/Calendar/Weather.h"
#include "SkerrowKit/Features/Calendar/WeatherDisplay.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(weatherLog, "com.vardel.brimlet.weather")

/// A report younger than this is reused instead of asking again.
constexpr TimeInterval fresh = 1800;

std::optional<std::string> storedText(const Preferences& defaults, std::string_view key)
{
    const auto bytes = defaults.data(key);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// The counterpart of storedText: the JSON is kept as raw bytes, so the two must change together or
// stored reports and places can't be read back.
nlohmann::json dataOf(const std::string& text)
{
    return Preferences::dataValue(std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

WeatherService::WeatherService(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    if (const auto stored = storedText(m_context.defaults, Weather::reportKey))
        m_report = WeatherReport::fromJSON(*stored);
}

WeatherService::~WeatherService()
{
    if (m_timer) m_timer();
}

WebSession::Configuration WeatherService::webConfiguration()
{
    return {.requestTimeout = requestTimeout, .resourceTimeout = 60, .testEndpoint = std::nullopt};
}

// An unset switch counts as off, so no request goes out until the weather is turned on.
bool WeatherService::enabled() const { return m_context.defaults.boolean(Weather::enabledKey).value_or(false); }

std::optional<std::string> WeatherService::city() const
{
    return Weather::normalizedCity(m_context.defaults.string(Weather::cityKey));
}

std::optional<WeatherPlace> WeatherService::storedPlace() const
{
    const auto stored = storedText(m_context.defaults, Weather::placeKey);
    return stored ? WeatherPlace::fromJSON(*stored) : std::nullopt;
}

void WeatherService::refresh()
{
    const auto wanted = city();
    if (!enabled() || !wanted) {
        // The member is emptied before the cancel runs, so a later refresh finds no timer and arms
        // a new one.
        if (m_timer) std::exchange(m_timer, nullptr)();
        // A new number and no city make current refuse a reply still under way, which would
        // otherwise publish after the switch went off.
        ++m_task;
        m_taskCity.reset();
        if (onActivity) onActivity(std::nullopt);
        return;
    }
    if (!m_timer) arm();
    // The place remembers the query it answered. When the city goes from one name to another, the
    // old report must go before fetch, which would otherwise take it as fresh and show the wrong
    // city's weather.
    if (const auto place = storedPlace(); place && place->query != *wanted) {
        m_report.reset();
        m_context.defaults.apply(
            {{std::string(Weather::placeKey), std::nullopt}, {std::string(Weather::reportKey), std::nullopt}});
        emit changed();
    }
    fetch(false);
}

void WeatherService::arm()
{
    m_timer = m_context.scheduler.schedule(Weather::refreshInterval, m_alive.guard([this] {
        // The next tick is armed before fetching, so a tick skipped by the policy or a failed
        // request doesn't end the series.
        m_timer = nullptr;
        arm();
        if (!m_policy.interval(PollingPolicy::Reading::weather).isStopped()) fetch(true);
    }));
}

void WeatherService::setPolicy(const PollingPolicy& policy)
{
    const PollingPolicy previous = m_policy;
    m_policy = policy;
    const std::optional<Date> lastRead = m_report ? std::optional(m_report->fetchedAt) : std::nullopt;
    if (PollingPolicy::shouldRefreshOnResume(previous, policy, PollingPolicy::Reading::weather, enabled(),
                                             city().has_value(), lastRead, m_context.clock(), fresh))
        fetch(false);
}

void WeatherService::fetch(bool force)
{
    const auto wanted = city();
    if (!enabled() || !wanted) return publish();
    // A restart gives up the running load by its number: if load 4 is running, the number becomes
    // 5 here and the new load gets 6, so the reply to 4 is dropped.
    switch (Weather::fetchStep(m_taskCity, *wanted)) {
    case Weather::FetchStep::keep: return;
    case Weather::FetchStep::restart:
        ++m_task;
        m_taskCity.reset();
        break;
    case Weather::FetchStep::start: break;
    }
    // A report 1799 seconds old is reused and one of 1800 is not. Publishing it again lets the
    // activity be judged by the present time.
    if (!force && m_report && m_context.clock() - m_report->fetchedAt < fresh) return publish();
    m_taskCity = *wanted;
    load(*wanted, ++m_task);
}

void WeatherService::load(const std::string& wanted, std::uint64_t task)
{
    qCDebug(weatherLog, "clima: atualizando");
    if (const auto place = storedPlace(); place && place->query == wanted) return forecast(*place, wanted, task);
    const auto url = OpenMeteo::searchURL(wanted);
    if (!url) return fail("Sem conexão para buscar a cidade.", task);
    get(*url, [this, wanted, task](std::optional<std::string> body) {
        if (!current(task)) return;
        if (!body) return fail("Sem conexão para buscar a cidade.", task);
        const auto place = OpenMeteo::parsePlace(*body, wanted);
        if (!place) return fail("Cidade não encontrada.", task);
        // The preference may have changed during the search without a refresh; the place found is
        // then not stored.
        if (city() != wanted) return finish(task);
        // Stored before the forecast is asked, so a failed forecast doesn't cost another search.
        m_context.defaults.set(Weather::placeKey, dataOf(place->json()));
        forecast(*place, wanted, task);
    });
}

void WeatherService::forecast(const WeatherPlace& place, const std::string& wanted, std::uint64_t task)
{
    const auto url = OpenMeteo::forecastURL(place);
    if (!url) return fail("Sem conexão; mostrando o último valor.", task);
    get(*url, [this, name = place.name, wanted, task](std::optional<std::string> body) {
        if (!current(task)) return;
        const auto report = body ? OpenMeteo::parseForecast(*body, name, m_context.clock()) : std::nullopt;
        if (!report) return fail("Sem conexão; mostrando o último valor.", task);
        if (!enabled() || city() != wanted) return finish(task);
        m_report = report;
        m_lastError.reset();
        save(m_report);
        // The load is closed before publishing, so a listener that calls refresh doesn't find it
        // still running.
        finish(task);
        publish();
    });
}

void WeatherService::get(const std::string& url, std::function<void(std::optional<std::string>)> done)
{
    HttpRequest request;
    request.url = url;
    request.timeout = requestTimeout;
    request.keepBody = OpenMeteo::maxReply;
    request.endPastLimit = true;
    m_context.web.send(request, this, [done = std::move(done)](const WebSession::Result& result) {
        if (result.error || result.status != 200) return done(std::nullopt);
        done(result.body);
    });
}

// Leaves m_report as it was, so an earlier report can still be shown beside the error.
void WeatherService::fail(std::string_view message, std::uint64_t task)
{
    if (!current(task)) return;
    m_lastError = L(message);
    finish(task);
    publish();
}

void WeatherService::finish(std::uint64_t task)
{
    // The number is compared so that an old load can't clear the city of a newer one.
    if (task == m_task) m_taskCity.reset();
}

void WeatherService::publish()
{
    emit changed();
    if (!onActivity) return;
    std::optional<ActivityItem> item;
    if (enabled()) {
        if (const auto state = WeatherDisplay::state(m_report, m_context.clock()))
            item = WeatherDisplay::activity(*state);
    }
    onActivity(std::move(item));
}

void WeatherService::save(const std::optional<WeatherReport>& report)
{
    if (report) m_context.defaults.set(Weather::reportKey, dataOf(report->json()));
    else m_context.defaults.remove(Weather::reportKey);
}

}  // namespace skerrow
