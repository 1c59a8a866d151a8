/*
 * Checks how long HookClient::exchange may block and when it refuses to connect, against a
 * listening Unix socket that nobody accepts from. Each test makes a TempHome first, because
 * StoppedApp takes its socket path from the environment. Since no reply ever comes, exchange
 * returns nullopt throughout; elapsed time and the pending connection tell the cases apart.
 */
#include "HookHelper/HookClient.h"

#include "SkerrowKit/Agents/HookSocket.h"
#include "tests/support/TestSupport.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace skerrow;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

/// A hung app: its socket exists and the kernel queues connections, but nobody takes them.
class StoppedApp {
public:
    explicit StoppedApp(int backlog)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::permissions(std::filesystem::path(path).parent_path(), std::filesystem::perms::owner_all);
        // The terminating zero is not copied: address starts zeroed, which ends the path as long
        // as it is shorter than sun_path.
        std::memcpy(address.sun_path, path.data(), path.size());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_fd, backlog), 0);
    }
    ~StoppedApp()
    {
        for (int fd : m_queued) ::close(fd);
        ::close(m_fd);
        ::unlink(path.c_str());
    }
    /// Fills the backlog with connections nobody takes.
    void fill()
    {
        for (;;) {
            // Non-blocking, so that connect fails at once when the backlog is full; a blocking
            // socket would hang here, as nobody accepts.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(fd);
                return;
            }
            m_queued.push_back(fd);
        }
    }
    /// A connection waits to be taken.
    bool connectionPending() const
    {
        pollfd watched{m_fd, POLLIN, 0};
        return ::poll(&watched, 1, 0) == 1;
    }

    const std::string path = HookSocket::path(UserFolders::fromEnvironment());
    sockaddr_un address{AF_UNIX, {}};

private:
    int m_fd = -1;
    std::vector<int> m_queued;
};

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

TEST(HookClient, aHungAppHoldsTheExchangeNoLongerThanItsWaits)
{
    test::TempHome home;
    {
        // Taken into the backlog, the message is written; no reply comes before the reply wait.
        StoppedApp app(16);
        const auto start = Clock::now();
        EXPECT_EQ(HookClient::exchange(app.path, "event", 100ms, 300ms), std::nullopt);
        EXPECT_GE(millisecondsSince(start), 300);
        EXPECT_LT(millisecondsSince(start), 5000);
    }
    {
        // A full backlog refuses the connection itself: the send wait ends the exchange, not the reply wait.
        StoppedApp app(0);
        app.fill();
        const auto start = Clock::now();
        EXPECT_EQ(HookClient::exchange(app.path, "event", 200ms, 60s), std::nullopt);
        EXPECT_GE(millisecondsSince(start), 200);
        // Far below the 60 s reply wait, yet generous to a slow machine: waiting for the reply
        // instead would fail here.
        EXPECT_LT(millisecondsSince(start), 30000);
    }
}

TEST(HookClient, aFolderOpenToOthersGetsNoConnectionAtAll)
{
    test::TempHome home;
    StoppedApp app(16);
    std::filesystem::permissions(home.dataFolder(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(HookClient::exchange(app.path, "event", 100ms, 100ms), std::nullopt);
    // The nullopt above proves little, since this app never answers. An empty accept queue shows
    // that no connection was made, and the owner-only repeat below shows that the folder's mode
    // made the difference.
    EXPECT_FALSE(app.connectionPending());

    std::filesystem::permissions(home.dataFolder(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    EXPECT_EQ(HookClient::exchange(app.path, "event", 100ms, 100ms), std::nullopt);
    EXPECT_TRUE(app.connectionPending());
}
