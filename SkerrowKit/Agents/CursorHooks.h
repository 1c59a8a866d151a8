#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Cursor CLI: the conversion of its hook payloads into the shared hook event, and our entries in its hooks file
/// ("~/.cursor/hooks.json"), edited on the file's bytes in memory (absent: no file). An entry is ours when its
/// command names "brimlet-hook" with " --cursor "; entries of other tools are never changed. Pure; any thread.
struct CursorHooks {
    static constexpr std::string_view flag = "--cursor";
    static constexpr std::string_view sessionPrefix = "cursor-";
    /// Our hook's reply to Cursor, whatever happened.
    static constexpr std::string_view output = "{}";
    static constexpr std::size_t maxPayload = 8388608;
    /// Sorted; the hook names our entry is installed under.
    static constexpr std::array<std::string_view, 7> events = {
        "postToolUse", "postToolUseFailure", "preCompact", "sessionEnd", "sessionStart", "stop", "subagentStop",
    };

    using Bytes = std::optional<std::string>;

    /// Thrown by value: "hooks", or one of its values, has a shape this editor does not touch.
    enum class Failure { hooksNotAnObject };

    static bool isCursor(std::string_view sessionID);
    /// The hook event for a payload; nothing for an oversized or unparsable payload, a hook that is not handled,
    /// or a session id with anything but ASCII letters, digits and "-".
    static std::optional<std::string> hookEvent(std::string_view payload);

    /// `'<path>' --cursor 2>/dev/null || true`, each single quote of the path written as '\''.
    static std::string command(std::string_view binaryPath);
    static bool isInstalled(const Bytes& bytes);
    /// The helper our first entry runs (its command's first shell word); nothing when no entry is ours.
    static std::optional<std::string> namedHelper(const Bytes& bytes);
    /// Every hook of `events` holds an entry whose command is exactly the current one.
    static bool isUpToDate(const Bytes& bytes, std::string_view binaryPath);
    /// "hooks" is no object, or holds a value that is no array of objects.
    static bool hasForeignShape(const Bytes& bytes);

    /// Our entry first under each hook of `events`, after our old ones are taken out; "version" 1 when there is
    /// none. Pretty JSON, keys sorted, one final line feed. Throws what `ClaudeHookSettings::editable` throws and
    /// `Failure::hooksNotAnObject`.
    static std::string install(const Bytes& into, std::string_view binaryPath);
    /// Without our entries; "hooks" goes when nothing is left in it. Throws as `install`.
    static std::string uninstall(const Bytes& from);
    /// What install writes into an absent file; "" when that fails.
    static std::string preview(std::string_view binaryPath);
    /// The hooks object without our entries; hooks left empty go, values of other shapes stay.
    static nlohmann::json removeOurs(const nlohmann::json& hooks);
};

}  // namespace skerrow
