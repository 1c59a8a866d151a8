#include "SkerrowKit/Support/PathComponents.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(PathComponents, lastPathComponent)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/bin/rm", "rm"}, {"rm", "rm"},     {"/tmp/", "tmp"}, {"a//b//", "b"},
        {"/", "/"},        {"///", "/"},     {"", ""},         {"/home/dev/shop-api", "shop-api"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(lastPathComponent(path), expected) << path;
    }
}
