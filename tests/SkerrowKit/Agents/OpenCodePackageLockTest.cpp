/*
 * Checks how a package lock held as text is read and extended: one call tells whether the root
 * package lists the plugin, another returns a lock that does. The second call's result goes back
 * through the first, so the two must agree on where the entry lives.
 */
#include "SkerrowKit/Agents/OpenCodePackageLock.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

using namespace skerrow;
using nlohmann::json;

// OpenCode reads its package as installed when the lock's root package lists it among any of its dependencies.
TEST(OpenCodePackageLock, readsThePackageListedAsOpenCodeDoes)
{
    // Only the root entry, keyed by an empty string under "packages", counts. A node_modules entry
    // or a top-level "dependencies" map gives false, and so does text that is not JSON.
    const struct {
        const char* lock;
        bool lists;
    } cases[] = {
        {R"({"packages":{"":{"dependencies":{"@opencode-ai/plugin":"1.19.5"}}}})", true},
        {R"({"packages":{"":{"devDependencies":{"@opencode-ai/plugin":"*"}}}})", true},
        {R"({"packages":{"":{"optionalDependencies":{"@opencode-ai/plugin":"*"}}}})", true},
        {R"({"packages":{"":{"name":"x"}}})", false},
        {R"({"packages":{"node_modules/@opencode-ai/plugin":{"version":"1.19.5"}}})", false},
        {R"({"dependencies":{"@opencode-ai/plugin":{"version":"1"}}})", false},
        {"not json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lock);
        EXPECT_EQ(OpenCodePackageLock::listsPackage(c.lock), c.lists);
    }
    EXPECT_TRUE(OpenCodePackageLock::listsPackage(OpenCodePackageLock::ofItsOwn));
}

TEST(OpenCodePackageLock, listsThePackageKeepingAllElse)
{
    const std::string lock = R"({"name":"x","lockfileVersion":3,"requires":true,"packages":{"":{"name":"x",
        "dependencies":{"left-pad":"1"}},"node_modules/left-pad":{"version":"1.3.0"}}})";
    const std::string listed = OpenCodePackageLock::listingPackage(lock);
    EXPECT_TRUE(OpenCodePackageLock::listsPackage(listed));
    json expected = json::parse(lock);
    expected["packages"][""]["dependencies"]["@opencode-ai/plugin"] = "*";
    EXPECT_EQ(json::parse(listed), expected);

    // An absent lock, JSON that is not an object and JSON that breaks off have nothing worth
    // keeping, so the built-in lock replaces them whole.
    for (const std::optional<std::string> odd : {std::optional<std::string>(), std::optional(std::string("[1]")),
                                                 std::optional(std::string("{\"packages\":3"))}) {
        EXPECT_EQ(OpenCodePackageLock::listingPackage(odd), OpenCodePackageLock::ofItsOwn);
    }
    EXPECT_TRUE(OpenCodePackageLock::listsPackage(OpenCodePackageLock::listingPackage(R"({"packages":[1]})")));
}
