#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// What the two programs do with their command line before anything else starts: run, answer `--help` or
/// `--version` on standard output, or refuse an option nobody knows with a one-line error (exit 2).
namespace CommandLine {

enum class Answer { run, help, version, wrongUsage };

struct Verdict {
    Answer answer = Answer::run;
    /// The line for standard error, with `wrongUsage`.
    std::string error;
    bool operator==(const Verdict&) const = default;
};

inline constexpr int wrongUsageCode = 2;

/// `brimlet`'s arguments, the program path first. Its own options and Qt's generic ones (`-platform`, `-display`,
/// `-style`…, with one dash or two) run; so do links and any other word, which the launch options set aside.
Verdict forApp(const std::vector<std::string>& arguments);
/// `brimlet-hook`'s, the program path first. Only the first argument chooses: an agent's flag, `--statusline`,
/// `config` and nothing run; another word runs too and does nothing, as a hook of another version may pass one.
Verdict forHelper(const std::vector<std::string>& arguments);

/// The texts of `--help`, each ending in a line feed.
std::string appUsage();
std::string helperUsage();
/// "<program> <version>" and a line feed.
std::string versionText(std::string_view program);

}  // namespace CommandLine
}  // namespace skerrow
