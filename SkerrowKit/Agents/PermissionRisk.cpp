#include "SkerrowKit/Agents/PermissionRisk.h"

#include "SkerrowKit/Agents/ShellWords.h"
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
#include <optional>
#include <span>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace skerrow::PermissionRisk {
namespace {

using WordSet = std::unordered_set<std::string_view>;
using Args = std::span<const std::string_view>;

const WordSet adminWords{"sudo", "su", "doas", "pkexec"};
const WordSet wrappers{"env", "nohup", "time", "command", "nice", "exec", "xargs", "builtin", "caffeinate", "timeout"};
const WordSet shells{"bash", "sh", "zsh", "dash", "fish"};
const WordSet deleters{"rm", "rmdir", "shred", "unlink", "srm", "dd", "mkfs", "newfs", "diskutil"};
const WordSet permissionsCommands{"chmod", "chown", "chgrp", "chflags", "setfacl"};
const WordSet networkCommands{"curl",  "wget", "nc",   "ncat", "telnet",   "ssh",        "scp", "sftp",
                              "rsync", "ftp",  "ping", "dig",  "nslookup", "traceroute", "gh",  "aria2c"};
const WordSet changers{"mv",    "cp",       "mkdir", "touch", "ln",    "tee", "install",
                       "patch", "truncate", "unzip", "zip",   "ditto", "tar", "mkfifo"};
const WordSet readers{
    "ls",      "cat",   "pwd",   "echo",   "printf",   "grep",    "egrep",    "fgrep",   "rg",       "ag",
    "head",    "tail",  "wc",    "stat",   "file",     "du",      "df",       "ps",      "date",     "whoami",
    "id",      "uname", "which", "type",   "printenv", "sort",    "uniq",     "cut",     "tr",       "tree",
    "less",    "more",  "diff",  "cmp",    "shasum",   "md5",     "basename", "dirname", "realpath", "readlink",
    "test",    "[",     "true",  "false",  "sleep",    "jq",      "column",   "nl",      "od",       "hexdump",
    "strings", "lsof",  "top",   "uptime", "hostname", "sw_vers", "cd",       "pushd",   "popd",     "history",
};
const WordSet readOnlyGit{"status",   "log",      "diff",        "show",     "blame",       "rev-parse",
                          "ls-files", "describe", "shortlog",    "grep",     "reflog",      "rev-list",
                          "ls-tree",  "cat-file", "whatchanged", "show-ref", "for-each-ref"};
const WordSet changingGit{"add", "merge", "cherry-pick", "revert", "apply", "am",
                          "mv",  "init",  "worktree",    "gc",     "prune", "notes"};

/// A package tool's subcommands that reach the network; an empty set: every use does.
const std::unordered_map<std::string_view, WordSet> packageNetwork{
    {"npm",
     {"install", "i", "add", "ci", "update", "upgrade", "publish", "audit", "outdated", "view", "info", "exec", "x"}},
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
const WordSet branchFlags{"-d",       "-D",
                          "-m",       "-M",
                          "--delete", "--move",
                          "-c",       "-C",
                          "--copy",   "--set-upstream-to",
                          "-u",       "--unset-upstream",
                          "-f",       "--force"};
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
    // Every pattern needs its first character; a line without it is left unread by that pattern.
    constexpr std::array<char16_t, 4> needs{u'>', u'&', u'>', u'<'};
    for (std::size_t index = 0; index < needs.size(); ++index) {
        const auto& pattern = patterns().benignRedirects[index];
        if (!pattern || line.indexOf(needs[index]) < 0) continue;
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

/// A segment's words and, built on first use, what find asks of any stretch of them in constant time, so a chain
/// of finds running finds reads the words once.
class WordList {
public:
    explicit WordList(std::vector<std::string_view> words) : m_words(std::move(words)) {}

    std::size_t size() const { return m_words.size(); }
    std::string_view operator[](std::size_t at) const { return m_words[at]; }
    Args slice(std::size_t begin, std::size_t end) const { return Args(m_words).subspan(begin, end - begin); }

    /// Whether a word of [begin, end) is "-delete".
    bool anyDelete(std::size_t begin, std::size_t end) const
    {
        index();
        return begin < end && m_deletesBefore[end] > m_deletesBefore[begin];
    }
    /// The first ";" or "+" of [begin, end), or `end`.
    std::size_t terminator(std::size_t begin, std::size_t end) const
    {
        index();
        return std::min(m_nextTerminator[std::min(begin, end)], end);
    }

private:
    void index() const
    {
        if (!m_deletesBefore.empty()) return;
        const std::size_t count = m_words.size();
        m_deletesBefore.assign(count + 1, 0);
        m_nextTerminator.assign(count + 1, count);
        for (std::size_t at = 0; at < count; ++at) {
            m_deletesBefore[at + 1] = m_deletesBefore[at] + (m_words[at] == "-delete" ? 1 : 0);
        }
        for (std::size_t at = count; at-- > 0;) {
            m_nextTerminator[at] = m_words[at] == ";" || m_words[at] == "+" ? at : m_nextTerminator[at + 1];
        }
    }

    std::vector<std::string_view> m_words;
    mutable std::vector<std::size_t> m_deletesBefore;
    mutable std::vector<std::size_t> m_nextTerminator;
};

/// The stretch [begin, end) of a word list that one command reads. A nested shell line is read as text again and
/// loses the white space at its ends, so its first and last words may read shorter than the list holds them.
struct Range {
    Range(const WordList* list, std::size_t begin, std::size_t end) : list(list), begin(begin), end(end) {}
    explicit Range(const WordList& all) : Range(&all, 0, all.size()) {}

    const WordList* list;
    std::size_t begin;
    std::size_t end;
    std::optional<std::string_view> first;
    std::optional<std::string_view> last;

    std::string_view operator[](std::size_t at) const
    {
        if (at == begin && first) return *first;
        if (at + 1 == end && last) return *last;
        return (*list)[at];
    }

    /// [from, to) for a from past `begin`; the last word keeps the reading it has here.
    Range sub(std::size_t from, std::size_t to) const
    {
        Range out(list, from, to);
        if (from < to && to == end) (to - from == 1 ? out.first : out.last) = (*this)[to - 1];
        return out;
    }

    bool anyDelete(std::size_t from) const
    {
        if (from >= end) return false;
        return list->anyDelete(from, end - 1) || (*this)[end - 1] == "-delete";
    }

    std::size_t terminator(std::size_t from) const
    {
        if (from >= end) return end;
        const std::size_t found = list->terminator(from, end - 1);
        if (found < end - 1) return found;
        const std::string_view lastWord = (*this)[end - 1];
        return lastWord == ";" || lastWord == "+" ? end - 1 : end;
    }

    /// The words joined with single spaces, as a nested shell line is written.
    std::string joined(std::size_t from) const
    {
        std::string out;
        for (std::size_t at = from; at < end; ++at) {
            if (at > from) out += ' ';
            out += (*this)[at];
        }
        return out;
    }
};

/// A nested shell line past the first, read from its words instead of again as text: the white space at its ends
/// goes (words of nothing but white space vanish), then the quotes at the ends of its first and last words.
/// Only what goes is read, so a chain of shells in shells reads its line once.
Range trimmedLine(const Range& line)
{
    std::size_t begin = line.begin;
    std::size_t end = line.end;
    std::string_view first;
    while (begin < end && (first = ShellWords::withoutLeadingSpaces(line[begin])).empty()) ++begin;
    if (begin == end) return Range(line.list, begin, begin);
    std::string_view last;
    while (end - 1 > begin && (last = ShellWords::withoutTrailingSpaces(line[end - 1])).empty()) --end;
    Range out(line.list, begin, end);
    if (end - begin == 1) {
        out.first = ShellWords::withoutQuotesAtEnds(ShellWords::withoutTrailingSpaces(first));
    } else {
        out.first = ShellWords::withoutQuotesAtEnds(first);
        out.last = ShellWords::withoutQuotesAtEnds(last);
    }
    return out;
}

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
    for (const auto arg : rest) {
        if (startsWith(arg, "-")) flags.insert(arg);
        else hasOperand = true;
    }
    const auto anyFlag = [&](const WordSet& set) {
        return std::any_of(flags.begin(), flags.end(), [&](std::string_view flag) { return has(set, flag); });
    };
    const std::string_view first = rest.empty() ? std::string_view() : rest.front();

    if (sub == "push") {
        const bool forcedRefspec = std::any_of(rest.begin(), rest.end(), [](std::string_view arg) {
            return startsWith(arg, "+") && !startsWith(arg, "+-");
        });
        const bool lease = std::any_of(flags.begin(), flags.end(),
                                       [](std::string_view flag) { return startsWith(flag, "--force-with-lease="); });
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
        const bool discards = has(flags, "--force") || has(flags, "-f") ||
                              std::find(rest.begin(), rest.end(), ".") != rest.end();
        return discards ? CommandRisk::deletes : CommandRisk::changesFiles;
    }
    if (has(readOnlyGit, sub)) return CommandRisk::readOnly;
    if (has(changingGit, sub)) return CommandRisk::changesFiles;
    return std::nullopt;
}

/// The class of a command that runs no other command from its words.
std::optional<CommandRisk> plainCommand(std::string_view cmd, Args args)
{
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
        const auto sub = std::find_if(args.begin(), args.end(),
                                      [](std::string_view arg) { return !startsWith(arg, "-"); });
        if (sub != args.end() && has(tool->second, *sub)) return CommandRisk::network;
        return std::nullopt;
    }
    if (cmd == "git") return git(args);
    if (cmd == "sed") {
        const bool inPlace = std::any_of(args.begin(), args.end(), [](std::string_view arg) {
            return (startsWith(arg, "-") && !startsWith(arg, "--") && contains(arg, 'i')) ||
                   startsWith(arg, "--in-place");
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

/// How deep a command sits in shell lines run by shells and eval: the line itself, the first line nested in it,
/// or deeper.
enum class Nesting { line, nestedLine, deeper };

std::optional<CommandRisk> classifyLine(std::string_view line, Nesting nesting);

/// The class of what one segment runs, following shells, eval and find's -exec down to the command that decides.
/// A loop, not a recursion: each level reads only its own words before the next level's, and only the first
/// nested shell line is read again as text, so no shape of line costs more than its length.
std::optional<CommandRisk> segmentRisk(Range range, Nesting nesting)
{
    // Under a find, a command of no known class still changes files: find runs it on what it finds.
    bool underFind = false;
    const auto decided = [&](std::optional<CommandRisk> risk) {
        return underFind && !risk ? std::optional(CommandRisk::changesFiles) : risk;
    };
    std::optional<WordList> deeperWords;
    for (;;) {
        std::size_t at = range.begin;
        std::string name;
        for (;;) {
            if (at >= range.end) return decided(std::nullopt);
            if (isAssignment(range[at])) {
                ++at;
                continue;
            }
            name = lastPathComponent(range[at]);
            if (has(adminWords, name)) return decided(CommandRisk::admin);
            if (!has(wrappers, name)) break;
            ++at;
            while (at < range.end &&
                   (startsWith(range[at], "-") || contains(range[at], '=') || readsAsNumber(range[at]))) {
                ++at;
            }
        }
        const std::size_t args = at + 1;

        if (has(shells, name) || name == "eval") {
            std::size_t from = args;
            if (name != "eval") {
                while (from < range.end && range[from] != "-c") ++from;
                if (from + 1 >= range.end) return decided(std::nullopt);  // a script file, or nothing to run
                ++from;
            }
            if (nesting == Nesting::line) return decided(classifyLine(range.joined(from), Nesting::nestedLine));
            Range nested = range.sub(from, range.end);
            if (nesting == Nesting::nestedLine) {
                // Read again as text the line loses its empty words; the words of the first nested line are
                // exactly what its text holds, so nothing else changes.
                bool anyEmpty = false;
                for (std::size_t word = from; word < range.end && !anyEmpty; ++word) anyEmpty = range[word].empty();
                if (anyEmpty) {
                    std::vector<std::string_view> words;
                    for (std::size_t word = from; word < range.end; ++word) {
                        if (!range[word].empty()) words.push_back(range[word]);
                    }
                    deeperWords.emplace(std::move(words));
                    nested = Range(*deeperWords);
                }
                nesting = Nesting::deeper;
            }
            range = trimmedLine(nested);
            continue;
        }
        if (name == "find") {
            if (range.anyDelete(args)) return decided(CommandRisk::deletes);
            std::size_t runner = args;
            while (runner < range.end && !has(findRunners, range[runner])) ++runner;
            if (runner < range.end) {
                range = range.sub(runner + 1, range.terminator(runner + 1));
                underFind = true;
                continue;
            }
            bool writes = false;
            for (std::size_t arg = args; arg < range.end && !writes; ++arg) {
                writes = startsWith(range[arg], "-fprint") || range[arg] == "-fls";
            }
            return decided(writes ? CommandRisk::changesFiles : CommandRisk::readOnly);
        }
        // The list's own words serve unless this level reads its last one shorter.
        if (args >= range.end || !range.last) {
            return decided(plainCommand(name, range.list->slice(std::min(args, range.end), range.end)));
        }
        std::vector<std::string_view> words;
        words.reserve(range.end - args);
        for (std::size_t arg = args; arg < range.end; ++arg) words.push_back(range[arg]);
        return decided(plainCommand(name, words));
    }
}

std::optional<CommandRisk> classifyLine(std::string_view line, Nesting nesting)
{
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
    for (const auto segment : ShellWords::segments(working)) {
        const WordList words(ShellWords::words(segment));
        if (const auto risk = segmentRisk(Range(words), nesting)) collect(*risk);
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

std::optional<CommandRisk> shell(std::string_view line) { return classifyLine(line, Nesting::line); }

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
    const auto views = ShellWords::segments(line);
    return {views.begin(), views.end()};
}

std::vector<std::string> words(std::string_view segment)
{
    const auto views = ShellWords::words(segment);
    return {views.begin(), views.end()};
}

}  // namespace skerrow::PermissionRisk
