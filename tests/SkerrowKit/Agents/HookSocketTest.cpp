/*
 * Checks where the hook socket is placed and how its connection limit and descriptor reserve
 * follow from the process's descriptor limit.
 */
#include "SkerrowKit/Agents/HookSocket.h"

#include "tests/support/TestSupport.h"

#include <filesystem>

using namespace skerrow;

TEST(HookSocket, socketLivesInTheDataFolder)
{
    const UserFolders plain{"/home/u b", "", ""};
    EXPECT_EQ(HookSocket::path(plain), "/home/u b/.local/share/Brimlet/hook.sock");
    EXPECT_EQ(HookSocket::directory(plain), "/home/u b/.local/share/Brimlet");

    // A data folder that is set replaces .local/share under the home.
    const UserFolders xdg{"/home/u", "/x/data", ""};
    EXPECT_EQ(HookSocket::path(xdg), "/x/data/Brimlet/hook.sock");
    EXPECT_EQ(std::filesystem::path(HookSocket::path(xdg)).parent_path().string(), HookSocket::directory(xdg));
}

TEST(HookSocket, connectionsStayWellBelowTheDescriptorLimit)
{
    // One eighth of the limit, held between 8 and 1024: 128 gives 16, while 0 is raised to 8.
    const std::pair<std::uint64_t, std::size_t> cases[] = {
        {0, 8}, {64, 8}, {128, 16}, {1024, 128}, {8192, 1024}, {1u << 20, 1024},
    };
    for (const auto& [limit, connections] : cases) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(HookSocket::maxConnections(limit), connections);
    }
}

TEST(HookSocket, aReserveOfDescriptorsStaysFreeForTheApp)
{
    // One quarter of the limit, held between 16 and 256: 128 gives 32, and 1024 already reaches
    // the top.
    const std::pair<std::uint64_t, std::size_t> cases[] = {
        {0, 16}, {64, 16}, {128, 32}, {1024, 256}, {1u << 20, 256},
    };
    for (const auto& [limit, reserve] : cases) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(HookSocket::descriptorReserve(limit), reserve);
    }
}
