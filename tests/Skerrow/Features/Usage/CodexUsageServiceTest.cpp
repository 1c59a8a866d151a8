#include "Skerrow/Features/Usage/CodexUsageService.h"

#include "SkerrowKit/Features/Usage/CodexUsage.h"
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

using Window = PlanUsage::Window;
using Windows = std::vector<Window>;
using RemoteKind = CodexUsageService::RemoteStatus::Kind;

/// 2025-03-08T12:00:00Z, the day of the fixture's log.
const Date start{1'741'435'200};

std::string fixture(const std::string& name) { return readFixture("usage/" + name); }

std::string record(double primary, double secondary)
{
    return R"({"timestamp":"2025-03-08T11:00:00Z","type":"event_msg","payload":{"type":"token_count",)"
           R"("rate_limits":{"primary":{"used_percent":)" +
           std::to_string(primary) + R"(,"window_minutes":300},"secondary":{"used_percent":)" +
           std::to_string(secondary) + R"(,"window_minutes":10080}}}})" + "\n";
}

std::vector<double> percentages(const Windows& windows)
{
    std::vector<double> result;
    for (const Window& window : windows) result.push_back(window.usedPercentage);
    return result;
}

void touch(const std::filesystem::path& path, double seconds)
{
    const utimbuf times{static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
    ::utime(path.c_str(), &times);
}

class CodexUsageServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        certificate = LocalCertificate::make(home.path());
        ASSERT_FALSE(certificate.isNull()) << "openssl made no certificate";
        server = std::make_unique<LocalHttpsServer>(certificate);
        ASSERT_TRUE(server->start());
        server->body = R"({"rate_limit":{"primary_window":{"used_percent":20,"limit_window_seconds":18000},)"
                       R"("secondary_window":{"used_percent":55,"limit_window_seconds":604800}}})";
        WebSession::Configuration configuration{
            .requestTimeout = 30, .resourceTimeout = 60, .testEndpoint = std::nullopt};
        configuration.testEndpoint = WebSession::TestEndpoint{server->origin(), {certificate.certificate}};
        web = std::make_unique<WebSession>(configuration);
        service = std::make_unique<CodexUsageService>(
            CodexUsageService::Context{preferences, *web, home.path().string(), [this] { return now; }});
    }

    std::filesystem::path log(const std::string& day, const std::string& name = "rollout.jsonl")
    {
        return home.path() / ".codex/sessions" / day / name;
    }
    void writeLog(const std::filesystem::path& path, const std::string& text, double modified)
    {
        writeFile(path, text);
        touch(path, modified);
    }
    void writeAuth()
    {
        writeFile(home.path() / ".codex/auth.json", R"({"tokens":{"access_token":"cx-tok","account_id":"acc-1"}})");
    }

    /// Refreshes and lets every scan and request that starts end.
    void refresh(bool force)
    {
        service->refresh(force);
        settle();
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] { return !service->isScanning() && !service->remote().inFlight; }));
        // A failed answer hands over to a scan of the logs on the same turn.
        ASSERT_TRUE(waitUntil([&] { return !service->isScanning(); }));
    }
    std::size_t sent() const { return server->requests().size(); }
    void switchRemote(bool on) { preferences.set(CodexRemoteUsage::enabledKey, on); }

    TempHome home;
    MemoryPreferences preferences;
    LocalCertificate certificate;
    std::unique_ptr<LocalHttpsServer> server;
    std::unique_ptr<WebSession> web;
    std::unique_ptr<CodexUsageService> service;
    Date now = start;
};

}  // namespace

TEST(CodexUsageRead, theNewestRecordOfTheNewestLogsOfTheSevenNewestDays)
{
    TempHome home;
    const auto sessions = home.path() / ".codex/sessions";
    const auto at = [&](const std::string& day, const std::string& name, const std::string& text, double modified) {
        writeFile(sessions / day / name, text);
        touch(sessions / day / name, modified);
    };
    const auto read = [&] { return CodexUsageService::read(home.path().string(), start); };
    EXPECT_EQ(read(), std::nullopt) << "no sessions folder";

    at("2025/03/08", "rollout-a.jsonl", fixture("codex-session.jsonl"), 1000);
    EXPECT_EQ(read(), (Windows{{"codex-primary", "Codex 5 h", 42.5, Date{1741438800}},
                               {"codex-secondary", "Codex semanal", 7, Date{1741608000}}}));

    // Newer by its time: a log without records defers to the next, one with records decides.
    at("2025/03/08", "rollout-b.jsonl",
       R"({"type":"event_msg","payload":{"type":"agent_message"}})"
       "\n",
       2000);
    EXPECT_EQ(percentages(*read()), (std::vector<double>{42.5, 7}));
    at("2025/03/07", "rollout-c.jsonl", record(11, 12), 3000);
    EXPECT_EQ(percentages(*read()), (std::vector<double>{11, 12}));
    at("2025/03/07", "rollout-d.JSONL", record(99, 99), 4000);
    at("2025/03/07", "rollout-e.json", record(98, 98), 4000);
    EXPECT_EQ(percentages(*read()), (std::vector<double>{11, 12}));

    // A record that lies before the last 256 KiB of its log is never seen.
    at("2025/03/07", "rollout-f.jsonl", record(50, 50) + std::string(CodexUsage::tailBytes, ' ') + "\n", 5000);
    EXPECT_EQ(percentages(*read()), (std::vector<double>{11, 12}));
}

TEST(CodexUsageRead, onlySevenDayFoldersAreListedAcrossMonthsAndHiddenOnesNeverCount)
{
    TempHome home;
    const auto sessions = home.path() / ".codex/sessions";
    writeFile(sessions / "2025/02/27/rollout.jsonl", record(33, 44));
    for (const char* day :
         {"2025/02/28", "2025/03/01", "2025/03/02", "2025/03/03", "2025/03/04", "2025/03/05", "2025/03/06"}) {
        writeFile(sessions / day / "rollout.jsonl", "{}\n");
    }
    EXPECT_EQ(CodexUsageService::read(home.path().string(), start), std::nullopt) << "the eighth day is not listed";
    std::filesystem::remove_all(sessions / "2025/03/06");
    std::filesystem::create_directories(sessions / "2025/03/.cache");
    std::filesystem::create_directories(sessions / ".2026");
    EXPECT_EQ(percentages(*CodexUsageService::read(home.path().string(), start)), (std::vector<double>{33, 44}));
}

TEST_F(CodexUsageServiceTest, theLocalLogsFeedTheWindowsAtMostOnceIn20SecondsUnlessForced)
{
    writeLog(log("2025/03/08"), fixture("codex-session.jsonl"), 1000);
    QList<Windows> published;
    QObject::connect(service.get(), &CodexUsageService::windowsChanged,
                     [&](const Windows& windows) { published.append(windows); });
    refresh(false);
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(percentages(published[0]), (std::vector<double>{42.5, 7}));
    EXPECT_EQ(service->lastScan(), start);

    writeLog(log("2025/03/08", "later.jsonl"), record(50, 8), 2000);
    now = start + 5;
    refresh(false);
    EXPECT_EQ(service->lastScan(), start);
    refresh(true);
    EXPECT_EQ(service->lastScan(), start + 5);
    EXPECT_EQ(percentages(service->windows()), (std::vector<double>{50, 8}));
    EXPECT_EQ(sent(), 0u) << "the remote source is off by default";
    EXPECT_EQ(service->remoteStatus().kind, RemoteKind::off);
}

TEST_F(CodexUsageServiceTest, switchedOnTheServerWinsAndIsAskedWithTheCodexLogin)
{
    writeAuth();
    switchRemote(true);
    refresh(false);
    writeLog(log("2025/03/08"), fixture("codex-session.jsonl"), 1000);
    ASSERT_EQ(sent(), 1u);
    const auto& request = server->requests().front();
    EXPECT_EQ(request.path, "/backend-api/wham/usage");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer cx-tok");
    EXPECT_EQ(request.headers.value("chatgpt-account-id"), "acc-1");
    EXPECT_EQ(request.headers.value("accept"), "application/json");
    EXPECT_EQ(request.headers.value("user-agent"), "Brimlet");
    EXPECT_EQ(service->remoteStatus().kind, RemoteKind::ok);
    EXPECT_EQ(percentages(service->remote().windows), (std::vector<double>{20, 55}));

    // With the server's windows standing, the logs are no longer read; a refresh before the interval asks nothing.
    now = start + 60;
    refresh(true);
    EXPECT_EQ(service->lastScan(), start);
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(percentages(service->windows()), (std::vector<double>{20, 55}));
    now = start + 300;
    refresh(false);
    EXPECT_EQ(sent(), 2u);

    // An account with an empty id is left out of the request.
    writeFile(home.path() / ".codex/auth.json", R"({"tokens":{"access_token":"cx-tok","account_id":""}})");
    now = start + 600;
    refresh(false);
    ASSERT_EQ(sent(), 3u);
    EXPECT_FALSE(server->requests().back().headers.contains("chatgpt-account-id"));
}

TEST_F(CodexUsageServiceTest, aRefusedLoginHandsOverToTheLogsAtOnce)
{
    writeLog(log("2025/03/08"), fixture("codex-session.jsonl"), 1000);
    writeAuth();
    switchRemote(true);
    refresh(false);
    ASSERT_EQ(service->remoteStatus().kind, RemoteKind::ok);
    server->status = 401;
    now = start + 300;
    refresh(false);
    EXPECT_EQ(service->remoteStatus().kind, RemoteKind::noLogin);
    EXPECT_FALSE(service->remote().hasWindows());
    EXPECT_EQ(service->lastScan(), start + 300) << "the scan ran though the last was under 20 s ago";
    EXPECT_EQ(percentages(service->windows()), (std::vector<double>{42.5, 7}));

    server->status = 500;
    now = start + 600;
    refresh(false);
    EXPECT_EQ(service->remoteStatus().kind, RemoteKind::failed);

    std::filesystem::remove(home.path() / ".codex/auth.json");
    now = start + 900;
    const auto before = sent();
    refresh(false);
    EXPECT_EQ(service->remoteStatus().kind, RemoteKind::noLogin);
    EXPECT_EQ(sent(), before) << "no login, nothing sent";
}

TEST_F(CodexUsageServiceTest, aRateLimitKeepsTheServersWindowsAndSendsNothingUntilItEnds)
{
    writeAuth();
    switchRemote(true);
    refresh(false);
    server->status = 429;
    server->extraHeaders = "Retry-After: 120\r\n";
    now = start + 300;
    refresh(false);
    EXPECT_EQ(service->remoteStatus(), (CodexUsageService::RemoteStatus{RemoteKind::rateLimited, start + 420}));
    EXPECT_EQ(percentages(service->windows()), (std::vector<double>{20, 55}));
    now = start + 419;
    refresh(true);
    EXPECT_EQ(sent(), 2u);
    EXPECT_EQ(service->remoteStatus().kind, RemoteKind::rateLimited);
    server->status = 200;
    now = start + 600;
    refresh(false);
    EXPECT_EQ(sent(), 3u);
    EXPECT_EQ(service->remoteStatus().kind, RemoteKind::ok);
}

TEST_F(CodexUsageServiceTest, switchingTheServerOffGivesTheLogsBack)
{
    writeAuth();
    switchRemote(true);
    refresh(false);
    writeLog(log("2025/03/08"), fixture("codex-session.jsonl"), 1000);
    ASSERT_EQ(percentages(service->windows()), (std::vector<double>{20, 55}));
    switchRemote(false);
    now = start + 30;
    refresh(false);
    EXPECT_EQ(service->remoteStatus().kind, RemoteKind::off);
    EXPECT_FALSE(service->remote().hasWindows());
    EXPECT_EQ(percentages(service->windows()), (std::vector<double>{42.5, 7}));
}

TEST_F(CodexUsageServiceTest, theServerCanBeAskedAgainAfterASwitchOffDuringItsFirstRequest)
{
    writeAuth();
    switchRemote(true);
    server->behaviour = LocalHttpsServer::Behaviour::silent;
    service->refresh(false);
    ASSERT_TRUE(waitUntil([&] { return sent() == 1; }));
    switchRemote(false);
    server->answerSilent();
    ASSERT_TRUE(waitUntil([&] { return !service->remote().inFlight; }));
    EXPECT_TRUE(service->windows().empty()) << "an answer arriving while off is dropped";

    switchRemote(true);
    server->behaviour = LocalHttpsServer::Behaviour::answer;
    now = start + 1;
    refresh(false);
    EXPECT_EQ(sent(), 2u);
    EXPECT_EQ(percentages(service->windows()), (std::vector<double>{20, 55}));
}

TEST_F(CodexUsageServiceTest, withBothSourcesOrTheModuleOffTheWindowsEmpty)
{
    writeLog(log("2025/03/08"), fixture("codex-session.jsonl"), 1000);
    refresh(false);
    ASSERT_FALSE(service->windows().empty());
    preferences.set(CodexUsage::enabledKey, false);
    refresh(false);
    EXPECT_TRUE(service->windows().empty());

    preferences.set(CodexUsage::enabledKey, true);
    refresh(true);
    ASSERT_FALSE(service->windows().empty());
    writeAuth();
    switchRemote(true);
    refresh(false);
    ASSERT_EQ(service->remoteStatus().kind, RemoteKind::ok);
    ModuleSet::write(false, AppModule::usage, preferences);
    refresh(false);
    EXPECT_TRUE(service->windows().empty());
    EXPECT_EQ(service->remoteStatus().kind, RemoteKind::off);
}
