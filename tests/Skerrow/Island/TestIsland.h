#pragma once

#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/ManualScheduler.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace skerrow::test {

/// The composition root with its island, as the island's tests drive them: `->` reaches the island model,
/// `services()` its neighbours.
struct TestIsland {
    std::unique_ptr<ServiceGraph> graph;

    IslandModel* operator->() const { return &graph->island(); }
    IslandModel& operator*() const { return graph->island(); }
    ServiceGraph& services() const { return *graph; }
};

/// What the island tests' clock reads while their manual scheduler is at 0.
constexpr double clockStart = 1'800'000'000;

/// The composition root's context as the island's tests build it: the program path before `arguments`, and the
/// time running from `clockStart` with `scheduler` (the uptime from 0).
inline ServiceGraph::Context graphContext(Preferences& preferences, AppNotifications& notifications,
                                          const std::shared_ptr<ManualScheduler>& scheduler,
                                          std::vector<std::string> arguments = {})
{
    arguments.insert(arguments.begin(), "/usr/bin/brimlet");
    return ServiceGraph::Context{
        .defaults = preferences,
        .folders = UserFolders::fromEnvironment(),
        .notifications = notifications,
        .scheduler = scheduler,
        .arguments = std::move(arguments),
        .now = [scheduler] { return Date{clockStart + scheduler->now()}; },
        .uptime = [scheduler] { return scheduler->now(); },
    };
}

/// What the island's tests build the composition root on: a home of their own, preferences in memory and the
/// manual clock.
class IslandGraphTest : public testing::Test {
protected:
    /// The composition root with its services started, as at launch.
    TestIsland startedIsland()
    {
        auto graph = std::make_unique<ServiceGraph>(graphContext(preferences, notifications, scheduler));
        graph->startServices();
        return {std::move(graph)};
    }

    /// Opens the island as the pointer would, and lets the close swipe's cooldown after opening pass.
    void open(IslandModel& model)
    {
        model.hoverChanged(true);
        scheduler->advance(1);
        ASSERT_TRUE(model.expanded());
    }

    TempHome home;
    MemoryPreferences preferences;
    AppNotifications notifications;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
};

}  // namespace skerrow::test
