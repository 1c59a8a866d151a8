#include "SkerrowKit/Agents/HookHelper.h"

#include "SkerrowKit/Agents/ClaudeHookEvent.h"
#include "SkerrowKit/Agents/CodexNotify.h"
#include "SkerrowKit/Agents/CopilotHooks.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/GeminiHooks.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"
#include "SkerrowKit/Agents/PermissionDecision.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstdint>

namespace skerrow::HookHelper {
namespace {

/// Major device numbers of pseudo-terminal slaves (the minor is the pts index) and of the virtual consoles.
constexpr unsigned ptsMajor = 136;
constexpr unsigned consoleMajor = 4;
constexpr unsigned consoleMinors = 64;

using Arguments = std::vector<std::string_view>;

/// Gemini's converter has no bound of its own; its payloads are read as far as the other agents' are.
constexpr std::size_t geminiMaxInput = CursorHooks::maxPayload;

constexpr std::array<AgentMode, 5> agentModes = {{
    {CodexNotify::flag, static_cast<std::size_t>(HookSocket::maxMessage), true,
     [](const Arguments&, std::string_view payload) { return CodexNotify::hookEvent(payload); }, ""},
    {CopilotHooks::flag, CopilotHooks::maxPayload, false,
     [](const Arguments& arguments, std::string_view payload) {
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
    // The command name in parentheses may hold spaces and parentheses itself: fields count from the last ")".
    const auto close = procSelfStat.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = procSelfStat.substr(close + 1);
    // After the name: state, ppid, pgrp, session, tty_nr.
    std::string_view field;
    for (int index = 0; index < 5; ++index) {
        const auto start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::nullopt;
        rest = rest.substr(start);
        const auto end = rest.find(' ');
        field = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    std::int64_t device = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), device);
    if (error != std::errc{} || end != field.data() + field.size() || device <= 0) return std::nullopt;
    const auto encoded = static_cast<std::uint64_t>(device);
    const unsigned major = (encoded >> 8) & 0xfff;
    const std::uint64_t minor = (encoded & 0xff) | ((encoded >> 12) & 0xfff00);
    if (major == ptsMajor) return "/dev/pts/" + std::to_string(minor);
    if (major == consoleMajor && minor > 0 && minor < consoleMinors) return "/dev/tty" + std::to_string(minor);
    return std::nullopt;
}

std::optional<Message> message(std::string_view payload, const Place& place)
{
    auto object = parseJSONObject(payload);
    if (!object) return std::nullopt;
    const auto put = [&object](std::string_view key, const std::optional<std::string>& value) {
        if (value) (*object)[std::string(key)] = *value;
    };
    put(ClaudeHookEvent::terminalKey, place.terminal);
    put(ClaudeHookEvent::ttyKey, place.tty);
    put(ClaudeHookEvent::entrypointKey, place.entrypoint);
    const auto name = object->find("hook_event_name");
    const bool permission =
        name != object->end() && name->is_string() &&
        name->get_ref<const std::string&>() == ClaudeHookEvent::rawValue(ClaudeHookEvent::Kind::permissionRequest);
    return Message{compactJSON(*object), permission};
}

std::string output(bool waitsForDecision, std::string_view reply)
{
    if (!waitsForDecision) return {};
    return PermissionDecisions::hookOutput(PermissionDecisions::fromReply(reply)).value_or(std::string());
}

const AgentMode* agentMode(std::string_view flag)
{
    for (const AgentMode& mode : agentModes) {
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
