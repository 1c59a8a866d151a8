#include "SkerrowKit/Agents/PermissionRisk.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <span>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace skerrow::PermissionRisk {
namespace {

using WordSet = std::unordered_set<std::string_view>;
using Args = std::span<const std::string>;

/// Shells inside shells (bash -c, eval, find -exec) are followed this deep; a deeper line is not classified,
/// so no command line, however long, can exhaust the stack or take quadratic time.
constexpr int maxNesting = 32;

const WordSet adminWords{"sudo", "su", "doas", "pkexec"};
const WordSet wrappers{"env", "nohup", "time", "command", "nice", "exec", "xargs", "builtin", "caffeinate", "timeout"};
const WordSet shells{"bash", "sh", "zsh", "dash", "fish"};
const WordSet deleters{"rm", "rmdir", "shred", "unlink", "srm", "dd", "mkfs", "newfs", "diskutil"};
const WordSet permissionsCommands{"chmod", "chown", "chgrp", "chflags", "setfacl"};
const WordSet networkCommands{"curl", "wget", "nc",    "ncat", "telnet",   "ssh",        "scp", "sftp",
                              "rsync", "ftp", "ping", "dig", "nslookup", "traceroute", "gh",  "aria2c"};
const WordSet changers{"mv", "cp", "mkdir", "touch", "ln", "tee", "install", "patch", "truncate", "unzip", "zip",
                       "ditto", "tar", "mkfifo"};
const WordSet readers{
    "ls",       "cat",     "pwd",     "echo",  "printf", "grep",     "egrep",  "fgrep", "rg",     "ag",
    "head",     "tail",    "wc",      "stat",  "file",   "du",       "df",     "ps",    "date",   "whoami",
    "id",       "uname",   "which",   "type",  "printenv", "sort",   "uniq",   "cut",   "tr",     "tree",
    "less",     "more",    "diff",    "cmp",   "shasum", "md5",      "basename", "dirname", "realpath", "readlink",
    "test",     "[",       "true",    "false", "sleep",  "jq",       "column", "nl",    "od",     "hexdump",
    "strings",  "lsof",    "top",     "uptime", "hostname", "sw_vers", "cd",    "pushd", "popd",   "history",
};
const WordSet readOnlyGit{"status",   "log",      "diff",     "show",    "blame",       "rev-parse",
                          "ls-files", "describe", "shortlog", "grep",    "reflog",      "rev-list",
                          "ls-tree",  "cat-file", "whatchanged", "show-ref", "for-each-ref"};
const WordSet changingGit{"add", "merge", "cherry-pick", "revert", "apply", "am", "mv", "init", "worktree", "gc",
                          "prune", "notes"};

/// A package tool's subcommands that reach the network; an empty set: every use does.
const std::unordered_map<std::string_view, WordSet> packageNetwork{
    {"npm", {"install", "i", "add", "ci", "update", "upgrade", "publish", "audit", "outdated", "view", "info", "exec",
             "x"}},
    {"pnpm", {"install", "i", "add", "update", "up", "publish", "dlx", "outdated"}},
    {"yarn", {"install", "add", "up", "upgrade", "publish", "dlx", "outdated"}},
    {"npx", {}},
    {"bunx", {}},
    {"bun", {"install", "i", "add", "update", "x", "publish"}},
    {"pip", {"install", "download"}},
    {"pip3", {"install", "download"}},
    {"pipx", {"install", "run", "upgrade"}},
    {"uv", {"add", "sync", "pip", "tool", "run", "lock"}},
    {"brew", {"install", "update", "upgrade", "reinstall", "fetch", "tap", "outdated"}},
    {"gem", {"install", "update", "fetch"}},
    {"cargo", {"install", "add", "fetch", "update", "publish", "search"}},
    {"go", {"get", "install"}},
    {"pod", {"install", "update", "repo"}},
};

constexpr std::array<std::string_view, 6> diskVerbs{"erase", "partition", "secure", "reformat", "zero", "random"};
const WordSet findRunners{"-exec", "-execdir", "-ok", "-okdir"};
const WordSet pushHistoryFlags{"--force", "-f", "--force-with-lease", "--delete", "-d", "--mirror"};
const WordSet branchFlags{"-d", "-D", "-m", "-M", "--delete", "--move", "-c", "-C", "--copy", "--set-upstream-to",
                          "-u", "--unset-upstream", "-f", "--force"};
const WordSet tagFlags{"-d", "--delete", "-a", "-s", "-f", "-m"};
const WordSet configReadFlags{"--get", "--get-all", "--list", "-l", "--get-regexp"};

bool has(const WordSet& set, std::string_view word) { return set.find(word) != set.end(); }
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::unique_ptr<icu::RegexPattern> compile(std::string_view pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(unicode(pattern), 0, status));
    return U_SUCCESS(status) ? std::move(compiled) : nullptr;
}

/// The patterns are ICU's: \b, \s and \d are Unicode-aware, as the rules were written for.
/// Downloaded code piped into a shell (curl ... | sudo sh) needs no pattern of its own: the shell after the pipe
/// is a runner word beside the download, so `downloader` and `runner` find it, in linear time, where a
/// pattern for the pipe backtracks over the whole line once per download word.
struct Patterns {
    std::unique_ptr<icu::RegexPattern> downloader = compile(R"(\b(curl|wget)\b)");
    std::unique_ptr<icu::RegexPattern> runner = compile(R"(\b((ba|z|da)?sh|eval|source|python3?|perl|ruby|node)\b)");
    /// Joined streams, output thrown away, input from a file or a here-document marker.
    std::array<std::unique_ptr<icu::RegexPattern>, 4> benignRedirects{
        compile(R"(\d?>&\d)"), compile(R"(&>\s*/dev/null)"), compile(R"(\d?>>?\s*/dev/null)"),
        compile(R"(<<?-?\s*\S+)")};
};

const Patterns& patterns()
{
    static const Patterns compiled;
    return compiled;
}

bool found(const icu::RegexPattern* pattern, const icu::UnicodeString& text)
{
    if (!pattern) return false;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    if (U_FAILURE(status)) return false;
    const bool result = matcher->find(0, status);
    return U_SUCCESS(status) && result;
}

icu::UnicodeString withoutBenignRedirects(icu::UnicodeString line)
{
    for (const auto& pattern : patterns().benignRedirects) {
        if (!pattern) continue;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(line, status));
        if (U_FAILURE(status)) continue;
        icu::UnicodeString replaced = matcher->replaceAll(u" ", status);
        if (U_SUCCESS(status)) line = std::move(replaced);
    }
    return line;
}

/// As a text-to-double conversion reads it: the whole word, an optional "+", decimal or "0x" hexadecimal,
/// "inf" and "nan"; a number too large for a double still reads (as infinity).
bool readsAsNumber(std::string_view word)
{
    if (startsWith(word, "+")) word.remove_prefix(1);
    if (startsWith(word, "-") || startsWith(word, "+")) return false;
    auto format = std::chars_format::general;
    if (startsWith(word, "0x") || startsWith(word, "0X")) {
        word.remove_prefix(2);
        format = std::chars_format::hex;
    }
    if (word.empty()) return false;
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, format);
    return end == word.data() + word.size() && (error == std::errc() || error == std::errc::result_out_of_range);
}

/// NAME=value before a command.
bool isAssignment(std::string_view word)
{
    const auto equals = word.find('=');
    return equals != std::string_view::npos && equals != 0 && !startsWith(word, "-") && !startsWith(word, "/");
}

std::string joined(Args args)
{
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ' ';
        out += args[i];
    }
    return out;
}

std::optional<CommandRisk> shellLine(std::string_view line, int depth);
std::optional<CommandRisk> assessWords(Args words, int depth);

std::optional<CommandRisk> git(Args args)
{
    std::size_t at = 0;
    while (at < args.size() && startsWith(args[at], "-")) {
        at += (args[at] == "-C" || args[at] == "-c") ? 2 : 1;
    }
    if (at >= args.size()) return std::nullopt;
    const std::string_view sub = args[at];
    const Args rest = args.subspan(at + 1);
    WordSet flags;
    bool hasOperand = false;
    for (const auto& arg : rest) {
        if (startsWith(arg, "-")) flags.insert(arg);
        else hasOperand = true;
    }
    const auto anyFlag = [&](const WordSet& set) {
        return std::any_of(flags.begin(), flags.end(), [&](std::string_view flag) { return has(set, flag); });
    };
    const std::string_view first = rest.empty() ? std::string_view() : std::string_view(rest.front());

    if (sub == "push") {
        const bool forcedRefspec = std::any_of(rest.begin(), rest.end(), [](const std::string& arg) {
            return startsWith(arg, "+") && !startsWith(arg, "+-");
        });
        const bool lease = std::any_of(flags.begin(), flags.end(), [](std::string_view flag) {
            return startsWith(flag, "--force-with-lease=");
        });
        return anyFlag(pushHistoryFlags) || lease || forcedRefspec ? CommandRisk::rewritesHistory
                                                                   : CommandRisk::network;
    }
    if (sub == "fetch" || sub == "pull" || sub == "clone" || sub == "ls-remote" || sub == "submodule") {
        return CommandRisk::network;
    }
    if (sub == "reset") return has(flags, "--hard") ? CommandRisk::deletes : CommandRisk::changesFiles;
    if (sub == "clean" || sub == "rm") return CommandRisk::deletes;
    if (sub == "rebase" || sub == "filter-branch" || sub == "filter-repo" || sub == "replace") {
        return CommandRisk::rewritesHistory;
    }
    if (sub == "commit") return has(flags, "--amend") ? CommandRisk::rewritesHistory : CommandRisk::changesFiles;
    if (sub == "branch") {
        if (!hasOperand && !anyFlag(branchFlags)) return CommandRisk::readOnly;
        return has(flags, "-D") ? CommandRisk::deletes : CommandRisk::changesFiles;
    }
    if (sub == "stash") {
        if (rest.empty()) return CommandRisk::changesFiles;
        if (first == "list" || first == "show") return CommandRisk::readOnly;
        if (first == "drop" || first == "clear") return CommandRisk::deletes;
        return CommandRisk::changesFiles;
    }
    if (sub == "tag") return anyFlag(tagFlags) || hasOperand ? CommandRisk::changesFiles : CommandRisk::readOnly;
    if (sub == "remote") {
        if (rest.empty() || first == "-v" || first == "show" || first == "get-url") return CommandRisk::readOnly;
        return CommandRisk::changesFiles;
    }
    if (sub == "config") return anyFlag(configReadFlags) ? CommandRisk::readOnly : CommandRisk::changesFiles;
    if (sub == "checkout" || sub == "restore" || sub == "switch") {
        const bool discards = has(flags, "--force") || has(flags, "-f")
            || std::find(rest.begin(), rest.end(), ".") != rest.end();
        return discards ? CommandRisk::deletes : CommandRisk::changesFiles;
    }
    if (has(readOnlyGit, sub)) return CommandRisk::readOnly;
    if (has(changingGit, sub)) return CommandRisk::changesFiles;
    return std::nullopt;
}

std::optional<CommandRisk> find(Args args, int depth)
{
    if (std::find(args.begin(), args.end(), "-delete") != args.end()) return CommandRisk::deletes;
    const auto runner = std::find_if(args.begin(), args.end(), [](const std::string& arg) { return has(findRunners, arg); });
    if (runner != args.end()) {
        const auto start = runner + 1;
        const auto end = std::find_if(start, args.end(), [](const std::string& arg) { return arg == ";" || arg == "+"; });
        return assessWords(Args(start, end), depth + 1).value_or(CommandRisk::changesFiles);
    }
    const bool writes = std::any_of(args.begin(), args.end(), [](const std::string& arg) {
        return startsWith(arg, "-fprint") || arg == "-fls";
    });
    return writes ? CommandRisk::changesFiles : CommandRisk::readOnly;
}

std::optional<CommandRisk> assessWords(Args words, int depth)
{
    if (words.empty() || depth > maxNesting) return std::nullopt;
    std::size_t at = 0;
    for (;;) {
        if (at >= words.size()) return std::nullopt;
        if (isAssignment(words[at])) {
            ++at;
            continue;
        }
        const std::string name = lastPathComponent(words[at]);
        if (has(adminWords, name)) return CommandRisk::admin;
        if (!has(wrappers, name)) break;
        ++at;
        while (at < words.size()
               && (startsWith(words[at], "-") || contains(words[at], '=') || readsAsNumber(words[at]))) {
            ++at;
        }
    }

    const std::string cmd = lastPathComponent(words[at]);
    const Args args = words.subspan(at + 1);

    if (has(shells, cmd)) {
        const auto dashC = std::find(args.begin(), args.end(), "-c");
        if (dashC == args.end() || dashC + 1 == args.end()) return std::nullopt;
        return shellLine(joined(Args(dashC + 1, args.end())), depth + 1);
    }
    if (cmd == "eval") return shellLine(joined(args), depth + 1);
    if (has(deleters, cmd)) {
        if (cmd != "diskutil") return CommandRisk::deletes;
        if (args.empty()) return std::nullopt;
        const bool destroys = std::any_of(diskVerbs.begin(), diskVerbs.end(),
                                          [&](std::string_view verb) { return startsWith(args.front(), verb); });
        return destroys ? std::optional(CommandRisk::deletes) : std::nullopt;
    }
    if (has(permissionsCommands, cmd)) return CommandRisk::permissions;
    if (has(networkCommands, cmd)) return CommandRisk::network;
    if (const auto tool = packageNetwork.find(cmd); tool != packageNetwork.end()) {
        if (tool->second.empty()) return CommandRisk::network;
        const auto sub = std::find_if(args.begin(), args.end(), [](const std::string& arg) { return !startsWith(arg, "-"); });
        if (sub != args.end() && has(tool->second, *sub)) return CommandRisk::network;
        return std::nullopt;
    }
    if (cmd == "git") return git(args);
    if (cmd == "find") return find(args, depth);
    if (cmd == "sed") {
        const bool inPlace = std::any_of(args.begin(), args.end(), [](const std::string& arg) {
            return (startsWith(arg, "-") && !startsWith(arg, "--") && contains(arg, 'i')) || startsWith(arg, "--in-place");
        });
        return inPlace ? CommandRisk::changesFiles : CommandRisk::readOnly;
    }
    if (cmd == "tar") {
        if (args.empty()) return CommandRisk::changesFiles;
        const std::string_view mode = args.front();
        if (contains(mode, 't') && !contains(mode, 'x')) {
            return contains(mode, 'c') ? CommandRisk::changesFiles : CommandRisk::readOnly;
        }
        return CommandRisk::changesFiles;
    }
    if (has(changers, cmd)) return CommandRisk::changesFiles;
    if (has(readers, cmd)) return CommandRisk::readOnly;
    return std::nullopt;
}

std::optional<CommandRisk> shellLine(std::string_view line, int depth)
{
    if (depth > maxNesting) return std::nullopt;
    const icu::UnicodeString text = unicode(line);
    const Patterns& p = patterns();
    if (found(p.downloader.get(), text) && found(p.runner.get(), text)) {
        return CommandRisk::runsDownloaded;
    }

    std::string working;
    withoutBenignRedirects(text).toUTF8String(working);

    std::optional<CommandRisk> highest;
    const auto collect = [&](CommandRisk risk) {
        if (!highest || *highest < risk) highest = risk;
    };
    bool unknownCommand = false;
    for (const auto& segment : segments(working)) {
        const auto segmentWords = words(segment);
        if (const auto risk = assessWords(segmentWords, depth)) collect(*risk);
        else unknownCommand = true;
    }
    if (contains(working, '>')) collect(CommandRisk::changesFiles);
    if (highest == CommandRisk::readOnly && unknownCommand) return std::nullopt;
    return highest;
}

}  // namespace

std::optional<CommandRisk> assess(std::string_view tool, std::string_view detail)
{
    if (tool == "Read" || tool == "Glob" || tool == "Grep" || tool == "LS" || tool == "NotebookRead") {
        return CommandRisk::readOnly;
    }
    if (tool == "Edit" || tool == "MultiEdit" || tool == "Write" || tool == "NotebookEdit") {
        return CommandRisk::changesFiles;
    }
    if (tool == "WebFetch" || tool == "WebSearch") return CommandRisk::network;
    if (tool == "Bash") return shell(command(detail));
    return std::nullopt;
}

std::optional<CommandRisk> shell(std::string_view line) { return shellLine(line, 0); }

std::string command(std::string_view from)
{
    const std::string trimmed = TextUnits::trimmed(from);
    if (startsWith(trimmed, "{")) {
        if (const auto object = parseJSONObject(trimmed)) {
            const auto member = object->find("command");
            if (member != object->end() && member->is_string()) return member->get<std::string>();
        }
    }
    return std::string(from);
}

std::vector<std::string> segments(std::string_view line)
{
    std::vector<std::string> out;
    std::string current;
    const auto finish = [&] {
        std::string segment = TextUnits::trimmedSpaces(current);
        if (!segment.empty()) out.push_back(std::move(segment));
        current.clear();
    };
    for (const char c : line) {
        switch (c) {
        case ';': case '&': case '|': case '\n': case '`': case '(': case ')': finish(); break;
        default: current += c;
        }
    }
    finish();
    return out;
}

std::vector<std::string> words(std::string_view segment)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < segment.size()) {
        const auto start = segment.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        auto end = segment.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = segment.size();
        std::string_view piece = segment.substr(start, end - start);
        const auto first = piece.find_first_not_of("\"'");
        piece = first == std::string_view::npos ? std::string_view() : piece.substr(first, piece.find_last_not_of("\"'") - first + 1);
        out.emplace_back(piece);
        at = end;
    }
    return out;
}

}  // namespace skerrow::PermissionRisk
