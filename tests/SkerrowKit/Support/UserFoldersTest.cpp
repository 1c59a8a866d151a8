/*
 * Checks where the app's data, config and cache folders lie: under the XDG folder when that is an
 * absolute path, otherwise under the default below home. One test builds the folders directly, the
 * other reads them from the environment.
 */
#include "SkerrowKit/Support/UserFolders.h"

#include "tests/support/TestSupport.h"

using namespace skerrow;

TEST(UserFolders, xdgFoldersCountOnlyWhenAbsolute)
{
    struct Case {
        UserFolders folders;
        const char* data;
        const char* config;
        const char* cache;
    };
    // Each row starts with home, then the data, config and cache settings. A trailing slash does
    // not double: /x/data/ gives /x/data/Brimlet.
    const Case cases[] = {
        {{"/home/u", "", "", ""}, "/home/u/.local/share/Brimlet", "/home/u/.config/Brimlet", "/home/u/.cache/Brimlet"},
        {{"/home/u", "/x/data/", "/x/conf", "/x/c/"}, "/x/data/Brimlet", "/x/conf/Brimlet", "/x/c/Brimlet"},
        {{"/home/u", "rel/data", "rel", "rel"},
         "/home/u/.local/share/Brimlet",
         "/home/u/.config/Brimlet",
         "/home/u/.cache/Brimlet"},
        {{"/Users/a b", "", "", ""},
         "/Users/a b/.local/share/Brimlet",
         "/Users/a b/.config/Brimlet",
         "/Users/a b/.cache/Brimlet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(c.folders.dataFolder(), c.data);
        EXPECT_EQ(c.folders.configFolder(), c.config);
        EXPECT_EQ(c.folders.cacheFolder(), c.cache);
    }
}

TEST(UserFolders, environmentGivesHomeWithoutTrailingSlash)
{
    // Declared before the setenv calls, which change the environment of the whole process and not
    // just of this test.
    test::TempHome restoresTheEnvironment;
    ::setenv("HOME", "/tmp/some-home/", 1);
    ::setenv("XDG_DATA_HOME", "/tmp/d", 1);
    const auto folders = UserFolders::fromEnvironment();
    EXPECT_EQ(folders.home, "/tmp/some-home");
    EXPECT_EQ(folders.dataFolder(), "/tmp/d/Brimlet");
}
