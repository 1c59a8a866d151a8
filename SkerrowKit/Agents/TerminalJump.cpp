/*
 * Decides how to bring a session's application to the front and returns that choice as a value,
 * running nothing itself. An editor with an absolute folder gets a URL, the two scriptable
 * terminals with an accepted device path get a script, and everything else falls through to plain
 * activation. The text checks guard both outputs: validTTY decides what may enter a script, and
 * folderURL encodes what may not stand in a URL path.
 */
#include "SkerrowKit/Agents/TerminalJump.h"

#include <algorithm>

namespace skerrow::TerminalJump {
namespace {

// The 8 characters of "/dev/tty" plus 12 more make 20; the "/dev/pts/" form reaches at most 9 + 4
// = 13.
constexpr std::size_t maxDeviceLength = 20;

// Plain comparisons do not depend on the locale and, unlike std::isdigit, are defined for negative
// char values.
bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }
bool isASCIILetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isASCIILetterOrDigit(char c) { return isASCIIDigit(c) || isASCIILetter(c); }

/// Characters a URL path keeps as they are: the unreserved and sub-delimiter characters, ":", "@" and "/".
bool isPathAllowed(unsigned char c)
{
    // Bytes of a multi-byte UTF-8 character are refused here, so each gets encoded by itself.
    if (c >= 0x80) return false;
    if (isASCIILetterOrDigit(static_cast<char>(c))) return true;
    return std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
}

bool isValidScheme(std::string_view scheme)
{
    if (scheme.empty() || !isASCIILetter(scheme.front())) return false;
    return std::all_of(scheme.begin(), scheme.end(),
                       [](char c) { return isASCIILetterOrDigit(c) || c == '+' || c == '-' || c == '.'; });
}

// Ends inside an open string literal that the tail closes, so the device path becomes the text
// compared with each tab's tty. Head and tail must change together.
constexpr std::string_view terminalHead = "tell application \"Terminal\"\n"
                                          "    repeat with theWindow in windows\n"
                                          "        repeat with theTab in tabs of theWindow\n"
                                          "            if tty of theTab is \"";
// A match selects the tab, raises its window and returns true. Without one the application is
// still activated, and the script returns false.
constexpr std::string_view terminalTail = "\" then\n"
                                          "                set selected of theTab to true\n"
                                          "                set index of theWindow to 1\n"
                                          "                activate\n"
                                          "                return true\n"
                                          "            end if\n"
                                          "        end repeat\n"
                                          "    end repeat\n"
                                          "    activate\n"
                                          "    return false\n"
                                          "end tell";

constexpr std::string_view iTermHead = "tell application \"iTerm2\"\n"
                                       "    repeat with theWindow in windows\n"
                                       "        repeat with theTab in tabs of theWindow\n"
                                       "            repeat with theSession in sessions of theTab\n"
                                       "                if tty of theSession is \"";
// Sessions sit one level below tabs here, so window, tab and session are selected in turn.
constexpr std::string_view iTermTail = "\" then\n"
                                       "                    select theWindow\n"
                                       "                    select theTab\n"
                                       "                    select theSession\n"
                                       "                    activate\n"
                                       "                    return true\n"
                                       "                end if\n"
                                       "            end repeat\n"
                                       "        end repeat\n"
                                       "    end repeat\n"
                                       "    activate\n"
                                       "    return false\n"
                                       "end tell";

// Joins the parts without escaping, so tty must have passed validTTY: a quote in it would end the
// string literal.
std::string script(std::string_view head, std::string_view tty, std::string_view tail)
{
    std::string source;
    source.reserve(head.size() + tty.size() + tail.size());
    source.append(head).append(tty).append(tail);
    return source;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid.
const std::map<std::string, std::string, std::less<>>& editors()
{
    static const std::map<std::string, std::string, std::less<>> table = {
        {"com.microsoft.VSCode", "vscode"},
        {"com.microsoft.VSCodeInsiders", "vscode-insiders"},
        {"com.todesktop.230313mzl4w4u92", "cursor"},
        {"com.vscodium", "vscodium"},
    };
    return table;
}

Action action(const Target& target)
{
    const std::string application = target.appID.value_or(std::string(terminal));
    if (const auto editor = editors().find(application); editor != editors().end() && !target.cwd.empty()) {
        if (auto url = folderURL(editor->second, target.cwd)) return OpenURL{application, std::move(*url)};
    }
    // A refused device path is treated like a missing one.
    if (const auto tty = target.tty ? validTTY(*target.tty) : std::nullopt) {
        if (application == terminal) return Script{application, script(terminalHead, *tty, terminalTail)};
        if (application == iTerm) return Script{application, script(iTermHead, *tty, iTermTail)};
    }
    return Activate{application};
}

std::optional<std::string> validTTY(std::string_view text)
{
    // Only ASCII passes, so bytes and characters count alike.
    constexpr std::string_view ttyPrefix = "/dev/tty";
    constexpr std::string_view ptsPrefix = "/dev/pts/";
    if (text.size() > maxDeviceLength) return std::nullopt;
    if (text.starts_with(ttyPrefix)) {
        const std::string_view rest = text.substr(ttyPrefix.size());
        // "/dev/ttys001" leaves "s001" and passes; "/dev/tty" alone leaves nothing and fails, as
        // does any further slash, space or quote.
        if (rest.empty() || !std::all_of(rest.begin(), rest.end(), isASCIILetterOrDigit)) return std::nullopt;
        return std::string(text);
    }
    if (text.starts_with(ptsPrefix)) {
        const std::string_view rest = text.substr(ptsPrefix.size());
        // "/dev/pts/12" passes; "/dev/pts/12345" has one digit too many.
        if (rest.empty() || rest.size() > 4 || !std::all_of(rest.begin(), rest.end(), isASCIIDigit))
            return std::nullopt;
        return std::string(text);
    }
    return std::nullopt;
}

std::optional<std::string> folderURL(std::string_view scheme, std::string_view path)
{
    // The path is appended right after "file", so its leading slash is what separates the two.
    if (!path.starts_with('/') || !isValidScheme(scheme)) return std::nullopt;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url(scheme);
    url += "://file";
    // The bytes are taken as unsigned so that both table indexes below stay within 0 to 15.
    for (const unsigned char c : path) {
        if (isPathAllowed(c)) {
            url += static_cast<char>(c);
        } else {
            // Writes the high half of the byte, then the low one: a space, 0x20, becomes "%20". A
            // "%" in the path becomes "%25", so a folder really named "a%20b" keeps its name, and
            // "?" or "#" cannot cut the path short.
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0x0F];
        }
    }
    return url;
}

}  // namespace skerrow::TerminalJump
