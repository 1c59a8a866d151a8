#include "SkerrowKit/Agents/HookSocket.h"

#include "tests/support/TestSupport.h"

#include <filesystem>

using namespace skerrow;

TEST(HookSocket, socketLivesInTheDataFolder)
{
    const UserFolders plain{"/home/u b", "", ""};
    EXPECT_EQ(HookSocket::path(plain), "/home/u b/.local/share/Brimlet/hook.sock");
    EXPECT_EQ(HookSocket::directory(plain), "/home/u b/.local/share/Brimlet");

    const UserFolders xdg{"/home/u", "/x/data", ""};
    EXPECT_EQ(HookSocket::path(xdg), "/x/data/Brimlet/hook.sock");
    EXPECT_EQ(std::filesystem::path(HookSocket::path(xdg)).parent_path().string(), HookSocket::directory(xdg));
}
