/*
 * Builds a small tree of devices and libraries in a temporary folder and checks that the
 * fingerprint stays the same while nothing changes and differs once the display, a library or the
 * cards do.
 */
#include "Skerrow/Platform/OpenGLDriver.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Laid out as in sysfs: the class entry links to the device folder, whose `driver` link leads to
// the driver's folder. The driver's name, such as i915, stands nowhere but in that link's target.
void addCard(const fs::path& devices, const std::string& card, const std::string& driver, const std::string& id)
{
    const fs::path device = devices / "pci" / card;
    write(device / "vendor", "0x8086\n");
    write(device / "device", id + "\n");
    fs::create_directories(devices / "drivers" / driver);
    fs::create_directory_symlink(devices / "drivers" / driver, device / "driver");
    fs::create_directories(devices / "class" / card);
    fs::create_directory_symlink(device, devices / "class" / card / "device");
}

}  // namespace

TEST(OpenGLDriver, changesWithTheDevicesTheDriversFilesAndTheDisplay)
{
    QTemporaryDir root;
    const fs::path base = root.path().toStdString();
    const OpenGLDriver::Places places{(base / "class").string(), (base / "lib").string(), ":0 "};
    addCard(base, "card0", "i915", "0x46a6");
    // A connector of the same card is no device.
    fs::create_directories(base / "class" / "card0-HDMI-A-1");
    write(base / "lib" / "libGLX_mesa.so.0", "mesa 22");
    const std::string first = OpenGLDriver::fingerprint(places);
    EXPECT_NE(first.find("card0 i915 0x8086 0x46a6"), std::string::npos) << first;
    EXPECT_EQ(first.find("HDMI"), std::string::npos) << first;
    EXPECT_EQ(OpenGLDriver::fingerprint(places), first);

    EXPECT_NE(OpenGLDriver::fingerprint({places.devices, places.libraries, ":99 "}), first);
    // Nine bytes against seven, so the files differ in size even if both writes get the same time.
    write(base / "lib" / "libGLX_mesa.so.0", "mesa 23.1");
    const std::string upgraded = OpenGLDriver::fingerprint(places);
    EXPECT_NE(upgraded, first);
    addCard(base, "card1", "amdgpu", "0x73ff");
    // Compared with `upgraded`, since `first` already differs by the library.
    EXPECT_NE(OpenGLDriver::fingerprint(places), upgraded);
}
