/*
 * Checks how the session bus address is chosen from a given address, a runtime folder and a user
 * id: a given address comes back unchanged, otherwise it names the `bus` socket in the folder or,
 * without one, under /run/user/1000.
 */
#include "Skerrow/Platform/SessionBusAddress.h"

#include "tests/support/TestSupport.h"

using namespace skerrow;

TEST(SessionBusAddress, aGivenAddressStandsElseTheSessionSocketAndNeverAnAutolaunch)
{
    struct Case {
        std::optional<std::string> given;
        std::optional<std::string> runtimeFolder;
        std::string expected;
    };
    const Case cases[] = {
        {"unix:path=/tmp/own-bus", "/run/user/1000", "unix:path=/tmp/own-bus"},
        {"autolaunch:", std::nullopt, "autolaunch:"},
        {std::nullopt, "/tmp/run", "unix:path=/tmp/run/bus"},
        {std::nullopt, std::nullopt, "unix:path=/run/user/1000/bus"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SessionBusAddress::choose(c.given, c.runtimeFolder, 1000), c.expected)
            << c.given.value_or("(none)") << " in " << c.runtimeFolder.value_or("(none)");
    }
}
