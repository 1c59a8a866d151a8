/*
 * For each row a forked child binds a Unix socket, hands the paths of that socket and of a regular
 * file to SocketsAtExit, and calls exit(1). The parent waits for it and looks at what is left on
 * disk. An instance alive at the exit has its socket removed and the regular file kept; one
 * destroyed before leaves both.
 */
#include "Skerrow/Platform/SocketsAtExit.h"

#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skerrow;

// Not a Qt test: the child leaves through exit(), which must not meet the Qt state of a forked test process.

TEST(SocketsAtExit, anExitWithoutReturningFromMainRemovesTheSocketsOnly)
{
    test::TempHome home;
    const std::string socket = (home.path() / "hook.sock").string();
    const std::string file = (home.path() / "preferences.json").string();
    struct Case {
        const char* name;
        bool armed;  ///< whether the process exits while the instance lives
        bool socketLeft;
    };
    for (const Case& row : {Case{"exit while armed", true, false}, Case{"exit after main's end", false, true}}) {
        SCOPED_TRACE(row.name);
        test::writeFile(file, "{}");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
            if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(2);
            // std::exit() does not unwind locals, so in the armed row this pointer's destructor
            // never runs and the removal has to happen during exit() itself.
            auto sockets = std::make_unique<SocketsAtExit>(std::vector<std::string>{socket, file});
            if (!row.armed) sockets.reset();
            std::exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(std::filesystem::exists(socket), row.socketLeft);
        EXPECT_EQ(test::readFile(file), "{}");
        // bind() fails on a path that exists, so the next row needs it gone.
        std::filesystem::remove(socket);
    }
}
