/*
 * Puts small scripts into two temporary folders and lets TerminalApps search them as a
 * colon-separated path. The order of its own program list outranks the order of the folders, and
 * the application asked for does not change the answer.
 */
#include "Skerrow/Platform/TerminalApps.h"

#include "SkerrowKit/Agents/TerminalJump.h"
#include "tests/support/TestSupport.h"

#include <filesystem>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

void program(const fs::path& path, fs::perms permissions)
{
    test::writeFile(path, "#!/bin/sh\n");
    fs::permissions(path, permissions);
}

}  // namespace

TEST(TerminalApps, findsTheFirstExecutableProgramOfTheListWhateverTheApplication)
{
    test::TempHome home;
    const fs::path first = home.path() / "first";
    const fs::path second = home.path() / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    program(first / "gnome-terminal", fs::perms::owner_read);  // not executable
    program(first / "xterm", fs::perms::owner_all);
    program(second / "kitty", fs::perms::owner_all);            // listed before xterm
    fs::create_directories(second / "konsole");                 // a folder
    // The double colon leaves an empty entry in the middle, and the search has to go on past it.
    const std::string path = first.string() + "::" + second.string();

    for (const std::string_view application : {TerminalJump::terminal, TerminalJump::iTerm, std::string_view()}) {
        SCOPED_TRACE(std::string(application));
        EXPECT_EQ(TerminalApps(path).find(application), (second / "kitty").string());
        // With `first` alone xterm is found, because gnome-terminal there may only be read.
        EXPECT_EQ(TerminalApps(first.string()).find(application), (first / "xterm").string());
        EXPECT_EQ(TerminalApps("").find(application), std::nullopt);
    }
}
