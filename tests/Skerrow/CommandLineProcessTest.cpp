// The real program's --help, --version and unknown options: each answers on its own stream with its exit code,
// with no display to open, and neither starts an instance nor reaches one that runs.
#include "SkerrowKit/Config/CommandLine.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace skerrow;
using namespace std::chrono_literals;
using test::ChildProcess;
namespace fs = std::filesystem;

namespace {

/// What a running instance holds: its lock, and its socket, listening; `reached` tells whether a later launch
/// connected to it.
class RunningInstance {
public:
    explicit RunningInstance(const fs::path& folder)
    {
        fs::create_directories(folder);
        m_lock = ::open((folder / "instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_EQ(::flock(m_lock, LOCK_EX | LOCK_NB), 0);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (folder / "instance.sock").c_str());
        EXPECT_EQ(::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_socket, 8), 0);
    }
    ~RunningInstance()
    {
        ::close(m_socket);
        ::close(m_lock);
    }
    /// A connection made before now waits in the backlog.
    bool reached()
    {
        const int connection = ::accept(m_socket, nullptr, nullptr);
        if (connection < 0) return false;
        ::close(connection);
        return true;
    }

private:
    int m_lock = -1;
    int m_socket = -1;
};

}  // namespace

TEST(AppCommandLine, answersWithoutADisplayAndWithoutReachingTheRunningInstance)
{
    test::TempHome home;
    RunningInstance running(home.path() / "run" / "brimlet");
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string output;
        std::string error;
    };
    const Case cases[] = {
        {{"--help"}, 0, CommandLine::appUsage(), ""},
        {{"--abrir", "tray", "-h"}, 0, CommandLine::appUsage(), ""},
        {{"--version"}, 0, CommandLine::versionText("brimlet"), ""},
        {{"--bogus"}, 2, "", "brimlet: opção desconhecida: --bogus (brimlet --help mostra as opções)\n"},
    };
    // Without a display the X platform cannot start: a program that got that far would fail.
    const ChildProcess::Options options{
        .environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "xcb"}},
        .captureErrorOutput = true};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::vector<std::string> words = {BRIMLET_APP_PATH};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        ChildProcess run(words, "", options);
        ASSERT_TRUE(run.finish(30s));
        EXPECT_EQ(run.exitCode(), c.code);
        EXPECT_EQ(run.output(), c.output);
        EXPECT_EQ(run.errorOutput(), c.error);
        EXPECT_FALSE(running.reached());
    }
    EXPECT_FALSE(fs::exists(home.dataFolder()));
    EXPECT_FALSE(fs::exists(home.configFolder()));

    // A plain launch does reach the running instance, so the cases above would have been seen.
    ChildProcess forwarded({BRIMLET_APP_PATH, "brimlet://open"}, "",
                           {.environment = {{"QT_QPA_PLATFORM", "offscreen"}}, .captureErrorOutput = true});
    ASSERT_TRUE(forwarded.finish(30s));
    EXPECT_TRUE(running.reached());
}
