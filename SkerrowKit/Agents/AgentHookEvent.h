#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// One hook event of any coding agent, in the one shape the whole system reads. Claude Code's payload is this
/// shape as it stands; the other agents' converters write the same keys before the helper sends them.
struct AgentHookEvent {
    /// Which hook fired; the raw values are also the hook names in the agents' settings.
    enum class Kind {
        sessionStart,
        userPromptSubmit,
        preToolUse,
        postToolUse,
        postToolUseFailure,
        notification,
        stop,
        subagentStop,
        preCompact,
        sessionEnd,
        permissionRequest,
        /// The turn ended on an error of the agent's model service instead of `stop`.
        stopFailure,
    };
    static constexpr std::array<Kind, 12> allKinds = {
        Kind::sessionStart, Kind::userPromptSubmit,   Kind::preToolUse,
        Kind::postToolUse,  Kind::postToolUseFailure, Kind::notification,
        Kind::stop,         Kind::subagentStop,       Kind::preCompact,
        Kind::sessionEnd,   Kind::permissionRequest,  Kind::stopFailure,
    };
    static std::string_view rawValue(Kind kind);
    /// Exactly the twelve raw values, letter case included.
    static std::optional<Kind> kindFromRawValue(std::string_view raw);

    /// Keys the hook helper adds to the agent's payload.
    static constexpr std::string_view terminalKey = "skerrow_terminal";
    static constexpr std::string_view ttyKey = "skerrow_tty";
    static constexpr std::string_view entrypointKey = "skerrow_entrypoint";

    Kind kind = Kind::sessionStart;
    /// Never empty.
    std::string sessionID;
    std::string cwd;
    std::optional<std::string> toolName;
    /// The tool input as read from the event, held once for every reader: an array or an object, or null when the
    /// event carries none that `json` can write.
    nlohmann::json toolInput;
    std::optional<std::string> message;
    std::optional<std::string> terminalAppID;
    /// Only a device path that `TerminalJump::validTTY` accepts.
    std::optional<std::string> tty;
    std::optional<std::string> entrypoint;
    std::optional<std::string> toolUseID;
    std::optional<std::string> agentType;
    /// Only ever set for `userPromptSubmit`.
    std::optional<std::string> prompt;
    std::optional<std::string> permissionMode;
    std::optional<std::string> notificationType;
    /// The agent's own id of a subagent: "agent_id" of a subagent's events, or the "agentId" of the response to
    /// the tool call that started it.
    std::optional<std::string> agentID;
    /// The tool's response says the call returned with its work still running in the background ("isAsync"
    /// true, or "status" "async_launched"), as a subagent the agent chose to background.
    bool launchedInBackground = false;

    /// The event one socket message carries, or nothing when the bytes are no hook event. Never throws.
    static std::optional<AgentHookEvent> parse(std::string_view bytes);

    enum class Layout { pretty, compact };
    /// JSON with sorted keys and unescaped slashes for an array or object, pretty unless asked otherwise; "" for
    /// anything else, and for a value holding a number that is not finite.
    static std::string json(const nlohmann::json& value, Layout layout = Layout::pretty);

    /// Takes `input` as the event's tool input.
    void setToolInput(const nlohmann::json& input);
    /// The tool input as written by `json`; empty when there is none.
    std::string toolInputJSON() const { return json(toolInput); }
    /// A text member of the tool input; nothing when it is absent or not text.
    std::optional<std::string_view> toolInputText(std::string_view key) const { return inputText(toolInput, key); }
    /// A text member of a tool input; nothing when the input is no object or the member is absent or not text.
    static std::optional<std::string_view> inputText(const nlohmann::json& input, std::string_view key);

    bool operator==(const AgentHookEvent&) const = default;
};

}  // namespace skerrow
