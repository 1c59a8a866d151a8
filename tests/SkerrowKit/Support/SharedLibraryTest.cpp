/*
 * Checks run-time binding of C functions from a shared library. A failed bind leaves a null
 * pointer and a message in error(); a successful one leaves a callable pointer and an empty
 * message.
 */
#include "SkerrowKit/Support/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace skerrow;

TEST(SharedLibrary, aLibraryThatIsNotThereSaysSoAndBindsNothing)
{
    SharedLibrary library("libbrimlet-nowhere.so.9");
    // Starts non-null, so a bind that left the pointer untouched would fail the test.
    std::size_t (*length)(const char*) = [](const char*) -> std::size_t { return 1; };
    library.bind(length, "strlen");
    EXPECT_EQ(length, nullptr);
    EXPECT_EQ(library.error().rfind("libbrimlet-nowhere.so.9 is not installed", 0), 0u) << library.error();
}

TEST(SharedLibrary, bindsWhatTheLibraryHasAndNamesTheFirstFunctionItLacks)
{
    SharedLibrary library("libc.so.6");
    std::size_t (*length)(const char*) = nullptr;
    library.bind(length, "strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("brimlet"), 7u);
    EXPECT_EQ(library.error(), "");

    void (*missing)() = nullptr;
    library.bind(missing, "brimlet_nowhere");
    // A second failure must not replace the first message.
    library.bind(missing, "brimlet_elsewhere");
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(library.error(), "libc.so.6 lacks brimlet_nowhere");
}
