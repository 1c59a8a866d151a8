/*
 * Runs a WeatherService against a local HTTPS server that answers from fixtures, with time moved
 * by hand through a ManualScheduler. Each test starts loads through refresh(), setPolicy() or
 * scheduler.advance() and, where an answer is expected, waits in served() until the request has
 * arrived and the service has published. It then checks the request paths, the published
 * activities, the last error and the preferences. The preferences outlive a service, so calling
 * make() again acts as a restart. A load that must not happen cannot be waited for, so those cases
 * count log lines instead.
 */
#include "Skerrow/Features/Calendar/WeatherService.h"

#include "SkerrowKit/Features/Calendar/Weather.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/CategoryLog.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <clocale>

using namespace skerrow;
using namespace skerrow::test;

namespace {

const Date start{1797426000};  // 16 December 2026, 13:00 UTC

// Both paths are compared byte for byte, so parameter order, escaping and the decimal point in the
// coordinates all count. The name is the trimmed form of the city set in SetUp.
const QByteArray searchPath = "/v1/search?name=Recife&count=1&language=pt&format=json";
const QByteArray forecastPath =
    "/v1/forecast?latitude=-8.05&longitude=-34.88&current=temperature_2m,weather_code,is_day"
    "&daily=temperature_2m_max,temperature_2m_min&hourly=temperature_2m,weather_code,is_day&timezone=auto"
    "&timeformat=unixtime&forecast_days=2";

class WeatherServiceTest : public testing::Test {
protected:
    // The order matters: the server needs the certificate, the configuration needs the origin of a
    // started server, and the preferences must be filled before make(), because a new service
    // already has its kept report before any refresh().
    void SetUp() override
    {
        // loads() counts debug lines of this category, so without this rule it could miss them.
        // Filter rules apply to the whole process.
        QLoggingCategory::setFilterRules("com.vardel.brimlet.weather.debug=true");
        certificate = LocalCertificate::make(home.path());
        ASSERT_FALSE(certificate.isNull()) << "openssl made no certificate";
        server = std::make_unique<LocalHttpsServer>(certificate);
        ASSERT_TRUE(server->start());
        answer("/v1/search", 200, readFixture("Weather/search-recife.json"));
        answer("/v1/forecast", 200, readFixture("Weather/forecast-recife.json"));
        auto configuration = WeatherService::webConfiguration();
        // Only the endpoint and its certificate differ from the service's own web configuration,
        // so the header checks below run against its real settings.
        configuration.testEndpoint = WebSession::TestEndpoint{server->origin(), {certificate.certificate}};
        web = std::make_unique<WebSession>(configuration);
        defaults.set(Weather::enabledKey, true);
        // The blanks and the newline are there on purpose: the search must still ask for plain
        // "Recife".
        defaults.set(Weather::cityKey, "  Recife \n");
        make();
    }

    // Replaces the service but keeps the preferences, scheduler and web session. The new one is
    // built before the old one is destroyed, and anything published during construction is not
    // recorded, because onActivity is set afterwards.
    void make()
    {
        service = std::make_unique<WeatherService>(
            WeatherService::Context{defaults, scheduler, *web, [this] { return now(); }});
        service->onActivity = [this](std::optional<ActivityItem> item) { activities.push_back(std::move(item)); };
    }

    // Keys are bare paths without the query, although paths() returns the query too. Setting a
    // path again changes the answer for later requests.
    void answer(const QByteArray& path, int status, const std::string& body)
    {
        server->answersByPath[path] = {status, QByteArray::fromStdString(body)};
    }
    void TearDown() override { QLoggingCategory::setFilterRules(""); }

    // The service's clock and its timers both follow the scheduler, so advancing it ages the
    // report by the same amount.
    Date now() const { return start + scheduler.now(); }
    /// The loads started: each logs as it starts, before it asks anything.
    std::size_t loads() const
    {
        std::size_t count = 0;
        for (const std::string& line : log.lines()) count += line == "clima: atualizando";
        return count;
    }
    std::vector<QByteArray> paths() const
    {
        std::vector<QByteArray> out;
        for (const auto& request : server->requests()) out.push_back(request.path);
        return out;
    }
    /// Waits until the server saw `count` requests and the service has published since the call (the answers reach
    /// the service on this thread, so nothing is published before the wait).
    void served(std::size_t count)
    {
        // `count` is a total for the whole test: served(3) after served(2) waits for one more
        // request. A failed ASSERT leaves only this helper, and the calling test goes on.
        const std::size_t published = activities.size();
        ASSERT_TRUE(waitUntil([&] { return server->requests().size() >= count; }));
        ASSERT_TRUE(waitUntil([&] { return activities.size() > published; }));
    }

    CategoryLog log{"com.vardel.brimlet.weather"};
    TempHome home;
    LocalCertificate certificate;
    std::unique_ptr<LocalHttpsServer> server;
    std::unique_ptr<WebSession> web;
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    // Declared after the preferences, session and scheduler it is given, so it is destroyed before
    // them.
    std::unique_ptr<WeatherService> service;
    std::vector<std::optional<ActivityItem>> activities;
};

TEST_F(WeatherServiceTest, FindsTheCityThenItsForecastWithExactlyTheseRequests)
{
    // Brazilian Portuguese writes decimals with a comma. Under this locale the request must still
    // say -8.05 and the answer's 21.6 must still be read whole. Where the locale is not installed
    // the test stops here.
    ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr);
    service->refresh();
    served(2);
    // setlocale acts on the whole process, so later tests would otherwise inherit the Portuguese
    // locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(paths(), (std::vector<QByteArray>{searchPath, forecastPath}));
    // No cookie goes out, and no conditional header, so a "not modified" reply without a body is
    // never asked for.
    for (const auto& request : server->requests()) {
        EXPECT_FALSE(request.headers.contains("cookie"));
        EXPECT_FALSE(request.headers.contains("if-none-match"));
        EXPECT_FALSE(request.headers.contains("if-modified-since"));
    }
    ASSERT_TRUE(service->report());
    EXPECT_EQ(service->report()->temperature, 21.6);
    EXPECT_EQ(service->report()->fetchedAt, start);
    EXPECT_EQ(service->lastError(), std::nullopt);
    ASSERT_TRUE(activities.back());
    // The report keeps 21.6; only the title rounds it, to 22.
    EXPECT_EQ(activities.back()->title, "22\u00B0");
    EXPECT_EQ(activities.back()->detail, "Recife: Parcialmente nublado");

    // Kept: the place's query is the city, the report reads back.
    const auto place = defaults.data(Weather::placeKey);
    ASSERT_TRUE(place);
    EXPECT_EQ(WeatherPlace::fromJSON(std::string(place->begin(), place->end())),
              (WeatherPlace{"Recife", -8.05, -34.88, "Recife"}));
    const auto stored = defaults.data(Weather::reportKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(WeatherReport::fromJSON(std::string(stored->begin(), stored->end())), service->report());
}

TEST_F(WeatherServiceTest, ARestartShowsTheKeptReportAndAsksNothingWhileItIsFresh)
{
    service->refresh();
    served(2);
    scheduler.advance(600);
    make();
    // The stored report is there as soon as the service is built, before refresh() is called.
    ASSERT_TRUE(service->report());
    service->refresh();
    ASSERT_TRUE(activities.back());
    EXPECT_EQ(activities.back()->title, "22\u00B0");
    // A load logs before it asks anything, so a second one would already be counted here without
    // waiting for the server.
    EXPECT_EQ(loads(), 1u);
    // The timer's tick asks again even for a young report, skipping the search.
    scheduler.advance(Weather::refreshInterval);
    // Three in total: one search and two forecasts. The kept place supplies the coordinates the
    // second time.
    served(3);
    EXPECT_EQ(paths().back(), forecastPath);
}

TEST_F(WeatherServiceTest, WhileConcealedTicksAskNothingAndComingBackWithAnOldReportAsks)
{
    service->refresh();
    served(2);
    PollingPolicy hidden;
    hidden.concealed = true;
    service->setPolicy(hidden);
    // Long enough for a tick to fall due and for the report to grow older than one interval. The
    // policy change below must then start the load itself, since time does not move again.
    scheduler.advance(Weather::refreshInterval + 900);
    EXPECT_EQ(loads(), 1u);
    service->setPolicy(PollingPolicy{});
    served(3);
}

TEST_F(WeatherServiceTest, FailuresKeepTheLastReportAndSayWhy)
{
    service->refresh();
    served(2);
    // A copy, so the comparisons below also notice a changed fetchedAt.
    const auto kept = service->report();

    answer("/v1/forecast", 500, "{}");
    scheduler.advance(Weather::refreshInterval);
    served(3);
    EXPECT_EQ(service->lastError(), "Sem conexão; mostrando o último valor.");
    EXPECT_EQ(service->report(), kept);

    // All three bodies come with status 200, so the failure has to arise from reading them. The
    // first is not valid JSON, which has no NaN, the second has no current block, and the third
    // parses but claims 9999 degrees.
    for (const char* body : {"{\"current\":{\"temperature_2m\":NaN}}", "{\"daily\":{}}",
                             "{\"current\":{\"temperature_2m\":9999,\"weather_code\":1,\"is_day\":1}}"}) {
        answer("/v1/forecast", 200, body);
        const std::size_t before = server->requests().size();
        scheduler.advance(Weather::refreshInterval);
        served(before + 1);
        EXPECT_EQ(service->lastError(), "Sem conexão; mostrando o último valor.") << body;
        EXPECT_EQ(service->report(), kept) << body;
    }

    answer("/v1/forecast", 200, readFixture("Weather/forecast-recife.json"));
    scheduler.advance(Weather::refreshInterval);
    served(server->requests().size() + 1);
    EXPECT_EQ(service->lastError(), std::nullopt);
}

TEST_F(WeatherServiceTest, AnotherCityStartsOverAndAnUnknownOneSaysSo)
{
    service->refresh();
    served(2);
    answer("/v1/search", 200, R"({"results":[]})");
    // The trailing control character is not trimmed like blanks; it reaches the server escaped as
    // %07.
    defaults.set(Weather::cityKey, "Olinda\u0007");
    service->refresh();
    // The old city's report, place and stored copy are gone before the new search is answered, so
    // one city's weather is not shown under another's name.
    EXPECT_EQ(service->report(), std::nullopt);
    EXPECT_EQ(defaults.object(Weather::placeKey), std::nullopt);
    EXPECT_EQ(defaults.object(Weather::reportKey), std::nullopt);
    served(3);
    EXPECT_EQ(paths().back(), "/v1/search?name=Olinda%07&count=1&language=pt&format=json");
    EXPECT_EQ(service->lastError(), "Cidade não encontrada.");
    EXPECT_EQ(activities.back(), std::nullopt);

    // Without an entry for the path, the server's general status applies. A search that fails this
    // way must read differently from one that succeeds with no results.
    server->answersByPath.remove("/v1/search");
    server->status = 503;
    server->body = "";
    defaults.set(Weather::cityKey, "Caruaru");
    service->refresh();
    served(4);
    EXPECT_EQ(service->lastError(), "Sem conexão para buscar a cidade.");
}

TEST_F(WeatherServiceTest, SwitchedOffItStopsAndKeepsWhatItStored)
{
    service->refresh();
    served(2);
    defaults.set(Weather::enabledKey, false);
    // refresh() also picks up the switch: it publishes an empty activity and leaves no timer
    // pending, yet the stored place and report stay, unlike after a change of city.
    service->refresh();
    EXPECT_EQ(activities.back(), std::nullopt);
    EXPECT_TRUE(defaults.data(Weather::reportKey));
    EXPECT_TRUE(defaults.data(Weather::placeKey));
    EXPECT_EQ(scheduler.pending(), 0u);
    scheduler.advance(3 * Weather::refreshInterval);
    EXPECT_EQ(loads(), 1u);
}

TEST_F(WeatherServiceTest, AskingAgainForTheCityBeingFetchedStartsNothing)
{
    // The server takes the request but does not answer, so the first load stays in flight. That is
    // why the test waits for the request alone and not through served(), which needs a
    // publication.
    server->behaviour = LocalHttpsServer::Behaviour::silent;
    service->refresh();
    ASSERT_TRUE(waitUntil([&] { return server->requests().size() == 1; }));
    service->refresh();
    PollingPolicy hidden;
    hidden.concealed = true;
    service->setPolicy(hidden);
    service->setPolicy(PollingPolicy{});
    EXPECT_EQ(loads(), 1u);
    server->stop();
}

}  // namespace
