#pragma once

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/GitHubStatusService.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsPageModel.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Agents/VoiceService.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Features/Camera/DictationRequest.h"
#include "tests/Skerrow/Agents/TestSessionFeeds.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/ServedExchange.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace skerrow::test {

/// The Sessions tab's page on a sessions service in a temporary home, with a manual scheduler and a clock that
/// stands still until a test moves `now`. The page looks for terminals in `home/bin` only, and keeps the folder
/// question it is asked for the test to answer.
class SessionsPageFixture : public testing::Test {
protected:
    SessionsPageFixture()
        : desk(scheduler, [this] { return now; }),
          feeds(preferences, UserFolders::fromEnvironment(), scheduler, [this] { return now; }),
          service(
              preferences, UserFolders::fromEnvironment(), scheduler, [this] { return now; }, desk, feeds.feeds()),
          claudeHooks(UserFolders::fromEnvironment().home, ClaudeHookService::applicationHelperPath(),
                      [this] { return now; }),
          github(scheduler, [this] { return now; }),
          page(SessionsPageModel::Context{
              .sessions = service,
              .claudeHooks = claudeHooks,
              .github = github,
              .preferences = preferences,
              .scheduler = scheduler,
              .clock = [this] { return now; },
              .summary = [](const AgentSession&) { return std::nullopt; },
              .runningProgram = "/opt/dev/brimlet",
              .home = home.path().string(),
              .terminals = TerminalApps((home.path() / "bin").string()),
              .chooseFolder =
                  [this](const std::optional<std::string>& start,
                         std::function<void(std::optional<std::string>)> done) {
                      folderStart = start;
                      folderDone = std::move(done);
                  },
              .takeDictationRequest = [this] { return dictation.consume(now); },
              .voice =
                  [this] { return std::make_unique<VoiceService>(std::make_unique<NoSpeechRecognizer>(), scheduler); },
          })
    {
        QObject::connect(&claudeHooks, &ClaudeHookService::errorReported, &service, &SessionsService::reportError);
        // As the view does when it is made: rows are kept only while one shows them.
        page.pageShown();
    }

    /// Sends one message to the hook socket and waits for its answer.
    void send(const std::string& message)
    {
        ASSERT_TRUE(servedExchange(HookSocket::path(UserFolders::fromEnvironment()), message));
    }

    /// Starts a session through the hooks, `extra` adding fields to the event, and waits until the service has it.
    void addSession(const std::string& id, const std::string& cwd, const std::string& extra = "")
    {
        const std::size_t before = service.sessions().size();
        send(R"({"hook_event_name":"SessionStart","session_id":")" + id + R"(","cwd":")" + cwd + "\"" + extra + "}");
        ASSERT_TRUE(waitUntil([&] { return service.sessions().size() > before; }));
    }

    TempHome home;
    MemoryPreferences preferences;
    DictationRequest dictation;
    ManualScheduler scheduler;
    Date now{1'760'000'000};
    PermissionDesk desk;
    TestSessionFeeds feeds;
    SessionsService service;
    ClaudeHookService claudeHooks;
    GitHubStatusService github;
    SessionsPageModel page;
    std::optional<std::string> folderStart;
    std::function<void(std::optional<std::string>)> folderDone;
};

}  // namespace skerrow::test
