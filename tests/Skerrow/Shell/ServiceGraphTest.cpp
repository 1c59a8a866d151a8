/*
 * Starts a whole island over a temporary home and checks how its services treat Claude Code's
 * settings file. Each test writes the file before the start, because the start is what sets off
 * the reading.
 */
#include "Skerrow/Shell/ServiceGraph.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/SessionsService.h"
#include "SkerrowKit/Agents/ClaudeHookSettings.h"

#include "tests/Skerrow/Island/TestIsland.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace skerrow;

class ServiceGraphTest : public test::IslandGraphTest {};

TEST_F(ServiceGraphTest, claudeCodesSettingsAreReadOffTheMainThreadAtStart)
{
    // Our hooks in a settings file of several megabytes, as a long-used one can be.
    nlohmann::json settings = nlohmann::json::parse(ClaudeHookSettings::install(
        std::nullopt, ClaudeHookSettings::command(ClaudeHookService::applicationHelperPath())));
    // An extra key of 1024 * 1024 characters makes the file slow to parse while the hooks in it
    // stay as installed.
    settings["padding"] = std::string(1024 * 1024, 'x');
    test::writeFile(home.path() / ".claude" / "settings.json", settings.dump());

    const test::TestIsland island = startedIsland();
    ClaudeHookService& claude = island.services().claudeHooks();
    // Until isKnown turns true, a false hooksInstalled means not read yet rather than not
    // installed.
    EXPECT_FALSE(claude.isKnown()) << "nothing was read on this thread";
    EXPECT_FALSE(claude.hooksInstalled());
    ASSERT_TRUE(test::waitUntil([&] { return claude.isKnown(); }));
    EXPECT_TRUE(claude.hooksInstalled());
    EXPECT_TRUE(claude.hooksUpToDate());
}

TEST_F(ServiceGraphTest, claudeHookFailuresAreTheAgentsLastError)
{
    // An array is valid JSON but not the object that settings need, so installing fails and the
    // message reaches the sessions service.
    test::writeFile(home.path() / ".claude" / "settings.json", "[]");
    const test::TestIsland island = startedIsland();
    island.services().claudeHooks().installHooks();
    EXPECT_EQ(island.services().sessions().lastError().toStdString(),
              "Não deu para ligar: o settings.json do Claude Code não é um JSON válido ou não pôde ser gravado. Nada "
              "foi alterado.");
}
