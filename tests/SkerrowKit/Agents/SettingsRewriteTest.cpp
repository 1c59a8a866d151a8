/*
 * Runs the Gemini, Claude and Cursor hook writers on small settings texts and checks what
 * SettingsRewrite::keepsTheRest says of the text before against the text after. A row holds the
 * starting text, the writer as a lambda and the expected verdict; the loop feeds the writer's real
 * output to the check. A change in how a writer indents or sorts its JSON can therefore turn a
 * verdict here.
 */
#include "SkerrowKit/Agents/SettingsRewrite.h"

#include "SkerrowKit/Agents/ClaudeHookSettings.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/GeminiHookSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace skerrow;

namespace {

const std::string helper = "/usr/bin/brimlet-hook";
// Differs from the helper path in its folder but not in its file name, so installing with this
// path first and the other one after changes hook lines and nothing else.
const std::string moved = "/home/u/old clone/build/bin/brimlet-hook";

std::string gemini(const std::string& before, const std::string& path = helper)
{
    return GeminiHookSettings::install(before, GeminiHookSettings::command(path));
}

}  // namespace

// The writers lay a file out anew; only a file already laid out their way keeps its own lines.
TEST(SettingsRewrite, tellsAWriteThatOnlyAddsFromOneThatLaysTheFileOutAnew)
{
    // Uninstalling from a one-line object yields it in the writer's own layout, so the rows built
    // on it need not spell out that layout.
    const std::string laidOut = GeminiHookSettings::uninstall(std::string(R"({"theme":"Default","ui":{"x":1}})"));
    const struct {
        const char* name;
        std::string before;
        std::function<std::string(const std::string&)> write;
        bool keeps;
    } cases[] = {
        {"a file laid out as the writer lays it: our groups only come in", laidOut, [](auto& b) { return gemini(b); },
         true},
        {"keys in the user's order are sorted", "{\n  \"ui\": {\n    \"x\": 1\n  },\n  \"theme\": \"Default\"\n}\n",
         [](auto& b) { return gemini(b); }, false},
        {"a one-line object is spread over lines", "{\"theme\": \"Default\"}\n", [](auto& b) { return gemini(b); },
         false},
        {"four spaces become two", "{\n    \"theme\": \"Default\"\n}\n", [](auto& b) { return gemini(b); }, false},
        {"hooks pointed at this helper: only lines of ours change", gemini(laidOut, moved),
         [](auto& b) { return gemini(b); }, true},
        {"an empty list of hooks the write drops",
         "{\n  \"hooks\": {\n    \"Custom\": []\n  },\n  \"theme\": \"Default\"\n}\n",
         [](auto& b) { return gemini(b); }, false},
        {"Claude Code's file as Claude Code writes it", "{\n  \"model\": \"opus\",\n  \"env\": {}\n}\n",
         [](auto& b) { return ClaudeHookSettings::install(b, ClaudeHookSettings::command(helper)); }, false},
        {"Cursor's file laid out by us", CursorHooks::uninstall(std::string(R"({"version":1,"hooks":{}})")),
         [](auto& b) { return CursorHooks::install(b, helper); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The write after << runs only when the check fails, to print the result.
        EXPECT_EQ(SettingsRewrite::keepsTheRest(c.before, c.write(c.before)), c.keeps) << c.write(c.before);
    }
    // An empty file has no line to lose, so whatever the writer produces keeps the rest.
    EXPECT_TRUE(SettingsRewrite::keepsTheRest("", gemini("")));
    EXPECT_FALSE(SettingsRewrite::keepsTheRest("{\n  \"a\": 1\n}\n", "{\n}\n")) << "a line of the user's is gone";
}
