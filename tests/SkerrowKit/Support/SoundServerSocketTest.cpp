/*
 * Checks how the path of the sound server's local socket is worked out from three settings, with
 * nullopt where no single absolute local path follows.
 */
#include "SkerrowKit/Support/SoundServerSocket.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(SoundServerSocket, theSocketToWaitForOrNoneWhereOnlyAClockSeesTheServerReturn)
{
    struct Case {
        const char* name;
        SoundServerSocket::Environment environment;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"the user's runtime folder", {"", "", "/run/user/1000"}, "/run/user/1000/pulse/native"},
        {"the client's own runtime path", {"", "/tmp/p", "/run/user/1000"}, "/tmp/p/native"},
        {"a socket named", {"unix:/tmp/t/native", "", "/run/user/1000"}, "/tmp/t/native"},
        {"a bare socket path", {"/tmp/t/native", "", ""}, "/tmp/t/native"},
        {"over the network", {"tcp:192.168.0.2:4713", "", "/run/user/1000"}, std::nullopt},
        {"a host name", {"media-box", "", "/run/user/1000"}, std::nullopt},
        {"a list of servers", {"unix:/tmp/a/native tcp:media-box", "", "/run/user/1000"}, std::nullopt},
        {"no runtime folder", {"", "", ""}, std::nullopt},
        {"a relative runtime folder", {"", "rel", "run"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SoundServerSocket::localPath(c.environment), c.path);
    }
}
