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

#include <cstdio>
#include <functional>
#include <vector>

using namespace skerrow;
using skerrow::fuzz::expect;
using Bytes = std::optional<std::string>;

namespace {

/// Where the helper may live: a plain path, and one with every character a shell or a script quotes.
constexpr std::string_view helpers[] = {"/usr/bin/brimlet-hook", "/home/ana/it's \"my\" $build\\`x`/brimlet-hook"};

// Works on its own copy and drops the named members, so two versions of a file can be compared on
// everything else. An absent object counts as an empty one, so it equals an object that held only
// the named members.
nlohmann::json without(std::optional<nlohmann::json> object, const std::vector<std::string>& members)
{
    if (!object) return nlohmann::json::object();
    for (const auto& member : members) object->erase(member);
    return *object;
}

/// Runs an edit that may refuse the file as its editor says it does.
template <typename Edit>
std::optional<std::string> edited(Edit&& edit)
{
    // Only these refusals become nullopt. Another exception leaves the fuzz target and is reported
    // as a crash.
    try {
        return edit();
    } catch (const ClaudeHookSettings::ParseError&) {
    } catch (ClaudeHookSettings::Failure) {
    } catch (CursorHooks::Failure) {
    }
    return std::nullopt;
}

/// One agent's editor of a JSON settings file, for one helper.
struct HookEditor {
    // Printed before a failed check's message, as the editors share the same messages.
    const char* agent;
    std::function<std::string(const Bytes&)> install;
    // Called outside edited(), so it must accept whatever install has written; a refusal here
    // would end the run.
    std::function<std::string(const Bytes&)> uninstall;
    std::function<bool(const Bytes&)> isInstalled;
    std::function<bool(const Bytes&)> isUpToDate;
    // Must give back the bare path and not the command that holds it, so for the second entry of
    // helpers any quoting has to be undone exactly.
    std::function<std::optional<std::string>(const Bytes&)> namedHelper;
    /// The members of the file the edit may change.
    std::vector<std::string> members;
};

// Builds the table for one helper. The lambdas copy the command strings, because the locals end
// with this call. Claude and Gemini install a command made from the helper, while Cursor takes the
// path itself. Cursor's edit may also touch "version", so that member is left out of its
// comparison too.
std::vector<HookEditor> editors(std::string_view helper)
{
    namespace Claude = ClaudeHookSettings;
    namespace Gemini = GeminiHookSettings;
    const std::string claude = Claude::command(helper), gemini = Gemini::command(helper), cursor(helper);
    return {
        {"Claude",
         [=](const Bytes& b) { return Claude::install(b, claude); },
         Claude::uninstall,
         Claude::isInstalled,
         [=](const Bytes& b) { return Claude::isUpToDate(b, claude); },
         Claude::namedHelper,
         {"hooks"}},
        {"Gemini",
         [=](const Bytes& b) { return Gemini::install(b, gemini); },
         Gemini::uninstall,
         Gemini::isInstalled,
         [=](const Bytes& b) { return Gemini::isUpToDate(b, gemini); },
         Gemini::namedHelper,
         {"hooks"}},
        {"Cursor",
         [=](const Bytes& b) { return CursorHooks::install(b, cursor); },
         CursorHooks::uninstall,
         CursorHooks::isInstalled,
         [=](const Bytes& b) { return CursorHooks::isUpToDate(b, cursor); },
         CursorHooks::namedHelper,
         {"hooks", "version"}},
    };
}

// Puts Claude's status line in and takes it out again, separately from the hooks and starting from
// the original file. Everything but "statusLine" must then equal the original. A refused file ends
// the check early.
void statusLine(const Bytes& file, std::string_view helper)
{
    namespace Claude = ClaudeHookSettings;
    const auto installed = edited([&] { return Claude::installStatusLine(file, Claude::statusLineCommand(helper)); });
    if (!installed) return;
    expect(Claude::statusLineState(installed) == Claude::StatusLineState::ours, "Claude: no status line");
    const std::string removed = Claude::uninstallStatusLine(installed);
    expect(Claude::statusLineState(removed) == Claude::StatusLineState::none, "Claude: status line left");
    expect(without(Claude::object(removed), {"statusLine"}) == without(Claude::object(file), {"statusLine"}),
           "Claude: the status line's edit changed another member");
}

// Takes one editor through its whole cycle. The second install and the uninstall both start from
// the installed text, and the last comparison goes back to the original file to show that the
// other members were kept. A file the editor refuses leaves nothing to compare, so the check stops
// there.
void expectEdits(const HookEditor& editor, const Bytes& file, std::string_view helper)
{
    const auto installed = edited([&] { return editor.install(file); });
    if (!installed) return;
    const auto check = [&](bool holds, const char* what) {
        if (!holds) std::fprintf(stderr, "%s: ", editor.agent);
        expect(holds, what);
    };
    check(editor.isInstalled(installed) && editor.isUpToDate(installed), "not installed");
    check(editor.namedHelper(installed) == helper, "names another helper");
    // Compared as text, so the second install must change no byte at all.
    check(editor.install(installed) == *installed, "installing twice changes the file");
    const std::string removed = editor.uninstall(installed);
    check(!editor.isInstalled(removed), "still installed after uninstalling");
    // Claude's reader of the JSON object serves all three editors here. Parsed values are
    // compared, so a change in spacing or in the order of members passes.
    check(without(ClaudeHookSettings::object(removed), editor.members) ==
              without(ClaudeHookSettings::object(file), editor.members),
          "the edit changed another member");
}

// Codex's editor returns nothing when it refuses, instead of throwing, and the state read
// beforehand must predict when: for otherNotify and unsupported, and for no other state. A file
// that is accepted must end up connected.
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
    // Only a file that was not connected has to come back byte for byte. One that was already
    // connected loses its entry on uninstalling, so it cannot equal the input.
    if (before == CodexConfig::State::notConnected) {
        expect(removed == file, "Codex: uninstalling does not give the file back");
    }
}

// For these two agents the whole file is generated, so there is no edit to undo. Each block first
// checks that our own output is recognized, then reads the fuzzed bytes.
void copilotAndOpenCode(const Bytes& file, std::string_view helper)
{
    const std::string copilot = CopilotHooks::configFile(helper);
    expect(CopilotHooks::isOurs(copilot) && CopilotHooks::isUpToDate(copilot, helper), "Copilot: our file is not ours");
    expect(CopilotHooks::namedHelper(copilot) == helper, "Copilot: names another helper");
    // An implication written with "or": it fails only for a file that counts as up to date and yet
    // not as ours.
    expect(!CopilotHooks::isUpToDate(file, helper) || CopilotHooks::isOurs(file), "Copilot: up to date, not ours");
    expect(!CopilotHooks::namedHelper(file) || CopilotHooks::isOurs(file), "Copilot: a helper in a file not ours");

    const std::string plugin = OpenCodePlugin::source(helper);
    expect(OpenCodePlugin::isOurs(plugin) && OpenCodePlugin::isUpToDate(plugin, helper), "OpenCode: not ours");
    expect(OpenCodePlugin::namedHelper(plugin) == helper, "OpenCode: names another helper");
    expect(!OpenCodePlugin::isUpToDate(file, helper) || OpenCodePlugin::isOurs(file), "OpenCode: up to date, not ours");
    expect(!OpenCodePlugin::namedHelper(file) || OpenCodePlugin::isOurs(file), "OpenCode: a helper in a file not ours");
}

}  // namespace

// Puts the same bytes through each agent's checks, once per helper path. No check hands its result
// to the next, so their order does not matter. The optional holds a string even for empty input,
// which is what makes *file valid.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes file = std::string(fuzz::text(data, size));
    for (const auto helper : helpers) {
        for (const auto& editor : editors(helper)) expectEdits(editor, file, helper);
        statusLine(file, helper);
        codex(*file, helper);
        copilotAndOpenCode(file, helper);
    }
    return 0;
}
