/*
 * Builds a text that changes with the graphics setup, for comparing with one kept earlier. `here`
 * names the places to look and `fingerprint` joins what `devices` and `libraries` find there with
 * the display names. A device folder that can't be opened or a library that isn't there adds no
 * line instead of failing the whole.
 */
#include "Skerrow/Platform/OpenGLDriver.h"

#include "SkerrowKit/Support/AtomicFile.h"

#include <QByteArray>
#include <QLibraryInfo>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace skerrow::OpenGLDriver {
namespace {

/// A sysfs attribute's value, without its newline.
std::string attribute(const std::filesystem::path& path)
{
    std::string value = readWholeFile(path.string()).bytes;
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
    return value;
}

/// "card0 i915 0x8086 0x46a6" for each device; the connectors (card0-HDMI-A-1) are left out.
std::string devices(const std::string& folder)
{
    std::vector<std::string> lines;
    std::error_code error;
    // Given the error code, a folder that can't be opened makes an empty range instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("card") || name.find('-') != std::string::npos) continue;
        const std::filesystem::path device = entry.path() / "device";
        // The link's target ends in the kernel driver's name. Without a link the name is empty,
        // and two spaces follow each other in the line.
        const std::string driver = std::filesystem::read_symlink(device / "driver", error).filename().string();
        lines.push_back(name + " " + driver + " " + attribute(device / "vendor") + " " + attribute(device / "device"));
    }
    // The order of a directory listing is unspecified; unsorted, the same devices could give a
    // different text.
    std::ranges::sort(lines);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

/// The size and time of each vendor library and of Mesa's driver folder: an upgrade replaces them.
std::string libraries(const std::string& folder)
{
    constexpr std::array<std::string_view, 5> names = {"libGLX_mesa.so.0", "libGLX_nvidia.so.0", "libEGL_mesa.so.0",
                                                       "libEGL_nvidia.so.0", "dri"};
    std::string text;
    for (const std::string_view name : names) {
        const std::string path = folder + "/" + std::string(name);
        struct stat found {};
        // `stat` follows links, so size and time are those of the file a versioned name leads to.
        if (::stat(path.c_str(), &found) != 0) continue;
        text += path + " " + std::to_string(found.st_size) + " " + std::to_string(found.st_mtim.tv_sec) + "." +
                std::to_string(found.st_mtim.tv_nsec) + "\n";
    }
    return text;
}

}  // namespace

Places here()
{
    return {.devices = "/sys/class/drm",
            .libraries = QLibraryInfo::path(QLibraryInfo::LibrariesPath).toStdString(),
            .display = qgetenv("DISPLAY").toStdString() + " " + qgetenv("WAYLAND_DISPLAY").toStdString()};
}

std::string fingerprint(const Places& places)
{
    return devices(places.devices) + libraries(places.libraries) + "display " + places.display + "\n";
}

}  // namespace skerrow::OpenGLDriver
