/*
 * Checks how changed preference keys are routed to the callbacks registered with on(). changed()
 * runs the matching ones in registration order, once per call however many keys match; all() also
 * runs the callback that has no keys.
 */
#include "SkerrowKit/Support/PreferenceRoute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skerrow;

TEST(PreferenceRoute, aChangeRunsOnlyTheReadersOfItsKeysEachOnceInOrder)
{
    PreferenceRoute route;
    std::vector<std::string> ran;
    route.on({"weatherEnabled", "weatherCity"}, [&] { ran.push_back("weather"); });
    // A key ending in a dot matches by prefix: "module." takes module.media but neither module nor
    // modulex.media.
    route.on({"module."}, [&] { ran.push_back("modules"); });
    route.on({"openDelay", "closeDelay", "module.", "hotkey."}, [&] { ran.push_back("island"); });
    route.on({}, [&] { ran.push_back("never by a key"); });

    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> ran;
    };
    // closeDelay, module.tray and module.media each match the island callback, which still runs
    // once.
    const Case cases[] = {
        {{"weatherCity"}, {"weather"}},
        {{"weatherCity", "weatherEnabled"}, {"weather"}},
        {{"module.media"}, {"modules", "island"}},
        {{"hotkey.approve", "weatherEnabled"}, {"weather", "island"}},
        {{"closeDelay", "module.tray", "module.media"}, {"modules", "island"}},
        {{"module"}, {}},
        {{"modulex.media"}, {}},
        {{"unknown"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        ran.clear();
        route.changed(c.keys);
        EXPECT_EQ(ran, c.ran) << (c.keys.empty() ? std::string() : c.keys.front());
    }

    ran.clear();
    route.all();
    EXPECT_EQ(ran, (std::vector<std::string>{"weather", "modules", "island", "never by a key"}));
}
