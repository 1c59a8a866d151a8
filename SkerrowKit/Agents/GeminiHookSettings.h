#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Our hooks in Gemini CLI's settings file ("~/.gemini/settings.json"), edited on its bytes in memory (absent: no
/// file): one group of ours first under each hook of `GeminiHooks::events`. A hook is ours when its command runs
/// the helper by name, whatever its flag; every other member of the file stays, and "hooksConfig" is only read.
/// The tests read a file with comments as Gemini does; `install` and `uninstall` refuse one. Pure; any thread.
namespace GeminiHookSettings {

using Bytes = std::optional<std::string>;

/// `'<path>' --gemini 2>/dev/null || true`, each single quote of the path written as '\''.
std::string command(std::string_view binaryPath);
bool isInstalled(const Bytes& bytes);
/// The helper our first hook runs; nothing when none is ours.
std::optional<std::string> namedHelper(const Bytes& bytes);
/// Gemini's own hook configuration switches hooks off, or ours by name ("brimlet", or the former "skerrow").
bool isDisabledInGemini(const Bytes& bytes);
/// Gemini runs no settings hook in a folder the user has not trusted while its folder trust is on, which it is
/// unless "security.folderTrust.enabled" is false.
bool runsOnlyInTrustedFolders(const Bytes& bytes);
/// Every hook of the set holds a group with a hook whose command is exactly `command`.
bool isUpToDate(const Bytes& bytes, std::string_view command);
/// Pretty JSON, keys sorted, one final line feed. Throws what `ClaudeHookSettings::editable` throws; a "hooks"
/// member of another shape is replaced.
std::string install(const Bytes& into, std::string_view command);
/// Without our hooks; "hooks" goes when nothing is left in it. Throws as `install`.
std::string uninstall(const Bytes& from);
/// What install writes into an absent file; "" when that fails.
std::string preview(std::string_view command);

}  // namespace GeminiHookSettings
}  // namespace skerrow
