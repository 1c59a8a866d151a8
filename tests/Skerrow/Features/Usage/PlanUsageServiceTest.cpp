#include "Skerrow/Features/Usage/PlanUsageService.h"

#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/MemorySecretStore.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

using Kind = PlanUsageService::Status::Kind;
using Status = PlanUsageService::Status;

const Date start{1'741'600'000};
const char* reply = R"({"five_hour":{"utilization":42,"resets_at":"2025-03-10T15:00:00Z"},)"
                    R"("seven_day":{"utilization":17,"resets_at":"2025-03-14T08:00:00Z"},"seven_day_opus":null})";

std::string login(const std::string& token, std::optional<Date> expires = std::nullopt)
{
    std::string json = R"({"claudeAiOauth":{"accessToken":")" + token + R"(","refreshToken":"never-sent")";
    if (expires) json += R"(,"expiresAt":)" + std::to_string(static_cast<long long>(expires->secondsSince1970 * 1000));
    return json + R"(,"scopes":["user:inference","user:profile"]}})";
}

class PlanUsageServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        certificate = LocalCertificate::make(home.path());
        ASSERT_FALSE(certificate.isNull()) << "openssl made no certificate";
        server = std::make_unique<LocalHttpsServer>(certificate);
        ASSERT_TRUE(server->start());
        server->body = reply;
        auto configuration = PlanUsageService::webConfiguration();
        configuration.testEndpoint = WebSession::TestEndpoint{server->origin(), {certificate.certificate}};
        web = std::make_unique<WebSession>(configuration);
        preferences.set(PlanUsageSettings::enabledKey, true);
        service = std::make_unique<PlanUsageService>(PlanUsageService::Context{
            preferences, scheduler, *web, secrets, home.path().string(), [this] { return now(); }});
    }

    Date now() const { return start + scheduler.now(); }
    void writeLogin(const std::string& bytes) { writeFile(home.path() / ".claude/.credentials.json", bytes); }

    /// Moves the clock tick by tick, letting each request end before the next tick.
    void run(double seconds)
    {
        for (double passed = 0; passed < seconds; passed += PlanUsageService::tick) {
            scheduler.advance(PlanUsageService::tick);
            settle();
        }
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] { return !service->isFetching(); }));
    }
    void startAndSettle()
    {
        service->start();
        settle();
    }
    std::size_t sent() const { return server->requests().size(); }
    std::string lastAuthorization() const
    {
        return sent() ? server->requests().back().headers.value("authorization").toStdString() : "";
    }

    TempHome home;
    MemoryPreferences preferences;
    MemorySecretStore secrets;
    ManualScheduler scheduler;
    LocalCertificate certificate;
    std::unique_ptr<LocalHttpsServer> server;
    std::unique_ptr<WebSession> web;
    std::unique_ptr<PlanUsageService> service;
};

}  // namespace

TEST_F(PlanUsageServiceTest, aGoodReplyPublishesTheWindowsAfterOneRequestWithExactlyTheHeadersAsked)
{
    writeLogin(login("sk-ant-oat01-tok"));
    startAndSettle();
    ASSERT_EQ(sent(), 1u);
    const auto& request = server->requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/api/oauth/usage");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer sk-ant-oat01-tok");
    EXPECT_EQ(request.headers.value("anthropic-beta"), "oauth-2025-04-20");
    EXPECT_EQ(request.headers.value("accept"), "application/json");
    EXPECT_EQ(request.headers.value("user-agent"), "Brimlet");
    EXPECT_FALSE(request.headers.contains("cookie"));
    EXPECT_FALSE(QByteArray(reply).isEmpty());
    ASSERT_TRUE(service->usage());
    ASSERT_EQ(service->usage()->windows.size(), 2u);
    EXPECT_EQ(service->usage()->windows[0].title, "Sessão");
    EXPECT_EQ(service->usage()->windows[0].usedPercentage, 42);
    EXPECT_EQ(service->usage()->windows[1].title, "Semanal");
    EXPECT_EQ(service->usage()->windows[1].usedPercentage, 17);
    EXPECT_EQ(service->status(), (Status{Kind::ok, {}, {}}));
    EXPECT_EQ(service->fetchedAt(), now());

    // The token is held: the next fetch, an interval later, sends it without reading the login again.
    writeLogin(login("sk-other"));
    run(UsageRefreshIntervals::seconds(UsageRefreshInterval::fiveMinutes) - PlanUsageService::tick);
    EXPECT_EQ(sent(), 1u);
    run(PlanUsageService::tick);
    EXPECT_EQ(sent(), 2u);
    EXPECT_EQ(lastAuthorization(), "Bearer sk-ant-oat01-tok");
}

TEST_F(PlanUsageServiceTest, aRateLimitSendsNothingUntilItsRetryAfterEndsCappedAtAnHour)
{
    struct Case {
        const char* header;
        TimeInterval wait;
    };
    for (const Case& c : {Case{"Retry-After: 120\r\n", 120}, Case{"", 300}, Case{"Retry-After: 99999\r\n", 3600}}) {
        SetUp();
        writeLogin(login("tok"));
        server->status = 429;
        server->extraHeaders = c.header;
        startAndSettle();
        ASSERT_EQ(sent(), 1u);
        const Date limited = now();
        EXPECT_EQ(service->status(), (Status{Kind::rateLimited, limited + c.wait, {}})) << c.header;
        EXPECT_EQ(service->fetchedAt(), std::nullopt);
        service->fetch();
        EXPECT_EQ(service->status().kind, Kind::rateLimited);
        EXPECT_FALSE(service->isFetching());

        server->status = 200;
        server->extraHeaders.clear();
        run(c.wait - PlanUsageService::tick);
        EXPECT_EQ(sent(), 1u) << c.header;
        run(PlanUsageService::tick);
        EXPECT_EQ(sent(), 2u) << c.header;
        EXPECT_EQ(service->status().kind, Kind::ok);
    }
}

TEST_F(PlanUsageServiceTest, anUnauthorizedReplyDropsTheTokenAndTheNextRequestReadsTheLoginAgain)
{
    writeLogin(login("tok-1"));
    startAndSettle();
    server->status = 401;
    service->fetch();
    settle();
    EXPECT_EQ(lastAuthorization(), "Bearer tok-1");
    EXPECT_EQ(service->status().kind, Kind::expired);
    EXPECT_TRUE(service->usage()) << "the last good usage stays";

    writeLogin(login("tok-2"));
    server->status = 200;
    service->fetch();
    settle();
    EXPECT_EQ(lastAuthorization(), "Bearer tok-2");
    EXPECT_EQ(service->status().kind, Kind::ok);
}

TEST_F(PlanUsageServiceTest, eachFailureBecomesAStatusAndTheUsageShownStays)
{
    writeLogin(login("tok"));
    startAndSettle();
    struct Case {
        int status;
        const char* body;
        Status expected;
    };
    const Case cases[] = {
        {500, "", {Kind::failed, {}, "O servidor respondeu 500"}},
        {204, "", {Kind::failed, {}, "O servidor respondeu 204"}},
        {200, R"({"five_hour":null})", {Kind::failed, {}, "Resposta em formato desconhecido"}},
        {403, "", {Kind::missingScope, {}, {}}},
    };
    for (const Case& c : cases) {
        server->status = c.status;
        server->body = c.body;
        service->fetch();
        settle();
        EXPECT_EQ(service->status(), c.expected) << c.status;
        EXPECT_EQ(service->fetchedAt(), now());
        ASSERT_TRUE(service->usage());
        EXPECT_EQ(service->usage()->windows[0].usedPercentage, 42);
    }
    // A 403 keeps the token.
    writeLogin(login("tok-new"));
    server->status = 200;
    server->body = reply;
    service->fetch();
    settle();
    EXPECT_EQ(lastAuthorization(), "Bearer tok");
}

TEST_F(PlanUsageServiceTest, aBodyBeyondTheLimitIsNotRead)
{
    writeLogin(login("tok"));
    server->body = QByteArray(R"({"five_hour":{"utilization":42},"pad":")") +
                   QByteArray(PlanUsageService::bodyLimit, 'x') + "\"}";
    startAndSettle();
    EXPECT_EQ(service->status(), (Status{Kind::failed, {}, "Resposta em formato desconhecido"}));
}

TEST_F(PlanUsageServiceTest, noConnectionIsAFailureOfItsOwn)
{
    writeLogin(login("tok"));
    server->close();
    startAndSettle();
    EXPECT_EQ(service->status(), (Status{Kind::failed, {}, "Sem conexão com a Anthropic"}));
}

TEST_F(PlanUsageServiceTest, aRedirectIsNotFollowedSoTheTokenGoesNowhereElse)
{
    LocalHttpsServer elsewhere(certificate);
    ASSERT_TRUE(elsewhere.start());
    writeLogin(login("tok"));
    server->status = 302;
    server->extraHeaders = "Location: " + elsewhere.origin().toString().toUtf8() + "/steal\r\n";
    startAndSettle();
    EXPECT_EQ(service->status(), (Status{Kind::failed, {}, "O servidor respondeu 302"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(elsewhere.connections(), 0);
}

TEST_F(PlanUsageServiceTest, withoutALoginNothingIsSentAndEveryTickLooksAgain)
{
    startAndSettle();
    EXPECT_EQ(service->status().kind, Kind::noCredentials);
    EXPECT_EQ(service->fetchedAt(), std::nullopt);
    run(PlanUsageService::tick);
    EXPECT_EQ(sent(), 0u);
    writeLogin(login("late"));
    run(PlanUsageService::tick);
    EXPECT_EQ(lastAuthorization(), "Bearer late");
}

TEST_F(PlanUsageServiceTest, anUnusableLoginSendsNothing)
{
    struct Case {
        std::string login;
        Kind expected;
    };
    const Case cases[] = {
        {login("old", start + 30), Kind::expired},
        {R"({"claudeAiOauth":{"accessToken":"t","scopes":["user:inference"]}})", Kind::missingScope},
        {R"({"claudeAiOauth":{"accessToken":""}})", Kind::noCredentials},
    };
    for (const Case& c : cases) {
        SetUp();
        writeLogin(c.login);
        startAndSettle();
        EXPECT_EQ(service->status().kind, c.expected) << c.login;
        EXPECT_EQ(sent(), 0u);
    }
}

TEST_F(PlanUsageServiceTest, theSecretStoreIsAskedBeforeTheFile)
{
    writeLogin(login("from-file"));
    secrets.write(PlanUsageService::loginSecret(), login("from-store"));
    startAndSettle();
    EXPECT_EQ(lastAuthorization(), "Bearer from-store");

    SetUp();
    writeLogin(login("from-file"));
    secrets.write(PlanUsageService::loginSecret(), "not a login");
    startAndSettle();
    EXPECT_EQ(lastAuthorization(), "Bearer from-file");

    // A login in the store that has expired is taken as it is: the file is not tried.
    SetUp();
    writeLogin(login("from-file"));
    secrets.write(PlanUsageService::loginSecret(), login("stale", start - 60));
    startAndSettle();
    EXPECT_EQ(service->status().kind, Kind::expired);
    EXPECT_EQ(sent(), 0u);
}

TEST_F(PlanUsageServiceTest, theTickRunsOnlyWhileThePolicyAndTheModuleAllow)
{
    writeLogin(login("tok"));
    startAndSettle();
    ASSERT_EQ(sent(), 1u);
    service->setPolicy(PollingPolicy{.concealed = true});
    EXPECT_EQ(scheduler.pending(), 0u);
    run(900);
    EXPECT_EQ(sent(), 1u);
    service->setPolicy(PollingPolicy{});
    settle();
    EXPECT_EQ(sent(), 2u) << "a policy that runs again ticks at once";

    service->suspend();
    EXPECT_EQ(scheduler.pending(), 0u);
    run(900);
    EXPECT_EQ(sent(), 2u);
    service->start();
    settle();
    EXPECT_EQ(sent(), 3u);
}

TEST_F(PlanUsageServiceTest, switchedOffItHasNoTickAndSwitchedOnItAsksAtOnce)
{
    writeLogin(login("tok"));
    preferences.set(PlanUsageSettings::enabledKey, false);
    service->start();
    EXPECT_EQ(scheduler.pending(), 0u) << "nothing wakes the program for a reading that is off";
    run(900);
    EXPECT_EQ(sent(), 0u);

    preferences.set(PlanUsageSettings::enabledKey, true);
    service->enabledChanged();
    settle();
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(scheduler.pending(), 1u);

    preferences.set(PlanUsageSettings::enabledKey, false);
    service->enabledChanged();
    EXPECT_EQ(service->status().kind, Kind::off);
    EXPECT_EQ(service->usage(), std::nullopt);
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST_F(PlanUsageServiceTest, manualFetchesOnlyAtStartAndWhenAsked)
{
    preferences.set(UsageRefreshIntervals::storageKey, 0);
    writeLogin(login("tok"));
    startAndSettle();
    EXPECT_EQ(sent(), 1u);
    run(3600);
    EXPECT_EQ(sent(), 1u);
    service->fetch();
    settle();
    EXPECT_EQ(sent(), 2u);
}

TEST_F(PlanUsageServiceTest, disablingForgetsTheUsageButNotTheRateLimit)
{
    writeLogin(login("tok"));
    server->status = 429;
    server->extraHeaders = "Retry-After: 600\r\n";
    startAndSettle();
    service->disable();
    EXPECT_EQ(preferences.boolean(PlanUsageSettings::enabledKey), false);
    EXPECT_EQ(service->status().kind, Kind::off);
    EXPECT_EQ(service->usage(), std::nullopt);
    preferences.set(PlanUsageSettings::enabledKey, true);
    service->fetch();
    EXPECT_EQ(service->status().kind, Kind::rateLimited);
    EXPECT_EQ(sent(), 1u);
}

TEST_F(PlanUsageServiceTest, withUsageShownANewRequestKeepsTheStatus)
{
    writeLogin(login("tok"));
    startAndSettle();
    server->behaviour = LocalHttpsServer::Behaviour::silent;
    service->fetch();
    EXPECT_TRUE(service->isFetching());
    EXPECT_EQ(service->status().kind, Kind::ok);
    service->fetch();
    ASSERT_TRUE(waitUntil([&] { return sent() == 2; }));
    server->answerSilent();
    settle();
    EXPECT_EQ(sent(), 2u) << "a fetch while one runs does nothing";
}

TEST_F(PlanUsageServiceTest, theScreenshotModeInstallsItsUsageWhateverThePreference)
{
    preferences.set(PlanUsageSettings::enabledKey, false);
    service->photoFixture(PlanUsage{{{"five_hour", "Sessão", 42, std::nullopt}}}, {Kind::ok, {}, {}});
    EXPECT_EQ(service->photoEnabled(), true);
    EXPECT_EQ(service->fetchedAt(), now());
    EXPECT_EQ(service->status().kind, Kind::ok);
    EXPECT_EQ(service->usage()->windows[0].usedPercentage, 42);
}
