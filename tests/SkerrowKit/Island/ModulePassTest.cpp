/*
 * Checks the ordered list of start, stop and suspend steps worked out from the stored module
 * switches and from whether the live services are up. Each case builds a module set from JSON,
 * plans it against a fixed table of rows and compares the step names joined into one string.
 */
#include "SkerrowKit/Island/ModulePass.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skerrow;
using ModulePass::Row;
using ModulePass::Verb;
using nlohmann::json;

namespace {

// The preferences are a temporary, so the set must take what it needs from them while it is being
// built.
ModuleSet modules(json stored = json::object()) { return ModuleSet(MemoryPreferences(std::move(stored))); }

// The order here is the order of the steps. A row without whenOff goes down with "stop", and the
// name follows the verb, as in "suspendSessions".
const Row rows[] = {
    {.module = AppModule::media, .name = "Media"},
    {.module = AppModule::calendar, .name = "Calendar", .startsBeforeLive = true},
    {.module = AppModule::agents, .name = "Sessions", .whenOff = Verb::suspend},
    {.module = AppModule::battery, .name = "Battery"},
    {.module = AppModule::github, .name = "GitHub"},
};

// Each step gets a leading space, which is why the expected strings begin with one.
std::string names(const ModuleSet& set, bool live)
{
    std::string text;
    for (const auto& step : ModulePass::plan(set, live, rows)) text += " " + ModulePass::name(step, rows);
    return text;
}

}  // namespace

TEST(ModulePass, startsWaitForTheLiveServicesExceptARowThatStartsBefore)
{
    struct Case {
        const char* name;
        json stored;
        bool live;
        const char* steps;
    };
    // GitHub is off by default, so "stopGitHub" appears even with nothing stored. Not being live
    // holds back starts only, not stops.
    const Case cases[] = {
        {"not live: only the early row starts, the ways down run", json::object(), false, " startCalendar stopGitHub"},
        {"live: the rows in order", json::object(), true,
         " startMedia startCalendar startSessions startBattery stopGitHub"},
        {"everything off: each row's own way down",
         {{"module.media", false}, {"module.calendar", false}, {"module.agents", false}, {"module.battery", false}},
         true,
         " stopMedia stopCalendar suspendSessions stopBattery stopGitHub"},
        {"off before live goes down all the same",
         {{"module.media", false}},
         false,
         " stopMedia startCalendar stopGitHub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(modules(c.stored), c.live), c.steps);
    }
}

TEST(ModulePass, aModuleWhoseDependencyIsOffCountsAsOff)
{
    // GitHub is stored as true but depends on agents, so it gets a stop step instead of a start.
    EXPECT_EQ(names(modules({{"module.agents", false}, {"module.github", true}}), true),
              " startMedia startCalendar suspendSessions startBattery stopGitHub");
}
