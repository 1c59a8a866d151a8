#pragma once

#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/VPSBridge.h"
#include "tests/Skerrow/Agents/TestSessionFeeds.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/ServedExchange.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace skerrow::test {

/// The sessions service with its feeds, made as the composition root makes them, in a temporary home; its clock
/// is the wall clock's time at the start of the test, moved on by the manual scheduler.
class SessionFeedsFixture : public testing::Test {
protected:
    SessionFeedsFixture()
        : desk(scheduler, [this] { return now(); }),
          feeds(preferences, UserFolders::fromEnvironment(), scheduler, [this] { return now(); }),
          service(
              preferences, UserFolders::fromEnvironment(), scheduler, [this] { return now(); }, desk, feeds.feeds()),
          discoveries(&feeds.discovery, &DiscoveryFeed::finished)
    {
    }

    /// Flips the Codex logs' switch as the preferences' route tells discovery.
    void setCodexLogs(bool on)
    {
        preferences.set(CodexSessionLog::enabledKey, on);
        feeds.discovery.preferencesChanged();
    }
    /// Flips the remote bridge's switch as the preferences' route tells the bridge.
    void setBridge(bool on)
    {
        preferences.set(VPSBridge::enabledKey, on);
        feeds.bridge.preferencesChanged();
    }

    /// Lets the next discovery run finish: `after` seconds of the service's clock pass first (0 for the run that
    /// opening the island starts).
    void discovery(double after)
    {
        const auto before = discoveries.count();
        scheduler.advance(after);
        ASSERT_TRUE(waitUntil([&] { return discoveries.count() > before; }));
    }

    Date now() const { return Date{start + scheduler.now()}; }

    const AgentSession* session(const std::string& id) const
    {
        for (const auto& s : service.sessions()) {
            if (s.id == id) return &s;
        }
        return nullptr;
    }
    bool hasSession(const std::string& id) const { return session(id) != nullptr; }
    /// The sessions of this test's folders: agents of other tests and of the machine may run meanwhile.
    std::vector<AgentSession> ownSessions() const
    {
        std::vector<AgentSession> own;
        for (const auto& s : service.sessions()) {
            if (s.cwd.starts_with(home.path().string() + "/") || !s.isDiscovered) own.push_back(s);
        }
        return own;
    }

    /// A copy of a harmless program named like the agent, running in `folder`.
    std::unique_ptr<ChildProcess> agentProcess(const std::filesystem::path& folder, ChildProcess::Options options = {})
    {
        namespace fs = std::filesystem;
        const fs::path bin = home.path() / "bin";
        fs::create_directories(bin);
        if (!fs::exists(bin / "claude")) fs::copy_file("/bin/sleep", bin / "claude");
        fs::create_directories(folder);
        auto child = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/bin/sh", "-c",
                                     "cd '" + folder.string() + "' && exec '" + (bin / "claude").string() + "' 120"},
            "", options);
        // Scanned only once it runs the agent's program in its folder.
        const std::string proc = "/proc/" + std::to_string(child->pid());
        EXPECT_TRUE(waitUntil([&] {
            std::error_code error;
            return fs::read_symlink(proc + "/exe", error) == bin / "claude" &&
                   fs::read_symlink(proc + "/cwd", error) == folder;
        }));
        return child;
    }

    /// One event on the hook socket, while the service takes it on this thread.
    void sendHookEvent(const std::string& message)
    {
        ASSERT_TRUE(servedExchange(HookSocket::path(UserFolders::fromEnvironment()), message));
    }

    TempHome home;
    MemoryPreferences preferences;
    ManualScheduler scheduler;
    const double start = static_cast<double>(::time(nullptr));
    PermissionDesk desk;
    TestSessionFeeds feeds;
    SessionsService service;
    QSignalSpy discoveries;
};

}  // namespace skerrow::test
