#include "SkerrowKit/Island/ModulePass.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace skerrow;
using nlohmann::json;
using S = ModulePass::Step;

namespace {

ModuleSet modules(json stored = json::object()) { return ModuleSet(MemoryPreferences(std::move(stored))); }

}  // namespace

TEST(ModulePass, beforeTheServicesAreLiveOnlyStopsRunExceptCalendarAndPlanUsage)
{
    EXPECT_EQ(ModulePass::plan(modules(), {.servicesLive = false}),
              (std::vector<S>{S::activateCalendar, S::resumePlanUsage, S::stopNotificationMirror, S::stopMessagesCode,
                              S::stopGitHub}));
}

TEST(ModulePass, aLivePassFollowsTheTableOrder)
{
    EXPECT_EQ(ModulePass::plan(modules(), {.servicesLive = true}),
              (std::vector<S>{S::startMedia, S::activateCalendar, S::startSessions, S::resumePlanUsage,
                              S::startCodexTimer, S::startBattery, S::startVolumeHUD, S::startPrivacyUse,
                              S::startAppBadge, S::stopNotificationMirror, S::stopMessagesCode, S::stopGitHub}));

    const json allOff = {{"module.media", false},       {"module.calendar", false},         {"module.agents", false},
                         {"module.usage", false},       {"module.battery", false},          {"volumeHUDEnabled", false},
                         {"module.privacyIndicator", false}, {"module.appBadge", false}, {"module.timer", false}};
    EXPECT_EQ(ModulePass::plan(modules(allOff), {.servicesLive = true, .mediaActive = true}),
              (std::vector<S>{S::shutDownMedia, S::deactivateCalendar, S::suspendSessions, S::suspendPlanUsage,
                              S::stopCodexTimer, S::refreshCodex, S::stopBattery, S::stopVolumeHUD,
                              S::stopPrivacyUse, S::stopAppBadge, S::stopNotificationMirror, S::stopMessagesCode,
                              S::stopGitHub, S::resetTimer}));
}

TEST(ModulePass, runningLoopsAndTimersAreNotStartedTwice)
{
    struct Case {
        const char* name;
        json stored;
        ModulePass::State state;
        bool media;   // a media step in the plan
        S mediaStep;
        bool codex;   // the Codex timer is started
    };
    const Case cases[] = {
        {"media on, loop running", json::object(), {.servicesLive = true, .mediaTask = true, .codexTimer = true},
         false, S::startMedia, false},
        {"media off, loop running", {{"module.media", false}}, {.servicesLive = true, .mediaTask = true}, true,
         S::cancelMedia, true},
        {"media off, loop and service idle", {{"module.media", false}}, {.servicesLive = true}, false,
         S::shutDownMedia, true},
        {"media off before live, loop running", {{"module.media", false}}, {.mediaTask = true, .mediaActive = true},
         true, S::cancelMedia, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto steps = ModulePass::plan(modules(c.stored), c.state);
        const auto has = [&](S step) { return std::find(steps.begin(), steps.end(), step) != steps.end(); };
        const bool anyMedia = has(S::startMedia) || has(S::cancelMedia) || has(S::shutDownMedia);
        EXPECT_EQ(anyMedia, c.media);
        if (c.media) {
            EXPECT_TRUE(has(c.mediaStep));
        }
        EXPECT_EQ(has(S::startCodexTimer), c.codex);
    }
}

TEST(ModulePass, aModuleWhoseDependencyIsOffCountsAsOff)
{
    const auto steps = ModulePass::plan(modules({{"module.agents", false}, {"module.github", true}}), {.servicesLive = true});
    EXPECT_NE(std::find(steps.begin(), steps.end(), S::stopGitHub), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), S::suspendSessions), steps.end());
}
