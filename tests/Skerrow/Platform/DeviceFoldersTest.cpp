/*
 * Checks three readers of system folders against small trees built in a temporary home: power
 * supplies, video devices and desktop entries. Each reader takes its folders as arguments, so the
 * machine's own devices and applications play no part. Folders that do not exist are tried for the
 * first two and must give a plain negative answer.
 */
#include "Skerrow/Platform/DesktopEntries.h"
#include "Skerrow/Platform/PowerSupplies.h"
#include "Skerrow/Platform/VideoDevices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

TEST(PowerSupplies, onlyABatteryOfTheMachineItselfCounts)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> supplies;  // name, "type\nscope"
        bool battery;
    };
    const Case cases[] = {
        {"a laptop", {{"AC", "Mains"}, {"BAT0", "Battery"}}, true},
        {"a desktop", {{"AC", "Mains"}}, false},
        {"a desktop with a mouse", {{"hidpp_battery_0", "Battery\nDevice"}}, false},
        {"a battery said to be the system's", {{"BAT1", "Battery\nSystem"}}, true},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        std::filesystem::create_directories(home.path() / "power");
        for (const auto& [name, fields] : c.supplies) {
            // "Battery\nDevice" is split into a type file with "Battery" and a scope file with
            // "Device". Without a line break the whole text is the type and no scope file is
            // written, as for BAT0, which must still count as internal.
            const auto split = fields.find('\n');
            writeFile(home.path() / "power" / name / "type", fields.substr(0, split) + "\n");
            if (split != std::string::npos)
                writeFile(home.path() / "power" / name / "scope", fields.substr(split + 1) + "\n");
        }
        EXPECT_EQ(PowerSupplies::hasInternalBattery((home.path() / "power").string()), c.battery);
    }
    EXPECT_FALSE(PowerSupplies::hasInternalBattery("/nonexistent/power_supply"));
}

TEST(VideoDevices, noCaptureDeviceIsNoCamera)
{
    TempHome home;
    // The name alone fits a camera; since the file is not a device, the answer must be none and
    // not a denied access.
    writeFile(home.path() / "video0", "a plain file, no device");
    EXPECT_EQ(VideoDevices::access(home.path().string()), VideoDevices::Access::none);
    EXPECT_EQ(VideoDevices::access("/nonexistent"), VideoDevices::Access::none);
}

TEST(DesktopEntries, anApplicationIsFoundByItsDesktopIdOrTheClassOfItsWindows)
{
    TempHome home;
    const auto user = home.path() / "user";
    const auto system = home.path() / "system";
    writeFile(user / "org.example.Notes.desktop", "[Desktop Entry]\nName=Notes\n");
    writeFile(system / "vlc.desktop", "[Desktop Entry]\nName=VLC\nStartupWMClass=vlc\n");
    // In a subfolder, so the file's name without its suffix is not its whole id; the entry is to
    // be found through StartupWMClass instead.
    writeFile(system / "kde" / "spotify.desktop", "[Desktop Entry]\nName=Spotify\nStartupWMClass=Spotify\n");
    // The same id as in the user's folder. The folders are searched in the order given to the
    // constructor, so this one must stay hidden behind "Notes".
    writeFile(system / "org.example.Notes.desktop", "[Desktop Entry]\nName=Older Notes\n");
    const DesktopEntries entries({user.string(), system.string()});
    EXPECT_EQ(entries.find("org.example.Notes"), (user / "org.example.Notes.desktop").string()) << "the user's first";
    EXPECT_EQ(entries.find("vlc"), (system / "vlc.desktop").string());
    EXPECT_EQ(entries.find("Spotify"), (system / "kde" / "spotify.desktop").string()) << "by its windows' class";
    // The class is compared with its case: "Spotify" matches above, "spotify" does not.
    EXPECT_EQ(entries.find("spotify"), std::nullopt) << "neither an id here nor a class";
    EXPECT_EQ(entries.find(""), std::nullopt);
    EXPECT_EQ(entries.windowClass((system / "vlc.desktop").string()), "vlc");
    // An entry without StartupWMClass has no window class; its id is not offered in its place.
    EXPECT_EQ(entries.windowClass((user / "org.example.Notes.desktop").string()), std::nullopt);
    EXPECT_EQ(entries.appName("org.example.Notes"), "Notes") << "the name of the entry found first";
    EXPECT_EQ(entries.appName("Spotify"), "Spotify");
    EXPECT_EQ(entries.appName("com.example.Absent"), std::nullopt);
}
