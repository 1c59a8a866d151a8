/*
 * Checks path helpers that work on the text of a path: the last component, a standardized form
 * with the home folder filled in, and whether two paths name the same place.
 */
#include "SkerrowKit/Support/PathComponents.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(PathComponents, lastComponent)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"/", "/"},
        {"///", "/"},
        {"/home/dev/shop-api", "shop-api"},
        {"/home/dev/shop-api/", "shop-api"},
        {"/home/dev/shop-api//", "shop-api"},
        {"notes.txt", "notes.txt"},
        {"src/a.ts", "a.ts"},
        {"/a", "a"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(lastPathComponent(path), expected);
    }
}

TEST(PathComponents, standardized)
{
    // A leading tilde is expanded before .. is resolved, so ~/../x goes through /home/u/../x to
    // /home/x; a tilde further in is an ordinary name. In an absolute path .. stops at the root,
    // while a relative path keeps its .. and loses . and the trailing slash.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"/", "/"},
        {"//a//b/", "/a/b"},
        {"/a/./b/.", "/a/b"},
        {"/a/b/../c", "/a/c"},
        {"/a/b/..", "/a"},
        {"/../..", "/"},
        {"/a/../../b", "/b"},
        {"~", "/home/u"},
        {"~/src/", "/home/u/src"},
        {"~/../x", "/home/x"},
        {"~other/x", "~other/x"},
        {"a/./b/../c/", "a/b/../c"},
        {"/a/~/b", "/a/~/b"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(standardizedPath(path, "/home/u"), expected);
    }
}

TEST(PathComponents, samePlace)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // A relative path is not resolved against a folder, so bin/brimlet differs from
    // /usr/bin/brimlet.
    const Case cases[] = {
        {"/usr/bin/brimlet", "/usr/bin/brimlet", true},        {"/usr//bin/./brimlet", "/usr/bin/brimlet", true},
        {"/usr/lib/../bin/brimlet", "/usr/bin/brimlet", true}, {"/usr/bin/brimlet", "/usr/local/bin/brimlet", false},
        {"/usr/bin/brimlet", "/usr/bin/brimlet-hook", false},  {"bin/brimlet", "/usr/bin/brimlet", false},
    };
    for (const Case& c : cases) EXPECT_EQ(samePath(c.a, c.b), c.same) << c.a << " " << c.b;
}
