#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Claude Code sessions found without their hooks: the running agent processes, each paired with a transcript of
/// its project folder, shown idle until their first hook event. Pure; the process scan and the folder listing are
/// the application's.
namespace SessionDiscovery {

/// One running process as the scanner saw it.
struct Process {
    std::int32_t pid = 0;
    std::string executablePath;
    /// Element 0 is the program name as it was started.
    std::vector<std::string> args;
    std::string cwd;
    /// Only a device path that `TerminalJump::validTTY` accepts.
    std::optional<std::string> tty;
    /// Whole seconds.
    std::optional<Date> started;

    bool operator==(const Process&) const = default;
};

/// One transcript file of a project folder.
struct Transcript {
    /// The file name without its extension: the session id.
    std::string id;
    Date modified;

    bool operator==(const Transcript&) const = default;
};

/// Lists the transcripts of a project folder name.
using TranscriptLister = std::function<std::vector<Transcript>(const std::string& folder)>;

/// Where the transcripts of every project live, under the home folder.
inline constexpr std::string_view projectsFolder = ".claude/projects/";
inline constexpr std::string_view transcriptExtension = "jsonl";
/// The id of a session whose process has no transcript yet is this and the pid.
inline constexpr std::string_view processIDPrefix = "proc-";
inline constexpr std::string_view desktopBundleID = "com.anthropic.claudefordesktop";

/// The process runs the agent: its own executable, a versioned install, or the script runtime with the agent's
/// script as one of its first two arguments.
bool isClaudeBinary(std::string_view path, const std::vector<std::string>& args);
/// Not a one-shot run (print mode) nor a maintenance subcommand; the desktop application's copy always is.
bool isInteractive(std::string_view path, const std::vector<std::string>& args);
bool isClaudeCode(const Process& process);
/// The folder under ".claude/projects/" of a working folder: every scalar but ASCII letters and digits becomes
/// "-".
std::string projectFolderName(std::string_view cwd);
std::optional<std::string> permissionMode(const Process& process);
/// "remote" for a session started for remote control.
std::optional<std::string> entrypoint(const Process& process);
std::optional<std::string> appID(const Process& process);
/// "Aberta · sem atividade ainda", localised.
std::string stepText();

/// One idle, discovered session per interactive agent process with a working folder, lowest pid first; each takes
/// the newest transcript of its folder that no lower pid took. `transcripts` is asked once per folder.
std::vector<AgentSession> sessions(const std::vector<Process>& processes, const TranscriptLister& transcripts,
                                   Date now);

/// The hook sessions as given, then the discovered ones that none of them covers (same id, same terminal, or the
/// same folder where one of the two has no terminal), the latest first.
std::vector<AgentSession> merge(const std::vector<AgentSession>& hooks, const std::vector<AgentSession>& discovered);

}  // namespace SessionDiscovery
}  // namespace skerrow
