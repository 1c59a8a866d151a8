/*
 * Edits a TOML text as a list of lines: the text is split at line feeds, lines are matched against
 * fixed ICU patterns, and the kept lines are joined again. The status, lookup and edit calls first
 * pass through `isEditable`, because judging single lines only works when no top-level value runs
 * over several of them. `install` acts on what `state` reports and replaces an outdated line by
 * way of `uninstall`. The split lines are views into the caller's text, which must outlive them.
 */
#include "SkerrowKit/Agents/CodexConfig.h"

#include "SkerrowKit/Agents/CodexNotify.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <unicode/regex.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace skerrow::CodexConfig {
namespace {

// The explicit length means the view needs no terminating zero, but it is narrowed to ICU's 32-bit
// size, so the text must stay below 2 GiB.
icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::unique_ptr<icu::RegexPattern> compile(const char* pattern)
{
    // ICU calls do nothing when the status they receive already holds a failure, so it has to
    // start out as success.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(unicode(pattern), 0, status));
    // The patterns are fixed texts: one that does not compile is a programming error.
    if (U_FAILURE(status)) std::abort();
    return compiled;
}

// `ours` demands the exact spacing and layout that `line` writes, so a notify line with an extra
// argument or a trailing comment counts as foreign. Its flag is spelled out in the pattern and has
// to change together with `CodexNotify::flag`.
struct Patterns {
    /// Group 1 is the escaped helper path.
    std::unique_ptr<icu::RegexPattern> ours = compile(
        R"re(^notify = \["((?:[^"\\]|\\.)*/(?:brimlet|skerrow)-hook)", "--codex"\]$)re");
    // The bracket must be followed by a letter, underscore or quote, and after the closing one
    // only a comment may come: `[tools] # x` is a header, while the array row `["a", "b"],` is not
    // because of its comma.
    std::unique_ptr<icu::RegexPattern> tableHeader = compile(R"re(^\[\[?\s*[\p{L}_"'][^\]]*\]\]?\s*(#.*)?$)re");
    // The name must end at `]` or `.`, so `[notify]` and `[notify.x]` match but `[notify2]` does
    // not.
    std::unique_ptr<icu::RegexPattern> notifyTable = compile(R"re(^\[\[?\s*(notify|"notify"|'notify')\s*[\].])re");
    // The dot also catches dotted keys: `notify.x = 1` defines notify just as `notify = 1` does.
    std::unique_ptr<icu::RegexPattern> notifyKey = compile(R"re(^(notify|"notify"|'notify')\s*[=.])re");
    // Finds a bracket or brace still open at the end of the line: `a = [1,` matches, `a = [1, 2]`
    // does not.
    std::unique_ptr<icu::RegexPattern> multiLineOpener = compile(R"re(=\s*[\[{][^\]}]*(#.*)?$)re");
};

const Patterns& patterns()
{
    // Compiled on first use, and the language makes that initialisation thread-safe. The patterns
    // are immutable afterwards; each search creates its own matcher.
    static const Patterns compiled;
    return compiled;
}

// Searches anywhere in the line, so a pattern that must start at the beginning needs its own `^`.
// An ICU error reads as no match.
bool found(const icu::RegexPattern& pattern, std::string_view line)
{
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to this string instead of copying it, so it must be a named local that
    // outlives the matcher.
    const icu::UnicodeString text = unicode(line);
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    return U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status);
}

/// The escaped helper path of our line, matched against the whole untrimmed line.
std::optional<std::string> oursPath(std::string_view line)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = unicode(line);
    std::unique_ptr<icu::RegexMatcher> matcher(patterns().ours->matcher(text, status));
    // An indented line of ours fails here although `notifyLine` finds its key after trimming;
    // `state` then reports `otherNotify`.
    if (U_FAILURE(status) || !matcher->matches(status) || U_FAILURE(status)) return std::nullopt;
    std::string path;
    matcher->group(1, status).toUTF8String(path);
    if (U_FAILURE(status)) return std::nullopt;
    return path;
}

// A final line feed yields a last empty line: "a\nb\n" becomes "a", "b" and "". `joined` therefore
// restores the text byte for byte.
std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    for (;;) {
        const auto end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return out;
        text.remove_prefix(end + 1);
    }
}

std::string joined(const std::vector<std::string_view>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

/// Every backslash-quote pair becomes a quote, then every pair of backslashes one backslash.
std::string unescaped(std::string_view escaped)
{
    // Undoes the escaping of `line`. A backslash before a quote is written `\\\"`: the first pass
    // turns it into `\\"`, the second into `\"`. Other escapes, such as `\t`, stay as they are.
    std::string quotes;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\\' && i + 1 < escaped.size() && escaped[i + 1] == '"') {
            quotes += '"';
            ++i;
        } else {
            quotes += escaped[i];
        }
    }
    std::string out;
    for (std::size_t i = 0; i < quotes.size(); ++i) {
        out += quotes[i];
        if (quotes[i] == '\\' && i + 1 < quotes.size() && quotes[i + 1] == '\\') ++i;
    }
    return out;
}

}  // namespace

// Trimming serves only the test, so that indented headers are seen too. The result is an untouched
// prefix of the input, and `uninstall` relies on its size being a valid index range there.
std::vector<std::string_view> topLevel(const std::vector<std::string_view>& lines)
{
    std::vector<std::string_view> out;
    for (std::string_view line : lines) {
        if (found(*patterns().tableHeader, TextUnits::trimmedASCII(line))) break;
        out.push_back(line);
    }
    return out;
}

bool isEditable(std::string_view text)
{
    if (text.find('\r') != std::string_view::npos || text.find("\xEF\xBB\xBF") != std::string_view::npos) return false;
    // TOML is UTF-8 text with no control character but tab and line feed; anything else Codex cannot read.
    if (!TextUnits::isValidUTF8(text)) return false;
    // Where `char` is signed, the bytes of multi-byte UTF-8 characters are negative; `c >= 0`
    // keeps them from counting as control characters.
    const auto control = [](char c) { return (c >= 0 && c < 0x20 && c != '\t' && c != '\n') || c == 0x7F; };
    if (std::any_of(text.begin(), text.end(), control)) return false;
    // Multi-line values below the first table header do not matter, since edits happen only above
    // it.
    const auto top = topLevel(lines(text));
    for (std::string_view line : top) {
        if (found(*patterns().multiLineOpener, line)) return false;
    }
    const std::string joinedTop = joined(top);
    // Triple quotes are looked for everywhere in the top level, even in comments, so a text may be
    // refused needlessly but a multi-line string there is not overlooked.
    return joinedTop.find("\"\"\"") == std::string::npos && joinedTop.find("'''") == std::string::npos;
}

namespace {

/// The one top-level notify line, with whether another notify stands in the way; nothing when there is none.
struct NotifyLine {
    std::optional<std::string_view> line;
    bool other = false;
};

NotifyLine notifyLine(std::string_view text)
{
    // Tables are searched in the whole text because `[notify]` may stand anywhere, while a
    // `notify` key below another header belongs to that table and is ignored.
    const auto all = lines(text);
    for (std::string_view line : all) {
        if (found(*patterns().notifyTable, TextUnits::trimmedASCII(line))) return {std::nullopt, true};
    }
    std::vector<std::string_view> notifyLines;
    for (std::string_view line : topLevel(all)) {
        if (found(*patterns().notifyKey, TextUnits::trimmedASCII(line))) notifyLines.push_back(line);
    }
    if (notifyLines.size() > 1) return {std::nullopt, true};
    if (notifyLines.empty()) return {};
    return {notifyLines.front(), false};
}

}  // namespace

State state(std::string_view text, std::string_view hookPath)
{
    if (!isEditable(text)) return State::unsupported;
    const NotifyLine notify = notifyLine(text);
    if (notify.other) return State::otherNotify;
    if (!notify.line) return State::notConnected;
    // A notify line exists at this point, so finding no helper in it means that it belongs to
    // another program.
    const auto named = namedHelper(text);
    if (!named) return State::otherNotify;
    return *named == hookPath ? State::connected : State::outdated;
}

std::optional<std::string> namedHelper(std::string_view text)
{
    if (!isEditable(text)) return std::nullopt;
    const NotifyLine notify = notifyLine(text);
    const auto path = notify.line ? oursPath(*notify.line) : std::nullopt;
    if (!path) return std::nullopt;
    return unescaped(*path);
}

// Installing twice with the same path changes nothing. The path must end in `/brimlet-hook` or
// `/skerrow-hook`, or the written line will not be recognised as ours later.
std::optional<std::string> install(std::string_view text, std::string_view hookPath)
{
    switch (state(text, hookPath)) {
    case State::connected: return std::string(text);
    case State::notConnected: return line(hookPath) + "\n" + std::string(text);
    case State::outdated:
        // The old line is removed before the new one goes on top, since two `notify` keys would be
        // reported as `otherNotify`.
        if (auto rest = uninstall(text)) return line(hookPath) + "\n" + *rest;
        return std::nullopt;
    case State::otherNotify:
    case State::unsupported: break;
    }
    return std::nullopt;
}

std::optional<std::string> uninstall(std::string_view text)
{
    if (!isEditable(text)) return std::nullopt;
    auto all = lines(text);
    // Limits the search to the top level, so a look-alike line inside a table is never removed.
    const std::size_t topCount = topLevel(all).size();
    for (std::size_t i = 0; i < topCount; ++i) {
        if (oursPath(all[i])) {
            all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
            return joined(all);
        }
    }
    return std::nullopt;
}

std::string line(std::string_view hookPath)
{
    // Backslash and quote are the characters that would end or alter the TOML string:
    // `/a"b/brimlet-hook` is written as `/a\"b/brimlet-hook`.
    std::string escaped;
    for (char c : hookPath) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '"') escaped += "\\\"";
        else escaped += c;
    }
    return "notify = [\"" + escaped + "\", \"" + std::string(CodexNotify::flag) + "\"]";
}

std::string preview(std::string_view hookPath) { return line(hookPath) + "\n"; }

}  // namespace skerrow::CodexConfig
