#include "SkerrowKit/Support/UserFolders.h"

#include "tests/support/TestSupport.h"

using namespace skerrow;

TEST(UserFolders, xdgFoldersCountOnlyWhenAbsolute)
{
    struct Case {
        UserFolders folders;
        const char* data;
        const char* config;
    };
    const Case cases[] = {
        {{"/home/u", "", ""}, "/home/u/.local/share/Brimlet", "/home/u/.config/Brimlet"},
        {{"/home/u", "/x/data/", "/x/conf"}, "/x/data/Brimlet", "/x/conf/Brimlet"},
        {{"/home/u", "rel/data", "rel"}, "/home/u/.local/share/Brimlet", "/home/u/.config/Brimlet"},
        {{"/Users/a b", "", ""}, "/Users/a b/.local/share/Brimlet", "/Users/a b/.config/Brimlet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(c.folders.dataFolder(), c.data);
        EXPECT_EQ(c.folders.configFolder(), c.config);
    }
}

TEST(UserFolders, environmentGivesHomeWithoutTrailingSlash)
{
    test::TempHome restoresTheEnvironment;
    ::setenv("HOME", "/tmp/some-home/", 1);
    ::setenv("XDG_DATA_HOME", "/tmp/d", 1);
    const auto folders = UserFolders::fromEnvironment();
    EXPECT_EQ(folders.home, "/tmp/some-home");
    EXPECT_EQ(folders.dataFolder(), "/tmp/d/Brimlet");
}
