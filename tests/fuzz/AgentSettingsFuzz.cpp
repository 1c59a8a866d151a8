// The agents' settings files, as Brimlet connects and disconnects itself: over any file an edit either refuses
// it or leaves our hooks installed, up to date and naming our helper, is the same when done twice, and takes
// out only what it added; every other member stays as it was.
#include "SkerrowKit/Agents/ClaudeHookSettings.h"
#include "SkerrowKit/Agents/CodexConfig.h"
#include "SkerrowKit/Agents/CopilotHooks.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/GeminiHookSettings.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"

#include "tests/fuzz/Fuzzing.h"

#include <nlohmann/json.hpp>

#include <initializer_list>

using namespace skerrow;
using skerrow::fuzz::expect;
using Bytes = std::optional<std::string>;

namespace {

/// Where the helper may live: a plain path, and one with every character a shell or a script quotes.
constexpr std::string_view helpers[] = {"/usr/bin/brimlet-hook", "/home/ana/it's \"my\" $build\\`x`/brimlet-hook"};

nlohmann::json without(std::optional<nlohmann::json> object, std::initializer_list<const char*> members)
{
    if (!object) return nlohmann::json::object();
    for (const char* member : members) object->erase(member);
    return *object;
}

/// Runs an edit that may refuse the file as its editor says it does.
template <typename Edit>
std::optional<std::string> edited(Edit&& edit)
{
    try {
        return edit();
    } catch (const ClaudeHookSettings::ParseError&) {
    } catch (ClaudeHookSettings::Failure) {
    } catch (CursorHooks::Failure) {
    }
    return std::nullopt;
}

void claude(const Bytes& file, std::string_view helper)
{
    namespace Settings = ClaudeHookSettings;
    const std::string command = Settings::command(helper);
    const auto installed = edited([&] { return Settings::install(file, command); });
    if (installed) {
        expect(Settings::isInstalled(installed) && Settings::isUpToDate(installed, command), "Claude: not installed");
        expect(Settings::namedHelper(installed) == helper, "Claude: names another helper");
        expect(Settings::install(installed, command) == *installed, "Claude: installing twice changes the file");
        const std::string removed = Settings::uninstall(installed);
        expect(!Settings::isInstalled(removed), "Claude: hooks left after uninstalling");
        expect(without(Settings::object(removed), {"hooks"}) == without(Settings::object(file), {"hooks"}),
               "Claude: the hooks' edit changed another member");
    }
    const auto statusLine = edited(
        [&] { return Settings::installStatusLine(file, Settings::statusLineCommand(helper)); });
    if (statusLine) {
        expect(Settings::statusLineState(statusLine) == Settings::StatusLineState::ours, "Claude: no status line");
        const std::string removed = Settings::uninstallStatusLine(statusLine);
        expect(Settings::statusLineState(removed) == Settings::StatusLineState::none, "Claude: status line left");
        expect(without(Settings::object(removed), {"statusLine"}) == without(Settings::object(file), {"statusLine"}),
               "Claude: the status line's edit changed another member");
    }
}

void gemini(const Bytes& file, std::string_view helper)
{
    namespace Settings = GeminiHookSettings;
    const std::string command = Settings::command(helper);
    const auto installed = edited([&] { return Settings::install(file, command); });
    if (!installed) return;
    expect(Settings::isInstalled(installed) && Settings::isUpToDate(installed, command), "Gemini: not installed");
    expect(Settings::namedHelper(installed) == helper, "Gemini: names another helper");
    expect(Settings::install(installed, command) == *installed, "Gemini: installing twice changes the file");
    const std::string removed = Settings::uninstall(installed);
    expect(!Settings::isInstalled(removed), "Gemini: hooks left after uninstalling");
    expect(without(ClaudeHookSettings::object(removed), {"hooks"}) ==
               without(ClaudeHookSettings::object(file), {"hooks"}),
           "Gemini: the edit changed another member");
}

void cursor(const Bytes& file, std::string_view helper)
{
    const auto installed = edited([&] { return CursorHooks::install(file, helper); });
    if (!installed) return;
    expect(CursorHooks::isInstalled(installed) && CursorHooks::isUpToDate(installed, helper), "Cursor: not installed");
    expect(CursorHooks::namedHelper(installed) == helper, "Cursor: names another helper");
    expect(CursorHooks::install(installed, helper) == *installed, "Cursor: installing twice changes the file");
    const std::string removed = CursorHooks::uninstall(installed);
    expect(!CursorHooks::isInstalled(removed), "Cursor: hooks left after uninstalling");
    expect(without(ClaudeHookSettings::object(removed), {"hooks", "version"}) ==
               without(ClaudeHookSettings::object(file), {"hooks", "version"}),
           "Cursor: the edit changed another member");
}

void codex(std::string_view file, std::string_view helper)
{
    const auto before = CodexConfig::state(file, helper);
    const auto installed = CodexConfig::install(file, helper);
    expect(installed.has_value() ==
               (before != CodexConfig::State::otherNotify && before != CodexConfig::State::unsupported),
           "Codex: installs into a file it must leave alone, or not into one it may edit");
    if (!installed) return;
    expect(CodexConfig::state(*installed, helper) == CodexConfig::State::connected, "Codex: not connected");
    expect(CodexConfig::namedHelper(*installed) == helper, "Codex: names another helper");
    expect(CodexConfig::install(*installed, helper) == installed, "Codex: installing twice changes the file");
    const auto removed = CodexConfig::uninstall(*installed);
    expect(removed && CodexConfig::state(*removed, helper) == CodexConfig::State::notConnected,
           "Codex: still connected after uninstalling");
    if (before == CodexConfig::State::notConnected) {
        expect(removed == file, "Codex: uninstalling does not give the file back");
    }
}

void copilotAndOpenCode(const Bytes& file, std::string_view helper)
{
    const std::string copilot = CopilotHooks::configFile(helper);
    expect(CopilotHooks::isOurs(copilot) && CopilotHooks::isUpToDate(copilot, helper), "Copilot: our file is not ours");
    expect(CopilotHooks::namedHelper(copilot) == helper, "Copilot: names another helper");
    expect(!CopilotHooks::isUpToDate(file, helper) || CopilotHooks::isOurs(file), "Copilot: up to date, not ours");
    expect(!CopilotHooks::namedHelper(file) || CopilotHooks::isOurs(file), "Copilot: a helper in a file not ours");

    const std::string plugin = OpenCodePlugin::source(helper);
    expect(OpenCodePlugin::isOurs(plugin) && OpenCodePlugin::isUpToDate(plugin, helper), "OpenCode: not ours");
    expect(OpenCodePlugin::namedHelper(plugin) == helper, "OpenCode: names another helper");
    expect(!OpenCodePlugin::isUpToDate(file, helper) || OpenCodePlugin::isOurs(file), "OpenCode: up to date, not ours");
    expect(!OpenCodePlugin::namedHelper(file) || OpenCodePlugin::isOurs(file), "OpenCode: a helper in a file not ours");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes file = std::string(fuzz::text(data, size));
    for (const auto helper : helpers) {
        claude(file, helper);
        gemini(file, helper);
        cursor(file, helper);
        codex(*file, helper);
        copilotAndOpenCode(file, helper);
    }
    return 0;
}
