/*
 * Checks that the helper path written into each agent's configuration can be read back from it,
 * and that a path leading elsewhere is noticed. A table gives every agent the same three things,
 * so one loop can write a file for a helper, read the name back and compare. The second test takes
 * such a name and compares it with the helper's own place.
 */
#include "SkerrowKit/Agents/HookTarget.h"

#include "SkerrowKit/Agents/ClaudeHookSettings.h"
#include "SkerrowKit/Agents/CodexConfig.h"
#include "SkerrowKit/Agents/CopilotHooks.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/GeminiHookSettings.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace skerrow;

namespace {

using Bytes = std::optional<std::string>;

/// One agent's file: what we write into it for a helper, what a file holds with nothing of ours, and the helper
/// that a file's hooks of ours name.
struct HookFile {
    std::string agent;
    std::function<Bytes(const std::string& helper)> written;
    // A valid file of the same agent with somebody else's hook or setting, so finding no helper in
    // it is not down to a parse failure.
    Bytes foreign;
    // Takes an optional because the file may not exist; no file must give no helper.
    std::function<Bytes(const Bytes& bytes)> named;
};

std::vector<HookFile> hookFiles()
{
    // The lambdas even out the differences between the agents. Claude Code and Gemini CLI want a
    // full command made from the helper path, while the others take the path itself. Codex reads
    // plain text, so its entry handles the missing file before calling.
    return {
        {"Claude Code",
         [](const std::string& helper) {
             // Starts from settings with an unrelated key, so the hooks are added to a file that
             // already holds something.
             return ClaudeHookSettings::install(R"({"model":"opus"})", ClaudeHookSettings::command(helper));
         },
         R"({"hooks":{"Stop":[{"hooks":[{"type":"command","command":"notify-send done"}]}]}})",
         [](const Bytes& bytes) { return ClaudeHookSettings::namedHelper(bytes); }},
        {"Gemini CLI",
         [](const std::string& helper) {
             return GeminiHookSettings::install(std::nullopt, GeminiHookSettings::command(helper));
         },
         R"({"hooks":{"AfterAgent":[{"hooks":[{"type":"command","command":"say done"}]}]}})",
         [](const Bytes& bytes) { return GeminiHookSettings::namedHelper(bytes); }},
        {"Cursor", [](const std::string& helper) { return CursorHooks::install(std::nullopt, helper); },
         R"({"version":1,"hooks":{"stop":[{"command":"./audit.sh"}]}})",
         [](const Bytes& bytes) { return CursorHooks::namedHelper(bytes); }},
        {"Copilot CLI", [](const std::string& helper) { return CopilotHooks::configFile(helper); },
         R"({"version":1,"hooks":{"sessionStart":[{"type":"command","bash":"./log.sh"}]}})",
         [](const Bytes& bytes) { return CopilotHooks::namedHelper(bytes); }},
        {"OpenCode", [](const std::string& helper) { return OpenCodePlugin::source(helper); },
         "export const Plugin = async () => ({})\n",
         [](const Bytes& bytes) { return OpenCodePlugin::namedHelper(bytes); }},
        {"Codex", [](const std::string& helper) { return CodexConfig::install("model = \"o3\"\n", helper); },
         "notify = [\"notify-send\", \"codex\"]\n",
         [](const Bytes& bytes) { return bytes ? CodexConfig::namedHelper(*bytes) : std::nullopt; }},
    };
}

}  // namespace

TEST(HookTarget, everyAgentsFileTellsWhichHelperOurHooksRun)
{
    // The second path has spaces, an apostrophe and double quotes, and the third a letter outside
    // ASCII. Each format escapes these in its own way, and reading must undo it exactly.
    const std::vector<std::string> helpers = {
        "/usr/bin/brimlet-hook",
        "/home/ana/Meus projetos/it's \"here\"/build/ci/bin/brimlet-hook",
        "/home/ana/código/brimlet-hook",
    };
    for (const HookFile& file : hookFiles()) {
        for (const std::string& helper : helpers) {
            const Bytes bytes = file.written(helper);
            // Stops the test here, since without a written file the comparison below would mean
            // nothing.
            ASSERT_TRUE(bytes) << file.agent;
            EXPECT_EQ(file.named(bytes), helper) << file.agent;
        }
        EXPECT_EQ(file.named(file.foreign), std::nullopt) << file.agent << ": nothing of ours";
        EXPECT_EQ(file.named(std::nullopt), std::nullopt) << file.agent << ": no file";
        // This text is neither JSON nor a hook of ours in the formats that are not JSON, so one
        // string serves all agents.
        EXPECT_EQ(file.named(std::string("{not json")), std::nullopt) << file.agent << ": unreadable";
    }
}

TEST(HookTarget, hooksRunAnotherProgramOnlyWhenTheyNameAnotherPlace)
{
    const std::string here = "/usr/bin/brimlet-hook";
    struct Case {
        std::optional<std::string> named;
        std::optional<OtherHelper> elsewhere;
    };
    // Paths are compared after "//", "." and ".." are resolved, so /usr/lib/../bin/brimlet-hook is
    // the same place. The whole path must match: "brimlet-hook-old" only begins alike and counts
    // as another program. The result holds the named path first and ours second.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt},
        {"/usr/bin/brimlet-hook", std::nullopt},
        {"/usr//bin/./brimlet-hook", std::nullopt},
        {"/usr/lib/../bin/brimlet-hook", std::nullopt},
        {"/home/ana/brimlet/build/ci/bin/brimlet-hook",
         OtherHelper{"/home/ana/brimlet/build/ci/bin/brimlet-hook", here}},
        {"/usr/bin/brimlet-hook-old", OtherHelper{"/usr/bin/brimlet-hook-old", here}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HookTarget::elsewhere(c.named, here), c.elsewhere) << c.named.value_or("(none)");
    }
}
