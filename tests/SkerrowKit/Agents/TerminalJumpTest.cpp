/*
 * Checks how a click on a session is turned into a way to bring its terminal forward. The device
 * name is checked first, then the application id, device and folder together choose between
 * activating an application, running an AppleScript that looks for the tab, and opening an
 * editor's folder URL. The expected scripts are written out whole, so a changed space or line in
 * the generated text fails the comparison.
 */
#include "SkerrowKit/Agents/TerminalJump.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(TerminalJump, deviceCheck)
{
    // Two forms pass: /dev/tty followed by letters or digits, up to 20 characters in all, and
    // /dev/pts/ followed by one to four digits. The rows sit on both sides of those limits, such
    // as 9999 and 10000.
    const std::pair<std::string, bool> cases[] = {
        {"/dev/ttys000", true},
        {"/dev/ttyp1", true},
        {"/dev/ttys00012345678", true},  // 20 characters
        {"/dev/ttys000123456789", false},  // 21
        {"/dev/tty", false},
        {"/dev/tty-1", false},
        {"/dev/ttyé1", false},
        {"/dev/tty1 ", false},
        {"/dev/TTYs1", false},
        {"ttys004", false},
        {"", false},
        {"/dev/pts/0", true},
        {"/dev/pts/3", true},
        {"/dev/pts/9999", true},
        {"/dev/pts/10000", false},
        {"/dev/pts/", false},
        {"/dev/pts/3a", false},
        {"/dev/pts/-1", false},
        {"/dev/pts/3/", false},
        {"/dev/pts//3", false},
        {"/dev/pts/3\n", false},
        {std::string("/dev/pts/3\0", 11), false},
        {std::string("/dev/ttys1\0", 11), false},
    };
    for (const auto& [text, accepted] : cases) {
        SCOPED_TRACE(text);
        // The strings with a trailing NUL were built with an explicit length of 11, so the check
        // sees that last byte; a plain literal would have ended before it.
        const auto result = TerminalJump::validTTY(text);
        EXPECT_EQ(result.has_value(), accepted);
        if (result) {
            // An accepted name comes back unchanged, with no trimming or rewriting.
            EXPECT_EQ(*result, text);
        }
    }
}

namespace {

// The device name stands inside a quoted AppleScript string, so a character that ends the string
// must not get past the device check. The script returns true once the tab is found and otherwise
// just activates the application and returns false.
constexpr const char* terminalScript = R"(tell application "Terminal"
    repeat with theWindow in windows
        repeat with theTab in tabs of theWindow
            if tty of theTab is "/dev/ttys004" then
                set selected of theTab to true
                set index of theWindow to 1
                activate
                return true
            end if
        end repeat
    end repeat
    activate
    return false
end tell)";

// A tab can hold several sessions here and the device belongs to the session, hence one loop more
// than for Terminal and the selection of window, tab and session in turn.
constexpr const char* iTermScript = R"(tell application "iTerm2"
    repeat with theWindow in windows
        repeat with theTab in tabs of theWindow
            repeat with theSession in sessions of theTab
                if tty of theSession is "/dev/pts/12" then
                    select theWindow
                    select theTab
                    select theSession
                    activate
                    return true
                end if
            end repeat
        end repeat
    end repeat
    activate
    return false
end tell)";

TerminalJump::Target target(std::optional<std::string> appID, std::optional<std::string> tty, std::string cwd)
{
    return TerminalJump::Target{std::move(appID), std::move(tty), std::move(cwd)};
}

}  // namespace

TEST(TerminalJump, chosenAction)
{
    using namespace TerminalJump;
    struct Case {
        const char* name;
        Target target;
        Action expected;
    };
    // With no application id, Terminal is assumed. Ids are matched with their case, so
    // "com.googlecode.iTerm2" gets no script and is merely activated. An editor needs an absolute
    // folder for its URL; without one it is activated, even when a device is known.
    const Case cases[] = {
        {"nothing known", target(std::nullopt, std::nullopt, ""), Activate{"com.apple.Terminal"}},
        {"device without application", target(std::nullopt, "/dev/ttys004", "/home/dev/app"),
         Script{"com.apple.Terminal", terminalScript}},
        {"iTerm2", target("com.googlecode.iterm2", "/dev/pts/12", ""), Script{"com.googlecode.iterm2", iTermScript}},
        {"iTerm2 in another case", target("com.googlecode.iTerm2", "/dev/pts/12", ""),
         Activate{"com.googlecode.iTerm2"}},
        {"Terminal with a refused device", target("com.apple.Terminal", "/dev/tty-1", ""),
         Activate{"com.apple.Terminal"}},
        {"another terminal with a device", target("org.alacritty", "/dev/pts/1", "/home/dev"),
         Activate{"org.alacritty"}},
        {"editor wins over the device", target("com.microsoft.VSCode", "/dev/ttys004", "/Users/me/app"),
         OpenURL{"com.microsoft.VSCode", "vscode://file/Users/me/app"}},
        {"editor folder is percent-encoded", target("com.vscodium", std::nullopt, "/Users/me/My Project/ção#1"),
         OpenURL{"com.vscodium", "vscodium://file/Users/me/My%20Project/%C3%A7%C3%A3o%231"}},
        {"path characters stay",
         target("com.todesktop.230313mzl4w4u92", std::nullopt, "/a-b_c.d~e/f@g:h+i=j,k;l&m$n!(o)'*"),
         OpenURL{"com.todesktop.230313mzl4w4u92", "cursor://file/a-b_c.d~e/f@g:h+i=j,k;l&m$n!(o)'*"}},
        {"editor without folder is never scripted", target("com.microsoft.VSCode", "/dev/ttys004", ""),
         Activate{"com.microsoft.VSCode"}},
        {"editor with a relative folder", target("com.microsoft.VSCodeInsiders", std::nullopt, "~/proj"),
         Activate{"com.microsoft.VSCodeInsiders"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(action(c.target), c.expected);
    }
}

TEST(TerminalJump, folderURL)
{
    EXPECT_EQ(TerminalJump::folderURL("vscode", "/Users/me/My Project"), "vscode://file/Users/me/My%20Project");
    EXPECT_EQ(TerminalJump::folderURL("vscode", "/"), "vscode://file/");
    // Characters that would change the meaning of the URL are encoded: ? becomes %3F, the percent
    // sign itself %25 and the quote %22. Slashes stay, as they separate the folders.
    EXPECT_EQ(TerminalJump::folderURL("vscode", "/a?b%c\"d"), "vscode://file/a%3Fb%25c%22d");
    EXPECT_FALSE(TerminalJump::folderURL("vscode", "proj"));
    EXPECT_FALSE(TerminalJump::folderURL("vscode", ""));
    // The scheme is checked as well as the path: a space in it or an empty one gives no URL.
    EXPECT_FALSE(TerminalJump::folderURL("bad scheme", "/a"));
    EXPECT_FALSE(TerminalJump::folderURL("", "/a"));
}
