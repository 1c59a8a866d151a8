/*
 * Turns an agent's hook payload into one socket message and the app's reply into the text the hook
 * prints. The payload is parsed, the known parts of the place are written into it, and the
 * permission flag set on the message is what the waits and the printed output are chosen by. The
 * terminal comes from /proc stat texts, the helper's own first and then its ancestors' through the
 * caller's reader. Agents with their own payload format are served through a constant table
 * searched by flag. Nothing is remembered between calls.
 */
#include "SkerrowKit/Agents/HookHelper.h"

#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/CodexNotify.h"
#include "SkerrowKit/Agents/CopilotHooks.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/GeminiHooks.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"
#include "SkerrowKit/Agents/PermissionDecision.h"
#include "SkerrowKit/Agents/PermissionQueue.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace skerrow::HookHelper {
namespace {

/// Major device numbers of pseudo-terminal slaves (the minor is the pts index) and of the virtual consoles.
constexpr unsigned ptsMajor = 136;
constexpr unsigned consoleMajor = 4;
// On Linux, major 4 also holds the serial ports from minor 64 up, and minor 0 is the alias for the
// current console, so only minors 1 to 63 name a virtual console.
constexpr unsigned consoleMinors = 64;

/// The first `count` fields after the command name, which is in parentheses and may hold spaces and
/// parentheses itself: fields count from the last ")". Fewer when the text ends sooner.
std::vector<std::string_view> statFields(std::string_view procStat, int count)
{
    std::vector<std::string_view> fields;
    // The last ")" is the only sure end of the name: in "42 (a) b) S 7" the fields are "S" and
    // "7", while the first ")" would give "b)" as a field.
    const auto close = procStat.rfind(')');
    if (close == std::string_view::npos) return fields;
    std::string_view rest = procStat.substr(close + 1);
    while (static_cast<int>(fields.size()) < count) {
        const auto start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest = rest.substr(start);
        const auto end = rest.find(' ');
        fields.push_back(rest.substr(0, end));
        // The separating space stays at the front of the rest and is skipped on the next round, so
        // runs of spaces never yield empty fields.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    return fields;
}

// The whole field must be a decimal integer that fits 64 bits, with an optional minus sign. An
// empty field, "12x" or an overflowing number gives nothing.
std::optional<std::int64_t> number(std::string_view field)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    return value;
}

/// Ancestors looked at beyond the helper itself.
constexpr int maxAncestors = 32;

using Arguments = std::vector<std::string_view>;

/// Gemini's converter has no bound of its own; its payloads are read as far as the other agents' are.
constexpr std::size_t geminiMaxInput = CursorHooks::maxPayload;

// The lambdas capture nothing, which lets them convert to the plain function pointers of
// AgentMode. Only the Copilot entry looks at the arguments after the flag; the others work from
// the payload alone.
constexpr std::array<AgentMode, 5> agentModes = {{
    {CodexNotify::flag, static_cast<std::size_t>(HookSocket::maxMessage), true,
     [](const Arguments&, std::string_view payload) { return CodexNotify::hookEvent(payload); }, ""},
    {CopilotHooks::flag, CopilotHooks::maxPayload, false,
     [](const Arguments& arguments, std::string_view payload) {
         // Calling front() on an empty vector is undefined, so a missing first argument is passed
         // on as empty text.
         return CopilotHooks::hookEvent(arguments.empty() ? std::string_view() : arguments.front(), payload);
     },
     ""},
    {CursorHooks::flag, CursorHooks::maxPayload, false,
     [](const Arguments&, std::string_view payload) { return CursorHooks::hookEvent(payload); }, CursorHooks::output},
    {GeminiHooks::flag, geminiMaxInput, false,
     [](const Arguments&, std::string_view payload) { return GeminiHooks::hookEvent(payload); }, GeminiHooks::output},
    {OpenCodePlugin::flag, OpenCodePlugin::maxPayload, false,
     [](const Arguments&, std::string_view payload) { return OpenCodePlugin::hookEvent(payload); }, ""},
}};

}  // namespace

std::optional<std::string> controllingTTY(std::string_view procSelfStat)
{
    // After the name: state, ppid, pgrp, session, tty_nr.
    const auto fields = statFields(procSelfStat, 5);
    if (fields.size() < 5) return std::nullopt;
    const auto device = number(fields[4]);
    // A tty_nr of 0 means the process has no controlling terminal. Negative values are refused as
    // well, before the conversion to unsigned would turn them into huge device numbers.
    if (!device || *device <= 0) return std::nullopt;
    const auto encoded = static_cast<std::uint64_t>(*device);
    // Linux packs the major into bits 8 to 19 and splits the minor between bits 0 to 7 and bits 20
    // to 31. 34819 is 0x8803: major 0x88 = 136 and minor 3, so "/dev/pts/3". 1083392 is 0x108800:
    // the same major, with minor 0x100 = 256.
    const unsigned major = (encoded >> 8) & 0xfff;
    const std::uint64_t minor = (encoded & 0xff) | ((encoded >> 12) & 0xfff00);
    if (major == ptsMajor) return "/dev/pts/" + std::to_string(minor);
    if (major == consoleMajor && minor > 0 && minor < consoleMinors) return "/dev/tty" + std::to_string(minor);
    return std::nullopt;
}

std::optional<int> parentPID(std::string_view procStat)
{
    const auto fields = statFields(procStat, 2);
    if (fields.size() < 2) return std::nullopt;
    const auto parent = number(fields[1]);
    // The range is checked before narrowing to int, so a large value cannot wrap into another
    // process's id. 0 is let through as a parent; sessionTTY ends its walk there.
    if (!parent || *parent < 0 || *parent > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*parent);
}

std::optional<std::string> sessionTTY(std::string_view procSelfStat, std::optional<int> agentPID,
                                      const ProcessStatReader& read)
{
    if (auto own = controllingTTY(procSelfStat)) return own;
    auto parent = parentPID(procSelfStat);
    // The limit counts ancestors, not the helper itself, and also ends the walk if the parent ids
    // read along the way form a loop.
    for (int step = 0; step < maxAncestors && parent && *parent > 1; ++step) {
        const auto stat = read(*parent);
        if (!stat) return std::nullopt;
        if (auto tty = controllingTTY(*stat)) return tty;
        // This comes after the terminal test, so the agent's own terminal still counts but nothing
        // above it does. With helper 500, shell 400 and agent 300, the walk reads 400, then 300,
        // and stops there even when 300 has none.
        if (agentPID && *parent == *agentPID) return std::nullopt;
        parent = parentPID(*stat);
    }
    return std::nullopt;
}

Waits waits(bool waitsForDecision)
{
    if (!waitsForDecision) return {HookSocket::readDeadline, HookSocket::readDeadline};
    // The multiplication comes before the cast, so a fraction of a second in the hold time is kept
    // as milliseconds.
    const auto hold = std::chrono::milliseconds(static_cast<std::int64_t>(PermissionQueue::holdFor * 1000));
    return {HookSocket::readDeadline, hold + decisionMargin};
}

bool looksUpTerminal(std::string_view hookEventName)
{
    using Kind = AgentHookEvent::Kind;
    const auto kind = AgentHookEvent::kindFromRawValue(hookEventName);
    if (!kind) return false;
    // Without a default label, compilers that warn about unhandled enumerators point here when a
    // kind is added. The return after the switch covers a value outside the listed kinds.
    switch (*kind) {
    case Kind::sessionStart:
    case Kind::userPromptSubmit:
    case Kind::notification:
    case Kind::permissionRequest:
    case Kind::stop:
    case Kind::stopFailure: return true;
    case Kind::preToolUse:
    case Kind::postToolUse:
    case Kind::postToolUseFailure:
    case Kind::subagentStop:
    case Kind::preCompact:
    case Kind::sessionEnd: return false;
    }
    return false;
}

std::optional<Message> message(std::string_view payload, const Place& place, const TerminalLookup& lookUp)
{
    auto object = parseJSONObject(payload);
    if (!object) return std::nullopt;
    const auto name = object->find("hook_event_name");
    // A missing or non-text name counts as empty: the message is still built, but without a
    // terminal lookup or a wait. The view points into the parsed object, so it is used only before
    // the keys below are written.
    const std::string_view eventName = name != object->end() && name->is_string()
                                           ? std::string_view(name->get_ref<const std::string&>())
                                           : "";
    const bool permission = eventName == AgentHookEvent::rawValue(AgentHookEvent::Kind::permissionRequest);
    // A tty already known wins and saves the walk. The test for an empty function has to come
    // before the call, because calling an empty std::function throws.
    const auto tty = place.tty || !lookUp || !looksUpTerminal(eventName) ? place.tty : lookUp();
    const auto put = [&object](std::string_view key, const std::optional<std::string>& value) {
        // A known value replaces whatever the payload holds under the same key; an unknown part
        // leaves the object as it was.
        if (value) (*object)[std::string(key)] = *value;
    };
    put(AgentHookEvent::terminalKey, place.terminal);
    put(AgentHookEvent::ttyKey, tty);
    put(AgentHookEvent::entrypointKey, place.entrypoint);
    return Message{compactJSON(*object), permission};
}

std::string output(bool waitsForDecision, std::string_view reply)
{
    if (!waitsForDecision) return {};
    // A reply that yields no hook output prints as empty text, the same as an event that does not
    // wait.
    return PermissionDecisions::hookOutput(PermissionDecisions::fromReply(reply)).value_or(std::string());
}

const AgentMode* agentMode(std::string_view flag)
{
    for (const AgentMode& mode : agentModes) {
        // The table has static storage, so the pointer stays valid for the whole run and the
        // caller does not own it.
        if (mode.flag == flag) return &mode;
    }
    return nullptr;
}

std::string statusLineOutput(std::string_view report)
{
    const auto limits = RateLimits::parse(report);
    return limits ? limits->statusText() : std::string();
}

}  // namespace skerrow::HookHelper
